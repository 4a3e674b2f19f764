attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 v_value;
void main() {
    v_value = a_value;
    gl_Position = a_position;
}
