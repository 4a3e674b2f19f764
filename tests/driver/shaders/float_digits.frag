precision highp float;
float hash(vec2 p) {
    return fract(sin(dot(p, vec2(0.0100048315, 0.0100051025)) * 10000.0) * 43758.5453);
}
void main() {
    vec2 cell = floor(gl_FragCoord.xy / 4.0) + 1.0;
    const float folded = 0.0100053735 * 1.0;
    gl_FragColor = vec4(hash(cell), hash(cell.yx + 8.0), fract(sin(cell.x * folded * 10000.0) * 43758.5453), 1.0);
}
