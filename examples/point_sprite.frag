// Round, soft-edged point sprites: gl_PointCoord needs desktop GLSL 1.20.
precision mediump float;

uniform vec4 spriteColor;

varying float vFade;

void main() {
    vec2 fromCenter = gl_PointCoord - vec2(0.5);
    float radius = length(fromCenter) * 2.0;
    if (radius > 1.0) {
        discard;
    }
    float alpha = (1.0 - smoothstep(0.8, 1.0, radius)) * vFade;
    gl_FragColor = vec4(spriteColor.rgb, spriteColor.a * alpha);
}
