precision mediump float;
varying vec4 sample;
varying vec2 smooth;
varying float centroid_es;
float filter(float active) { return active * 0.8; }
void main() {
    float centroid = centroid_es + 0.25;
    float precise = filter(sample.w);
    gl_FragColor = vec4(sample.xy * 0.5 + smooth * 0.5, precise, centroid);
}
