precision mediump float;
varying vec4 v_result;
vec4 shade(vec4 c);
void brighten(inout vec4 c, out float amount) {
    amount = 0.1;
    c.rgb += amount;
}
void main() {
    vec4 c = v_result;
    float amount;
    brighten(c, amount);
    gl_FragColor = shade(c) + amount * 0.5;
}
vec4 shade(vec4 c) {
    return c * 0.8;
}
