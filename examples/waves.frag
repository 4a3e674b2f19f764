// Animated colour bands from gl_FragCoord alone:
// it needs no vertex data, only time and resolution.
precision mediump float;

uniform float time;
uniform vec2 resolution;

void main() {
    vec2 p = gl_FragCoord.xy / resolution;
    float wave = sin(p.x * 12.0 + time) * 0.5 + 0.5;
    float band = smoothstep(wave - 0.05, wave + 0.05, p.y);
    vec3 low = vec3(0.10, 0.30, 0.60);
    vec3 high = vec3(0.95, 0.65, 0.20);
    gl_FragColor = vec4(mix(low, high, band * p.y + 0.2 * (1.0 - p.y)), 1.0);
}
