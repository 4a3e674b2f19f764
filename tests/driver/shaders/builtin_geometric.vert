attribute vec4 a_position;
attribute vec4 a_normal;
attribute vec4 a_incident;
varying vec4 v_normal;
varying vec4 v_incident;
void main() {
    v_normal = a_normal - 0.5;
    v_incident = a_incident - 0.5;
    gl_Position = a_position;
}
