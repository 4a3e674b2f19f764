// Int and bool vectors built from matrices, alone and after other arguments;
// every component reaches the picture.
attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 v_ints;
varying vec4 v_bools;
varying vec4 v_mixed;
void main() {
    // Cells from 0 to 3, some of them 0, so both int and bool values vary.
    mat2 m = mat2(floor(a_value * 3.99));
    mat3 m3 = mat3(floor(a_value.xyz * 2.99), floor(a_value.wzy * 2.99), floor(a_value.yxw * 2.99));
    ivec4 i4 = ivec4(m);
    bvec4 b4 = bvec4(m);
    ivec3 i3 = ivec3(m3);
    bvec3 b3 = bvec3(m);
    ivec4 after = ivec4(3.0, m3);
    bvec4 afterBool = bvec4(false, m);
    v_ints = vec4(i4) * 0.25;
    v_bools = vec4(b4) * 0.5 + vec4(b3, 0.0) * 0.25;
    v_mixed = vec4(i3, after.y) * 0.1 + vec4(after.zw, vec2(afterBool.yw)) * 0.12;
    gl_Position = a_position;
}
