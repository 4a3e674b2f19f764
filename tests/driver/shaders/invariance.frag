precision mediump float;
invariant varying vec4 v_color;
invariant varying float v_weight, v_other;
void main() {
    gl_FragColor = v_color + vec4(v_weight * 0.2, v_other * 0.2, 0.0, 0.0);
}
