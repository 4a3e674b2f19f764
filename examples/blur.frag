// Nine-tap separable Gaussian blur.
precision mediump float;

uniform sampler2D source;
uniform vec2 texelStep;

varying vec2 vTexCoord;

void main() {
    float weights[5];
    weights[0] = 0.227027;
    weights[1] = 0.1945946;
    weights[2] = 0.1216216;
    weights[3] = 0.054054;
    weights[4] = 0.016216;

    vec4 sum = texture2D(source, vTexCoord) * weights[0];
    for (int i = 1; i < 5; i++) {
        vec2 offset = texelStep * float(i);
        sum += texture2D(source, vTexCoord + offset) * weights[i];
        sum += texture2D(source, vTexCoord - offset) * weights[i];
    }
    gl_FragColor = sum;
}
