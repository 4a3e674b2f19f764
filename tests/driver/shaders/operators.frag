// Operators on every type: arithmetic on scalars, vectors and matrices,
// increments, compound assignments, comparisons, logic and selection.
precision mediump float;
uniform int u_int;
uniform ivec2 u_ivec;
uniform bool u_flag;
uniform mat3 u_m3;
varying vec4 v_value;
void main() {
    vec4 v = v_value;
    float s = v.x;
    ivec2 cell = ivec2(floor(gl_FragCoord.xy * 0.25));
    int i = cell.x + u_int + 3;  // positive: division of negative ints may round either way
    ivec2 iv = cell + u_ivec + 3;
    s = s + 0.1; s = s - 0.05; s = s * 1.5; s = s / 2.0;
    s += 0.1; s -= 0.05; s *= 1.2; s /= 1.1;
    v += vec4(0.1); v -= 0.05; v *= vec4(1.1, 0.9, 1.0, 1.2); v /= 1.3;
    v = -v + 1.0;
    v = v * 0.5 + v / 4.0 - v * v * 0.1;
    i++; ++i; i--; --i; i += 2; i -= 1; i *= 3; i /= 2;
    iv = iv * 2 - ivec2(1, 3); iv += 1; iv *= ivec2(2, 3); iv /= 2; iv -= ivec2(i);
    int post = i++;
    int pre = --i;
    mat2 m = mat2(v.x, v.y, v.z, v.w);
    mat2 mm = m * m;
    mm += m; mm -= mat2(0.1); mm *= 0.5; mm /= 1.5;
    mm = mm * m + m / 2.0 - m * 0.25;
    vec2 mv = m * v.xy;
    vec2 vm = v.zw * m;
    vec3 vm3 = v.xyz; vm3 *= u_m3;
    mat3 m3 = u_m3 * 2.0; m3 *= u_m3;
    float fcell = float(cell.x);
    bool less = fcell < 3.0;
    bool lessEq = fcell <= 3.0;
    bool greater = fcell > 4.0;
    bool greaterEq = i >= 4;
    bool eq = cell.x == cell.y;
    bool ne = iv != ivec2(0);
    bool veq = m == mat2(v.x, v.y, v.z, v.w);
    bool logic = (less && !greater) || (u_flag ^^ eq);
    float pick = ne ? 0.3 : (greaterEq ? 0.6 : 0.1);
    float ints = float(i - post + pre) * 0.05 + float(iv.x + iv.y) * 0.01;
    gl_FragColor = vec4(
        s * 0.3 + v.x * 0.2 + mm[0][0] * 0.2 + (lessEq ? 0.1 : 0.0) + (veq ? 0.1 : 0.0),
        v.y * 0.2 + mm[1][1] * 0.2 + mv.x * 0.2 + vm.y * 0.2 + (logic ? 0.2 : 0.0),
        fract(ints) * 0.4 + pick * 0.4 + vm3.z * 0.05 + m3[1][2] * 0.05,
        s * 0.5 + 0.3);
}
