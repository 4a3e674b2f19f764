attribute vec3 position;
attribute float size;

uniform mat4 viewProjection;
uniform float pointScale;

varying float vFade;

void main() {
    vec4 clip = viewProjection * vec4(position, 1.0);
    gl_Position = clip;
    gl_PointSize = size * pointScale / clip.w;
    vFade = clamp(1.0 - clip.z / clip.w, 0.0, 1.0);
}
