// User functions: prototypes, overloads, in / out / inout / const in
// parameters, array and struct parameters, and calls nested in calls.
attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 v_result;
struct Pair {
    float first;
    float second;
};
void split(in vec4 value, out vec2 low, out vec2 high);
float combine(const float a, float b) { return a * 0.75 + b * 0.25; }
vec2 combine(vec2 a, vec2 b) { return a * 0.25 + b * 0.75; }
void accumulate(inout float total, float amount) { total += amount; amount = 0.0; }
float sumOf(float values[3]) { return values[0] + values[1] + values[2]; }
Pair swapped(Pair p) { return Pair(p.second, p.first); }
void main() {
    vec2 low;
    vec2 high;
    split(a_value, low, high);
    float total = 0.1;
    float amount = a_value.w;
    accumulate(total, amount);
    accumulate(total, combine(low.x, high.y));
    float values[3];
    values[0] = low.y;
    values[1] = amount;
    values[2] = combine(combine(low, high), high).x;
    Pair p = swapped(Pair(low.x, high.x));
    v_result = vec4(total * 0.3, sumOf(values) * 0.3, p.first, p.second);
    gl_Position = a_position;
}
void split(in vec4 value, out vec2 low, out vec2 high) {
    low = value.xy;
    high = value.zw;
}
