precision mediump float;

uniform sampler2D diffuseMap;
uniform sampler2D detailMap;
uniform float detailStrength;
uniform vec4 tint;

varying vec2 vTexCoord;

void main() {
    vec4 base = texture2D(diffuseMap, vTexCoord);
    vec4 detail = texture2D(detailMap, vTexCoord * 8.0);
    vec3 color = mix(base.rgb, base.rgb * detail.rgb * 2.0, detailStrength);
    if (base.a < 0.1) {
        discard;
    }
    gl_FragColor = vec4(color, base.a) * tint;
}
