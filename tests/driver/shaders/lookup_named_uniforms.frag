precision mediump float;
uniform sampler2D texture;
uniform samplerCube textureProj;
varying vec4 v_sampled;
varying vec2 v_uv;
void main() {
    vec4 flat2D = texture2D(texture, v_uv);
    vec4 projected = texture2DProj(texture, vec3(v_uv, 2.0), 0.5);
    vec4 cube = textureCube(textureProj, vec3(v_uv * 2.0 - 1.0, 0.5));
    gl_FragColor = flat2D * 0.3 + projected * 0.2 + cube * 0.3 + v_sampled * 0.2;
}
