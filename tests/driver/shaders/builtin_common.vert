attribute vec4 a_position;
attribute vec4 a_value;
attribute vec3 a_other;
varying vec4 v_value;
varying vec3 v_other;
void main() {
    v_value = a_value;
    v_other = a_other;
    gl_Position = a_position;
}
