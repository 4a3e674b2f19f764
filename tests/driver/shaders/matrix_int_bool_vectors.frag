precision mediump float;
varying vec4 v_ints;
varying vec4 v_bools;
varying vec4 v_mixed;
uniform mat2 u_matrix;
void main() {
    mat2 m = mat2(floor(v_ints * 3.0 + v_mixed * 2.0));
    mat3 m3 = mat3(m);
    ivec4 i4 = ivec4(m);
    bvec4 b4 = bvec4(m);
    ivec3 i3 = ivec3(1.0, m);
    bvec3 b3 = bvec3(m3);
    ivec2 i2 = ivec2(m3);
    int i1 = int(m);
    bool b1 = bool(m3);
    // Folded: the same cells as the desktop constructor takes.
    ivec4 folded = ivec4(2.0, mat2(1.0, 0.0, 3.0, 2.0));
    bvec4 foldedBool = bvec4(mat3(0.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 1.0));
    vec4 fromUniform = vec4(bvec4(u_matrix)) * 0.5 + vec4(ivec4(u_matrix * 4.0)) * 0.05;
    vec4 a = vec4(i4) * 0.1 + vec4(b4) * 0.2;
    vec4 b = vec4(i3, i1) * 0.05 + vec4(b3, b1) * 0.15;
    vec4 c = vec4(i2, folded.zw) * 0.08 + vec4(foldedBool) * 0.1 + vec4(folded.x) * 0.02;
    gl_FragColor = vec4(a.x + b.y + c.z, a.y + b.z + c.w, a.z + b.w + c.x, 0.5) * 0.5 + vec4(a.w, b.x, c.y, 0.0) * 0.3 +
                   fromUniform * 0.1 + v_bools * 0.1;
}
