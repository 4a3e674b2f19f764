// Invariant varyings (desktop GLSL 1.20) and gl_PointSize written while
// drawing triangles.
invariant varying vec4 v_color;
invariant varying float v_weight, v_other;
attribute vec4 a_position;
attribute vec4 a_color;
uniform float u_scale;
void main() {
    v_color = a_color * u_scale;
    v_weight = a_color.x;
    v_other = a_color.y;
    gl_PointSize = 1.0;
    gl_Position = a_position;
}
