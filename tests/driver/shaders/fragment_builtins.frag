// gl_FragCoord, gl_FrontFacing (the right half of the grid faces away),
// discard, gl_FragData, gl_DepthRange and the built-in constants.
precision mediump float;
varying vec2 v_position;
void main() {
    if (mod(floor(gl_FragCoord.x) + floor(gl_FragCoord.y), 7.0) == 3.0) {
        discard;
    }
    float facing = gl_FrontFacing ? 0.8 : 0.3;
    // The constants come from esslc's resources in the translation and from
    // the driver natively; only the minimums that both satisfy are compared.
    float constants = (gl_MaxDrawBuffers >= 1 && gl_MaxTextureImageUnits >= 8 &&
                       gl_MaxFragmentUniformVectors >= 16 && gl_MaxVaryingVectors >= 8) ? 0.1 : 0.0;
    float depth = gl_DepthRange.near * 0.1 + gl_DepthRange.far * 0.2 + gl_DepthRange.diff * 0.1;
    gl_FragData[0] = vec4(gl_FragCoord.x / 32.0, gl_FragCoord.y / 32.0, facing,
                          constants + depth + gl_FragCoord.z * 0.1 + gl_FragCoord.w * 0.1);
}
