// Geometric functions on every size. The inputs keep away from the zero
// vector and from a zero dot product, where directions and faceforward jump.
precision mediump float;
uniform float u_eta;
varying vec4 v_normal;
varying vec4 v_incident;
void main() {
    float len1 = length(v_normal.x);
    float len4 = length(v_normal);
    float dist2 = distance(v_normal.xy, v_incident.xy);
    float dist3 = distance(v_normal.xyz, v_incident.xyz);
    float d1 = dot(v_normal.w, v_incident.w);
    float d4 = dot(v_normal, v_incident);
    vec3 cr = cross(v_normal.xyz, v_incident.xyz);
    vec3 n = normalize(v_normal.xyz + vec3(0.0, 0.0, 0.7));
    float n1 = normalize(v_normal.x - 0.7);
    vec3 ff = faceforward(n, v_incident.xyz + 0.6, (v_incident.xyz + 0.6) * (gl_FragCoord.x < 16.0 ? 1.0 : -1.0));
    float ff1 = faceforward(0.5, v_incident.x + 0.6, gl_FragCoord.y < 16.0 ? 1.0 : -1.0);
    vec3 rl = reflect(normalize(v_incident.xyz + 0.6), n);
    vec2 rl2 = reflect(v_incident.xy, normalize(v_normal.xy + vec2(1.0, 0.6)));
    vec3 rr = refract(normalize(v_incident.xyz + 0.6), n, u_eta);
    vec4 rr4 = refract(normalize(v_incident + 0.6), normalize(v_normal + 0.7), 0.9);
    gl_FragColor = vec4(
        len1 * 0.4 + len4 * 0.3 + dist2 * 0.2 + n1 * 0.05 + 0.05,
        dist3 * 0.2 + d1 + d4 * 0.5 + cr.x * 0.5 + 0.4,
        ff.y * 0.2 + ff1 * 0.2 + rl.z * 0.2 + rl2.x * 0.1 + 0.5,
        rr.x * 0.2 + rr.z * 0.1 + rr4.y * 0.2 + 0.5);
}
