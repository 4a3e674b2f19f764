precision mediump float;
varying vec2 v_position;
struct S { float f; vec2 g; };
void main() {
    float u = v_position.x;
    float a = (u > 0.0 ? vec4(0.25) : vec4(u)).y;
    vec3 b = (1.0 < 0.0 ? vec2(1.0, 2.0) : vec2(u, 0.75)).xxy;
    vec3 c = (v_position.y > 0.0 ? vec4(0.1, 0.2, 0.3, 0.4) : vec4(0.5)).wzy;
    float d = (u > 0.5 ? mat2(0.3) : mat2(0.6))[1][1];
    vec2 e = (v_position.y < -0.5 ? S(0.2, vec2(0.8, 0.1)) : S(u, v_position)).g;
    gl_FragColor = vec4(a + e.x, b.y * 0.5 + c.x, b.z * 0.5 + d, c.y + e.y * 0.25);
}
