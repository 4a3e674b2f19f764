precision mediump float;
struct Textured {
    sampler2D map;
    samplerCube environment;
    float scale;
};
uniform sampler2D u_samplers[2];
uniform samplerCube u_cubes[2];
uniform Textured u_textured;
varying vec4 v_floats;
varying vec4 v_ints;
varying vec4 v_bools;
void main() {
    vec4 t = texture2D(u_samplers[0], v_floats.xy) + texture2D(u_samplers[1], v_floats.zw);
    t += textureCube(u_cubes[1], v_floats.xyz - 0.5) * 0.5;
    t += texture2D(u_textured.map, v_floats.yx) * u_textured.scale + textureCube(u_textured.environment, v_ints.xyz - 0.5);
    gl_FragColor = v_floats * 0.3 + v_ints * 0.3 + v_bools * 0.2 + t * 0.1;
}
