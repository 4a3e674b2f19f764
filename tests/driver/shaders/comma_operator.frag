// The comma operator where its parentheses matter: in an initialiser and as
// one argument of a call.
precision mediump float;
varying vec4 v_value;
void main() {
    float s = v_value.x;
    float initialised = (s += 0.25, s * 0.5);
    vec2 argument = vec2((s -= 0.1, s), v_value.y);
    gl_FragColor = vec4(initialised, argument, 1.0);
}
