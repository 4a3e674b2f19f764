// A variable of the built-in struct type of gl_DepthRange: the type exists in
// the desktop language too and must be named, not defined again.
precision mediump float;
varying vec4 v_value;
void main() {
    gl_DepthRangeParameters range = gl_DepthRange;
    gl_FragColor = vec4(range.near + v_value.x * 0.5, range.far * 0.5, range.diff * 0.25, 1.0);
}
