// Arrays as out and inout parameters of every element kind: float, vec4,
// bool, int and a structure, written and read in the callee and the caller.
attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 v_floats;
varying vec4 v_vectors;
varying vec4 v_flagsAndInts;
varying vec4 v_structs;
struct Sample {
    float weight;
    vec2 offset;
};
void fillFloats(out float values[3], float base);
void scaleVectors(inout vec4 vectors[2], float by) {
    vectors[0] *= by;
    vectors[1] = vectors[0].wzyx + vectors[1] * 0.5;
}
void markFlags(out bool flags[2], vec4 v) {
    flags[0] = v.x > 0.5;
    flags[1] = !flags[0] || v.y > 0.25;
}
void countUp(inout int counts[3]) {
    counts[1] += counts[0];
    counts[2] = counts[1] * 2 - 1;
}
void makeSamples(out Sample samples[2], vec4 v) {
    samples[0] = Sample(v.x, v.yz);
    samples[1].weight = samples[0].weight * 0.5;
    samples[1].offset = samples[0].offset.yx + v.w;
}
void main() {
    float values[3];
    fillFloats(values, a_value.x);
    vec4 vectors[2];
    vectors[0] = a_value;
    vectors[1] = a_value.yzwx;
    scaleVectors(vectors, 0.75);
    bool flags[2];
    markFlags(flags, a_value);
    int counts[3];
    counts[0] = int(a_value.z * 4.0);
    counts[1] = 1;
    counts[2] = 0;
    countUp(counts);
    Sample samples[2];
    makeSamples(samples, a_value);
    v_floats = vec4(values[0], values[1], values[2], 1.0);
    v_vectors = (vectors[0] + vectors[1]) * 0.4;
    v_flagsAndInts = vec4(flags[0] ? 1.0 : 0.0, flags[1] ? 0.5 : 0.0, float(counts[1]) * 0.1, float(counts[2]) * 0.05);
    v_structs = vec4(samples[0].weight, samples[1].weight, samples[1].offset) * 0.6;
    gl_Position = a_position;
}
void fillFloats(out float values[3], float base) {
    values[0] = base;
    values[1] = values[0] * 0.5;
    values[2] = values[1] + 0.25;
}
