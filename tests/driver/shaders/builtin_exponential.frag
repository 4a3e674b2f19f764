// Exponential functions on every size.
precision mediump float;
uniform float u_exponent;
varying vec4 v_value;
void main() {
    float p1 = pow(v_value.x, u_exponent * 2.0);
    vec2 p2 = pow(v_value.xy, vec2(1.5, 0.5));
    vec3 e = exp(v_value.xyz - 1.0);
    vec4 l = log(v_value + 1.0);
    vec2 e2 = exp2(v_value.zw) * 0.5;
    vec3 l2 = log2(v_value.xyz + 1.0);
    vec4 sq = sqrt(v_value);
    float isq = inversesqrt(v_value.w + 1.0);
    vec4 isq4 = inversesqrt(v_value + 1.0);
    gl_FragColor = vec4(
        p1 * 0.3 + p2.y * 0.3 + e.x * 0.3,
        l.w * 0.4 + e2.x * 0.3 + l2.y * 0.2,
        sq.z * 0.4 + isq * 0.3 + e.z * 0.2,
        isq4.x * 0.3 + l2.z * 0.3 + p2.x * 0.2 + sq.w * 0.1);
}
