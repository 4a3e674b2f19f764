// Texture lookups in the vertex stage: plain, projective and explicit level.
attribute vec4 a_position;
attribute vec4 a_uv;
uniform sampler2D u_vertexTexture;
uniform samplerCube u_vertexCube;
varying vec4 v_uv;
varying vec4 v_vertexTexel;
void main() {
    v_uv = a_uv;
    vec4 t = texture2D(u_vertexTexture, a_uv.xy);
    t += texture2DProj(u_vertexTexture, vec3(a_uv.xy, 1.5));
    t += texture2DProj(u_vertexTexture, vec4(a_uv.xy, 0.0, 2.0));
    t += textureCube(u_vertexCube, a_uv.xyz - 0.5);
    t += texture2DLod(u_vertexTexture, a_uv.zw, 0.0);
    t += texture2DProjLod(u_vertexTexture, vec3(a_uv.zw, 1.25), 0.0);
    t += texture2DProjLod(u_vertexTexture, vec4(a_uv.wz, 0.0, 1.5), 0.0);
    t += textureCubeLod(u_vertexCube, a_uv.zyx - 0.5, 0.0);
    v_vertexTexel = t / 8.0;
    gl_Position = a_position;
}
