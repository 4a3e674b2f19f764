precision mediump float;
uniform sampler2D u_samplers[2];
varying vec4 v_floats;
varying vec4 v_ints;
varying vec4 v_bools;
void main() {
    vec4 t = texture2D(u_samplers[0], v_floats.xy) + texture2D(u_samplers[1], v_floats.zw);
    gl_FragColor = v_floats * 0.3 + v_ints * 0.3 + v_bools * 0.2 + t * 0.1;
}
