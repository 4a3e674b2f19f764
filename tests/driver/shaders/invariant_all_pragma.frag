precision mediump float;
invariant varying float v_shade;
varying vec2 v_place;
invariant v_place;
void main() {
    vec2 p = gl_PointCoord;
    gl_FragColor = vec4(p, v_shade, v_place.x * 0.5 + 0.5);
}
