// Constants that eight significant digits do not name exactly, amplified by
// a hash the way noise shaders do: a translation off by one bit of a
// constant draws a different picture.
attribute vec4 a_position;
void main() {
    gl_Position = a_position;
}
