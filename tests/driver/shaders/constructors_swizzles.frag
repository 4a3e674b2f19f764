precision mediump float;
uniform vec4 u_vec;
uniform ivec2 u_ints;
uniform bvec3 u_flags;
varying vec4 v_value;
varying vec4 v_fromMatrices;
void main() {
    vec2 a = vec2(v_value.x);
    vec3 b = vec3(a, v_value.y);
    vec4 c = vec4(v_value.z, b);
    vec4 d = vec4(a, a.yx);
    vec2 e = vec2(c);                      // truncation
    vec3 f = vec3(mat2(v_value));          // from a matrix
    mat2 m2 = mat2(v_value.xy, v_value.zw);
    mat3 m3 = mat3(0.5);
    mat4 m4 = mat4(v_value, v_value.wzyx, u_vec, 1.0, 0.0, 0.0, 1.0);
    mat2 m2v = mat2(vec3(v_value.xyz), v_value.w);
    ivec3 iv = ivec3(u_ints, 2);
    ivec2 fromFloats = ivec2(floor(gl_FragCoord.xy * 0.125));
    bvec2 bv = bvec2(u_flags);
    bvec4 fromNumbers = bvec4(fromFloats, iv.x, 0.0);
    float fromBool = float(u_flags.y) + float(bv.x);
    int fromFloat = int(fromFloats.x) + int(2.7) + int(u_flags.z);
    bool fromInt = bool(iv.z) && bool(fromFloats.y);
    vec3 conv = vec3(iv) * 0.1 + vec3(bvec3(fromNumbers)) * 0.1;
    ivec4 iconv = ivec4(u_vec * 4.0);
    vec4 sw = v_value.wzyx;
    sw.xz = v_value.yy;
    sw.w = c.r;
    sw.yx = d.ts;
    vec4 colors = vec4(c.rgb, d.a);
    vec4 coords = vec4(b.stp, e.t);
    vec2 twice = sw.xy.yx;
    vec3 mixed = vec3(c.bgr) + vec3(d.qps);
    gl_FragColor = vec4(
        a.y * 0.2 + b.z * 0.2 + c.x * 0.1 + e.y * 0.1 + f.z * 0.1 + m2[1].x * 0.1 + m3[1][1] * 0.2,
        m4[2].y * 0.2 + m2v[1][1] * 0.2 + conv.x * 0.1 + conv.z + fromBool * 0.1 + float(fromFloat) * 0.02,
        (fromInt ? 0.1 : 0.0) + float(iconv.y) * 0.05 + sw.x * 0.1 + sw.y * 0.1 + sw.w * 0.1 + colors.w * 0.1 + coords.w * 0.1,
        twice.x * 0.2 + mixed.y * 0.1 + v_fromMatrices.x * 0.2 + v_fromMatrices.y * 0.1 + v_fromMatrices.z * 0.1 + v_fromMatrices.w * 0.1);
}
