// Common functions, every overload: scalar, vector, and vector with scalar.
// The discontinuous ones (sign, floor, ceil, fract, mod, step) read values
// that are constant over blocks of pixels, so that rounding differences in
// interpolation cannot move an edge by a pixel.
precision mediump float;
uniform float u_edge;
uniform vec4 u_limits;
varying vec4 v_value;
varying vec3 v_other;
void main() {
    vec4 coarse = vec4(floor(gl_FragCoord.xy * 0.25), floor(gl_FragCoord.yx * 0.125) * 2.0) * 0.125;
    vec4 x = coarse * 4.0 - 2.0;
    vec4 a = abs(x) * 0.25;
    vec3 sg = sign(x.xyz) * 0.25 + 0.5;
    float f = floor(x.w) * 0.1;
    vec2 ce = ceil(x.xy) * 0.1;
    vec4 fr = fract(x * 1.3);
    float m1 = mod(x.x, 0.7);
    vec3 m2 = mod(x.xyz, 0.6);
    vec4 m3 = mod(x, vec4(0.5, 0.6, 0.7, 0.8));
    float mn1 = min(v_value.x, v_other.y);
    vec2 mn2 = min(v_value.xy, 0.5);
    vec3 mn3 = min(v_value.xyz, v_other);
    float mx1 = max(v_value.z, u_edge);
    vec3 mx2 = max(v_other, 0.4);
    vec4 mx3 = max(v_value, u_limits);
    float c1 = clamp(x.x, -0.5, 0.5);
    vec2 c2 = clamp(x.yz, -0.3, 0.7);
    vec4 c3 = clamp(x, u_limits - 1.0, u_limits);
    float mi1 = mix(v_value.x, v_other.x, 0.3);
    vec3 mi2 = mix(v_value.xyz, v_other, u_edge);
    vec2 mi3 = mix(v_value.xy, v_other.yz, v_value.zw);
    float st1 = step(u_edge, coarse.x);
    vec3 st2 = step(coarse.wzy, coarse.xyz);
    vec4 st3 = step(0.5, coarse);
    float ss1 = smoothstep(0.2, 0.8, v_value.y);
    vec2 ss2 = smoothstep(vec2(0.1, 0.2), vec2(0.9, 0.7), v_value.zw);
    vec3 ss3 = smoothstep(0.3, 0.6, v_other);
    gl_FragColor = vec4(
        a.x + sg.y * 0.2 + f + ce.x + fr.y * 0.2 + m1 * 0.1 + m2.z * 0.1 + m3.w * 0.1,
        mn1 * 0.2 + mn2.y * 0.1 + mn3.z * 0.1 + mx1 * 0.1 + mx2.x * 0.1 + mx3.y * 0.1 + c1 * 0.2 + c2.y * 0.1,
        c3.z * 0.1 + mi1 * 0.2 + mi2.y * 0.1 + mi3.x * 0.1 + st1 * 0.1 + st2.z * 0.1 + st3.w * 0.1 + 0.1,
        ss1 * 0.3 + ss2.x * 0.2 + ss3.y * 0.2 + ce.y + 0.1);
}
