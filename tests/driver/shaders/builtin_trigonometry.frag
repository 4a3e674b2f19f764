precision mediump float;
uniform vec2 u_offset;
varying vec4 v_value;
varying vec4 v_vertexTrig;
void main() {
    float r = radians(v_value.x * 90.0);
    float d = degrees(v_value.y) / 57.29578;
    vec2 s = sin(v_value.xy * 3.0 + u_offset);
    vec3 c = cos(v_value.xyz * 2.0);
    vec4 t = tan(v_value * 0.7);
    vec2 as = asin(v_value.zw * 2.0 - 1.0);
    vec3 ac = acos(v_value.xyz * 2.0 - 1.0);
    vec4 at1 = atan(v_value - 0.5);
    vec2 at2 = atan(v_value.xy - 0.5, v_value.zw + 0.1);
    float a = atan(v_value.x + 0.1, -0.3);  // away from the jump at y = 0
    gl_FragColor = vec4(
        r * 0.3 + d * 0.3 + s.x * 0.2 + as.x * 0.1 + 0.2,
        c.y * 0.3 + t.z * 0.2 + ac.z * 0.1 + at1.w * 0.2 + 0.2,
        at2.x * 0.1 + at2.y * 0.1 + a * 0.05 + s.y * 0.1 + v_vertexTrig.x * 0.3 + 0.3,
        v_vertexTrig.y * 0.3 + v_vertexTrig.z * 0.2 + v_vertexTrig.w * 0.2 + as.y * 0.05 + c.x * 0.1);
}
