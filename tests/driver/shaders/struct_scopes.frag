// Struct types declared in function bodies and nested blocks, with the same
// name in different scopes, and a struct declared together with a variable.
precision mediump float;
varying vec4 v_value;
struct Global { float a; } g_value;
float first() {
    struct S { float a; };
    S s = S(v_value.x);
    return s.a;
}
vec2 second() {
    struct S { vec2 b; };
    S s = S(v_value.yz);
    {
        struct S { vec3 c; };
        S inner = S(v_value.xyz);
        s.b += inner.c.xy * 0.1;
    }
    return s.b;
}
void main() {
    g_value.a = v_value.w;
    gl_FragColor = vec4(first(), second(), g_value.a);
}
