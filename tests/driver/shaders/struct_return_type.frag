// A struct type whose definition is the return type of a function: the
// translation must define it before the function, at global scope.
precision mediump float;
varying vec4 v_value;
struct Pair { float a; float b; } make(float x) { return Pair(x, x * 0.5); }
void main() {
    Pair p = make(v_value.x);
    gl_FragColor = vec4(p.a, p.b, v_value.y, 1.0);
}
