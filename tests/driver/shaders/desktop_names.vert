// Names that ESSL leaves to the shader but desktop GLSL gives built-in
// meanings: a user function named like a desktop-only built-in function,
// and variables named like desktop-only built-in functions.
attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 v_value;
vec4 ftransform() { return vec4(0.0, 0.0, 0.0, 1.0); }
void main() {
    float texture3D = a_value.x;
    float noise1 = a_value.y;
    v_value = vec4(texture3D, noise1, a_value.zw) + ftransform() * 0.0;
    gl_Position = a_position;
}
