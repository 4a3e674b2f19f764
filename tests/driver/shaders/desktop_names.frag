precision mediump float;
varying vec4 v_value;
float shadow2D(float x) { return x * 0.5; }
void main() {
    gl_FragColor = vec4(shadow2D(v_value.x), v_value.yzw);
}
