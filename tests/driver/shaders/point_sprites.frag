precision mediump float;
varying float v_shade;
void main() {
    vec2 p = gl_PointCoord;
    if (length(p - 0.5) > 0.6) discard;
    gl_FragColor = vec4(p, v_shade, 1.0);
}
