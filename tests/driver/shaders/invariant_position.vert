// The invariant redeclaration of gl_Position, which desktop GLSL has only
// from 1.20.
invariant gl_Position;
attribute vec4 a_position;
varying vec2 v_position;
void main() {
    v_position = a_position.xy * 0.5 + 0.5;
    gl_Position = a_position;
}
