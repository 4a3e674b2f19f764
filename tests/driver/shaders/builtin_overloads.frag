precision mediump float;
varying vec4 v_value;
uniform sampler2D u_texture;
float max(float a, float b, float c) { return max(max(a, b), c); }
vec3 max(vec3 v) { return vec3(max(v.x, v.y, v.z)); }
vec4 texture2D(vec2 p) { return texture2D(u_texture, p) * 0.5; }
void main() {
    float max_es = max(v_value.x, v_value.y, 0.3);
    gl_FragColor = vec4(max(v_value.xyz).xy * 0.5, max_es, 1.0) * 0.5 + texture2D(v_value.zw) * 0.5;
}
