// Texture lookups in the fragment stage, with and without a bias.
precision mediump float;
uniform sampler2D u_texture;
uniform samplerCube u_cube;
uniform float u_bias;
varying vec4 v_uv;
varying vec4 v_vertexTexel;
void main() {
    vec4 t = texture2D(u_texture, v_uv.xy) * 0.15;
    t += texture2DProj(u_texture, vec3(v_uv.zw, 1.5)) * 0.1;
    t += texture2DProj(u_texture, vec4(v_uv.yx, 0.0, 2.0)) * 0.1;
    t += textureCube(u_cube, v_uv.xyz - 0.5) * 0.15;
    t += texture2D(u_texture, v_uv.zw, u_bias) * 0.1;
    t += texture2DProj(u_texture, vec3(v_uv.xy, 1.25), u_bias) * 0.1;
    t += texture2DProj(u_texture, vec4(v_uv.wz, 0.0, 1.5), u_bias) * 0.1;
    t += textureCube(u_cube, v_uv.wzy - 0.5, u_bias) * 0.1;
    gl_FragColor = t + v_vertexTexel * 0.1;
}
