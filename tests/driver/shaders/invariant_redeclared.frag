precision mediump float;
varying vec4 v_color;
varying vec2 v_offset, v_other;
invariant v_color, v_offset;
invariant gl_FragCoord;
void main() {
    gl_FragColor = vec4(v_color.rg + v_offset, fract(gl_FragCoord.x / 16.0), v_other.x * 0.5 + 0.5);
}
