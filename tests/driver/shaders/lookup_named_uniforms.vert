// Uniforms named like the lookup functions of core GLSL (texture,
// textureLod, ...), which they hide in a core translation: the ES lookups
// must still reach the textures.
attribute vec4 a_position;
attribute vec4 a_value;
uniform sampler2D textureLod;
varying vec4 v_sampled;
varying vec2 v_uv;
void main() {
    v_uv = a_value.xy;
    v_sampled = texture2DLod(textureLod, a_value.zw, 0.0);
    gl_Position = a_position;
}
