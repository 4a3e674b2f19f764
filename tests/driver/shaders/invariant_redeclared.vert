// Varyings and gl_Position made invariant after their declaration, in one
// statement and in a list: desktop GLSL has the statement from 1.20.
attribute vec4 a_position;
attribute vec4 a_color;
varying vec4 v_color;
varying vec2 v_offset, v_other;
invariant v_color;
invariant gl_Position, v_offset;
void main() {
    v_color = a_color;
    v_offset = a_position.xy * 0.5;
    v_other = a_position.yx;
    gl_Position = a_position;
}
