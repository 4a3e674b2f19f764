// Constant arithmetic that overflows the float range and folds to infinity;
// the shader only uses the result through min and comparisons.
precision mediump float;
varying vec4 v_value;
void main() {
    float big = 1e30 * 1e10;
    float limited = min(big, 1.0);
    gl_FragColor = vec4(v_value.x * limited, big > 1.0 ? 0.5 : 0.0, v_value.y, 1.0);
}
