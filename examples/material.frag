precision mediump float;

struct Material {
    vec3 diffuse;
    vec3 specular;
    float shininess;
};

struct PointLight {
    vec3 position;
    vec3 color;
    float range;
};

uniform Material material;
uniform PointLight lights[2];

varying vec3 vPosition;
varying vec3 vNormal;

vec3 shade(PointLight light, vec3 n, vec3 p) {
    vec3 toLight = light.position - p;
    float distanceToLight = length(toLight);
    float falloff = clamp(1.0 - distanceToLight / light.range, 0.0, 1.0);
    float lambert = max(dot(n, toLight / distanceToLight), 0.0);
    return light.color * material.diffuse * lambert * falloff;
}

void main() {
    vec3 n = normalize(vNormal);
    vec3 color = vec3(0.0);
    for (int i = 0; i < 2; ++i) {
        color += shade(lights[i], n, vPosition);
    }
    gl_FragColor = vec4(color, 1.0);
}
