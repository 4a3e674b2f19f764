precision mediump float;

uniform vec3 lightColor;
uniform vec3 ambientColor;
uniform vec3 surfaceColor;
uniform float shininess;

varying vec3 vNormal;
varying vec3 vToLight;
varying vec3 vToEye;

float diffuseTerm(vec3 n, vec3 l) {
    return max(dot(n, l), 0.0);
}

float specularTerm(vec3 n, vec3 l, vec3 e, float power) {
    vec3 h = normalize(l + e);
    float facing = step(0.0, dot(n, l));
    return facing * pow(max(dot(n, h), 0.0), power);
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 l = normalize(vToLight);
    vec3 e = normalize(vToEye);
    vec3 color = ambientColor * surfaceColor;
    color += diffuseTerm(n, l) * lightColor * surfaceColor;
    color += specularTerm(n, l, e, shininess) * lightColor;
    gl_FragColor = vec4(clamp(color, 0.0, 1.0), 1.0);
}
