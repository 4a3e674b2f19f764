// Sampler arrays indexed by loop indices, which core GLSL refuses: the
// lookups of the core translations choose the element by ?: on the index.
attribute vec4 a_position;
varying vec2 v_uv;
void main() {
    v_uv = a_position.xy * 0.5 + 0.5;
    gl_Position = a_position;
}
