// The derivative functions of the standard derivatives extension, on a
// smooth input whose derivatives are easy to tell apart.
#extension GL_OES_standard_derivatives : enable
precision mediump float;
varying vec2 v_position;
void main() {
    vec2 p = v_position * v_position * 4.0;
    float dx = dFdx(p.x);
    vec2 dy = dFdy(p);
    vec3 w = fwidth(vec3(p, p.x * p.y));
    vec4 d4 = dFdx(vec4(p, v_position));
    gl_FragColor = vec4(abs(dx) * 8.0, abs(dy.y) * 8.0, w.z * 4.0, abs(d4.z) * 8.0 + 0.2);
}
