// Constructors of every kind, conversions, and swizzles read and written.
attribute vec4 a_position;
attribute vec4 a_value;
uniform mat4 u_m4;
varying vec4 v_value;
varying vec4 v_fromMatrices;
void main() {
    mat2 m2 = mat2(u_m4);          // a matrix from a matrix
    mat3 m3 = mat3(u_m4);
    mat4 m4 = mat4(m3);
    mat3 back = mat3(mat2(m3));
    v_fromMatrices = vec4(m2[1][1], m3[2][0], m4[3][3] * 0.5 + m4[2][1], back[2][2] * 0.5 + back[0][1]);
    v_value = a_value;
    gl_Position = a_position;
}
