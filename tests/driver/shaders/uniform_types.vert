// Uniforms of every type, in the vertex stage, read into varyings.
attribute vec4 a_position;
uniform float u_f;
uniform vec2 u_v2;
uniform vec3 u_v3;
uniform vec4 u_v4;
uniform int u_i;
uniform ivec2 u_i2;
uniform ivec3 u_i3;
uniform ivec4 u_i4;
uniform bool u_b;
uniform bvec2 u_b2;
uniform bvec3 u_b3;
uniform bvec4 u_b4;
uniform mat2 u_m2;
uniform mat3 u_m3;
uniform mat4 u_m4;
uniform vec4 u_array[3];
varying vec4 v_floats;
varying vec4 v_ints;
varying vec4 v_bools;
void main() {
    v_floats = vec4(u_f, u_v2.y + u_v3.z, u_v4.w + u_m2[1][0], u_m3[2][1] + u_m4[3][2] + u_array[2].x) * 0.5;
    v_ints = vec4(float(u_i), float(u_i2.x + u_i3.y), float(u_i4.w), float(u_i4.x)) * 0.1 + 0.3;
    v_bools = vec4(float(u_b), float(u_b2.y) + float(u_b3.z), float(any(u_b4)), float(all(u_b4)));
    gl_Position = a_position + vec4(u_array[0].x - u_array[0].x);
}
