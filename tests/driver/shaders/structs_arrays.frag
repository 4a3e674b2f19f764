precision mediump float;
struct Sample {
    vec2 offset;
    float weight;
};
struct Kernel {
    Sample samples[2];
    bool enabled;
};
uniform Sample u_sample;
uniform Kernel u_kernel;
uniform ivec2 u_indices[2];
uniform Sample u_samples[2];
varying vec4 v_value;
varying vec3 v_lit;
void split(vec4 value, out vec2 low, out vec2 high) {
    low = value.xy;
    high = value.zw;
}
Sample scaled(Sample s, float factor) {
    return Sample(s.offset * factor, s.weight * factor);
}
void main() {
    Sample a = Sample(v_value.xy, v_value.z);
    Sample b = scaled(a, 0.5);
    Sample c = Sample(vec2(0.25, 0.5), 0.75);
    const Sample folded = Sample(vec2(0.1, 0.2), 0.3);
    Kernel k;
    k.samples[0] = a;
    k.samples[1] = u_sample;
    k.enabled = b.weight > 10.0;
    float values[4];
    values[0] = a.weight;
    values[1] = b.offset.x;
    values[2] = c.offset.y;
    values[3] = folded.weight;
    float total = 0.0;
    for (int i = 0; i < 4; i++) {
        total += values[i] * 0.25;
    }
    Sample chosen = gl_FragCoord.x < 16.0 ? u_samples[0] : u_samples[1];
    vec2 halves[2];
    split(v_value, halves[0], halves[1]);
    bool same = a == Sample(v_value.xy, v_value.z);
    bool different = b != c;
    bool kernelOn = u_kernel.enabled || k.enabled;
    float kernelSum = 0.0;
    for (int i = 0; i < 2; i++) {
        kernelSum += k.samples[i].weight + u_kernel.samples[i].offset.y * 0.5;
    }
    gl_FragColor = vec4(
        total * 0.5 + (same ? 0.2 : 0.0) + (different ? 0.1 : 0.0) + v_lit.x * 0.2,
        kernelSum * 0.3 + (kernelOn ? 0.1 : 0.0) + v_lit.y * 0.3,
        float(u_indices[0].x + u_indices[1].y) * 0.05 + v_lit.z * 0.3 + folded.offset.y,
        chosen.weight * 0.5 + chosen.offset.x * 0.25 + halves[1].y * 0.25);
}
