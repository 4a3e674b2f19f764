// Fields, columns and elements selected from a ?: whose first branch is a
// constant, with a condition that differs across the grid.
attribute vec4 a_position;
varying vec2 v_position;
void main() {
    v_position = a_position.xy;
    gl_Position = a_position;
}
