attribute vec4 a_position;
varying float v_size;
void main() {
    // draw: points
    v_size = a_position.x * 0.25 + 0.5;
    gl_PointSize = 6.0;
    gl_Position = a_position;
}
