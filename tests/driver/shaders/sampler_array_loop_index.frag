precision mediump float;
struct Layer { sampler2D image; float weight; };
uniform sampler2D u_textures[2];
uniform samplerCube u_cubes[3];
uniform Layer u_layers[2];
varying vec2 v_uv;
vec4 sampleScaled(sampler2D s, vec2 p, float scale) { return texture2D(s, p * scale); }
void main() {
    vec4 c = vec4(v_uv, 0.0, 0.0) * 0.5;
    for (int i = 0; i < 2; i++) {
        c += texture2D(u_textures[i], v_uv) * 0.2 + sampleScaled(u_textures[1 - i], v_uv, 0.5) * 0.1;
        c += texture2D(u_layers[i].image, v_uv.yx) * u_layers[i].weight * 0.1;
    }
    for (int j = 0; j < 3; j++) c += textureCube(u_cubes[j], vec3(v_uv, 1.0)) * 0.05;
    gl_FragColor = c;
}
