// Functions of the shader that overload ES built-ins by name: desktop GLSL
// would let them hide the built-ins of that name.
attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 v_value;
vec2 mix(vec2 a, vec2 b, bvec2 pick) { return vec2(pick.x ? b.x : a.x, pick.y ? b.y : a.y); }
void main() {
    v_value = vec4(mix(a_value.xy, a_value.zw, bvec2(true, false)), mix(a_value.z, a_value.w, 0.25), a_value.w);
    gl_Position = a_position;
}
