// Constant expressions that esslc folds before writing them, and numbers
// whose printed form matters: tiny, large, negative, hexadecimal and octal.
precision mediump float;
const float kTiny = 1e-5;
const float kLarge = 12345.678;
const float kThird = 1.0 / 3.0;
const vec3 kMixed = vec3(1.0, 2.0, 3.0) * 0.25 - vec3(kThird);
const mat2 kRotation = mat2(0.6, 0.8, -0.8, 0.6);
const int kHex = 0x1F;
const int kOctal = 017;
const ivec2 kInts = ivec2(7, -7) / 2;
const bool kFlag = (kHex > kOctal) && !(kThird > 0.5);
const float kSwizzled = kMixed.zyx.x + kRotation[1].y;
varying vec4 v_value;
void main() {
    vec2 rotated = kRotation * v_value.xy;
    float big = kLarge * 0.00001;
    float tiny = kTiny * 10000.0;
    float ints = float(kHex - kOctal + kInts.x + kInts.y) * 0.05;
    gl_FragColor = vec4(
        rotated.x * 0.3 + 0.5,
        rotated.y * 0.3 + big + tiny,
        kMixed.y + ints + (kFlag ? 0.1 : 0.0) + kSwizzled * 0.1,
        0.5 + 0.5 * -kThird + v_value.w * 0.2);
}
