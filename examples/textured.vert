attribute vec4 position;
attribute vec2 texCoord;

uniform mat4 transform;
uniform vec2 texScale;

varying vec2 vTexCoord;

void main() {
    vTexCoord = texCoord * texScale;
    gl_Position = transform * position;
}
