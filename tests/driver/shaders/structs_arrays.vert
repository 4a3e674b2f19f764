// Structs with nested structs and arrays, struct uniforms, constructors,
// comparison and assignment; arrays of every kind indexed by constants and
// by loop indices.
struct Material {
    vec3 color;
    float weights[3];
};
struct Light {
    vec2 direction;
    Material material;
};
attribute vec4 a_position;
attribute vec4 a_value;
uniform Light u_light;
uniform vec3 u_palette[4];
uniform float u_scales[2];
varying vec4 v_value;
varying vec3 v_lit;
void main() {
    Light local = u_light;
    local.material.weights[1] = a_value.x;
    Light copy = local;
    float sum = 0.0;
    for (int i = 0; i < 3; i++) {
        sum += copy.material.weights[i];
    }
    vec3 palette = vec3(0.0);
    for (int i = 0; i < 4; ++i) {
        palette += u_palette[i] * 0.25;
    }
    v_lit = copy.material.color * sum * 0.3 + palette * 0.3 + vec3(u_scales[0], u_scales[1], dot(copy.direction, a_value.zw)) * 0.2;
    v_value = a_value;
    gl_Position = a_position;
}
