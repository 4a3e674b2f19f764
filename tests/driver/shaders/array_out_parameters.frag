precision mediump float;
varying vec4 v_floats;
varying vec4 v_vectors;
varying vec4 v_flagsAndInts;
varying vec4 v_structs;
struct Tint {
    vec3 colour;
    bool on;
};
void blend(inout float channels[4], float by);
void tints(out Tint result[2], vec4 from) {
    result[0].colour = from.rgb;
    result[0].on = from.a > 0.3;
    result[1] = Tint(result[0].colour.bgr, !result[0].on);
}
void split(vec4 v, out vec4 parts[2], out bool bright[2], out int level[2]) {
    parts[0] = v * 0.5;
    parts[1] = v - parts[0] * 0.5;
    bright[0] = parts[1].r > 0.4;
    bright[1] = bright[0] && parts[1].g > 0.2;
    level[0] = int(v.b * 3.0);
    level[1] = level[0] + 1;
}
void main() {
    float channels[4];
    channels[0] = v_floats.x;
    channels[1] = v_floats.y;
    channels[2] = v_floats.z;
    channels[3] = v_vectors.x;
    blend(channels, 0.5);
    Tint t[2];
    tints(t, v_structs);
    vec4 parts[2];
    bool bright[2];
    int level[2];
    split(v_vectors, parts, bright, level);
    vec3 colour = vec3(channels[0], channels[1], channels[2]) * 0.4 + (t[1].on ? t[1].colour : t[0].colour) * 0.3;
    colour += v_flagsAndInts.xyz * 0.2 + parts[1].rgb * 0.1;
    float extra = (bright[0] ? 0.1 : 0.0) + (bright[1] ? 0.05 : 0.0) + float(level[1]) * 0.05;
    gl_FragColor = vec4(colour + extra * v_flagsAndInts.w, channels[3] * 0.5 + 0.5);
}
void blend(inout float channels[4], float by) {
    channels[0] = mix(channels[0], channels[3], by);
    channels[3] = channels[1] * by;
}
