// draw: points
// Point sprites: the vertex shader sets the size, the fragment shader reads
// gl_PointCoord, which needs desktop GLSL 1.20.
attribute vec4 a_position;
attribute float a_size;
varying float v_shade;
void main() {
    gl_PointSize = 4.0 + floor(a_size * 4.0);
    v_shade = a_size;
    gl_Position = a_position;
}
