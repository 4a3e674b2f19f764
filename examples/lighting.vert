// Per-vertex inputs for per-pixel diffuse and specular lighting.
attribute vec3 position;
attribute vec3 normal;

uniform mat4 modelViewProjection;
uniform mat4 modelView;
uniform mat3 normalMatrix;
uniform vec3 lightPosition;

varying vec3 vNormal;
varying vec3 vToLight;
varying vec3 vToEye;

void main() {
    vec4 eyePosition = modelView * vec4(position, 1.0);
    vNormal = normalize(normalMatrix * normal);
    vToLight = lightPosition - eyePosition.xyz;
    vToEye = -eyePosition.xyz;
    gl_Position = modelViewProjection * vec4(position, 1.0);
}
