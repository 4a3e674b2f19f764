// Varyings of every type a varying may have, fed from attributes and uniforms.
attribute vec4 a_position;
attribute vec4 a_color;
attribute vec2 a_uv;
attribute float a_weight;
attribute mat2 a_frame;
uniform mat4 u_transform;
varying float v_float;
varying vec2 v_vec2;
varying vec3 v_vec3;
varying vec4 v_vec4;
varying mat2 v_mat2;
varying mat3 v_mat3;
varying mat4 v_mat4;
varying vec2 v_array[2];
void main() {
    v_float = a_weight;
    v_vec2 = a_uv;
    v_vec3 = a_color.rgb;
    v_vec4 = a_color;
    v_mat2 = a_frame;
    v_mat3 = mat3(a_color.xyz, a_color.yzw, a_uv.xyx);
    v_mat4 = u_transform;
    v_array[0] = a_uv.yx;
    v_array[1] = vec2(a_weight, 1.0 - a_weight);
    gl_Position = a_position;
}
