// draw: points
// "#pragma STDGL invariant(all)" makes every varying, gl_Position and
// gl_PointSize invariant; the fragment shader must declare its varyings
// invariant to match.
#pragma STDGL invariant(all)
attribute vec4 a_position;
attribute float a_size;
varying float v_shade;
varying vec2 v_place;
void main() {
    gl_PointSize = 3.0 + floor(a_size * 4.0);
    v_shade = a_size;
    v_place = a_position.xy;
    gl_Position = a_position;
}
