// Matrix and vector relational functions on float, int and bool vectors.
// The compared values are constant over blocks of pixels, so that no
// comparison sits on a rounding edge.
precision mediump float;
uniform mat2 u_m2;
uniform mat3 u_m3;
uniform mat4 u_m4;
uniform ivec3 u_ints;
uniform bvec2 u_flags;
varying vec4 v_value;
float f(bool b) { return b ? 1.0 : 0.0; }
void main() {
    vec4 a = vec4(floor(gl_FragCoord.xy * 0.25), floor(gl_FragCoord.yx * 0.125) * 2.0) * 0.125;
    vec4 b = a.wzyx;
    ivec4 ia = ivec4(a * 8.0);
    ivec4 ib = ivec4(b * 8.0);
    mat2 m2 = matrixCompMult(u_m2, mat2(v_value));
    mat3 m3 = matrixCompMult(u_m3, mat3(v_value.xyz, v_value.yzw, v_value.zwx));
    mat4 m4 = matrixCompMult(u_m4, u_m4);
    bvec2 lt = lessThan(a.xy, b.xy);
    bvec3 le = lessThanEqual(ia.xyz, ib.xyz);
    bvec4 gt = greaterThan(a, b);
    bvec2 ge = greaterThanEqual(ia.zw, ib.zw);
    bvec3 eqf = equal(a.xyz, b.xyz);
    bvec4 eqi = equal(ia, ivec4(u_ints, 3));
    bvec2 eqb = equal(lt, u_flags);
    bvec3 ne = notEqual(ia.xyz, u_ints);
    bvec4 nef = notEqual(a, b);
    bvec2 neb = notEqual(u_flags, bvec2(true, false));
    bvec3 inv = not(le);
    float r = f(any(lt)) * 0.2 + f(all(gt)) * 0.2 + f(any(eqf)) * 0.2 + f(all(eqb)) * 0.2 + m2[1][0] * 0.2;
    float g = f(ge.x) * 0.1 + f(ge.y) * 0.1 + f(any(eqi)) * 0.2 + f(ne.y) * 0.2 + m3[2].y * 0.2 + f(neb.y) * 0.1;
    float bl = f(any(nef)) * 0.2 + f(all(inv)) * 0.3 + f(inv.z) * 0.2 + m4[3][3] * 0.3;
    gl_FragColor = vec4(r, g, bl, 1.0);
}
