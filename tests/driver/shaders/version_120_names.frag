// Identifiers that ESSL leaves free but desktop GLSL 1.20 makes keywords,
// in a shader whose translation needs version 1.20 (it reads gl_PointCoord).
precision mediump float;
varying float v_size;
void main() {
    float centroid = gl_PointCoord.x;
    float mat2x3 = gl_PointCoord.y;
    gl_FragColor = vec4(centroid, mat2x3, v_size, 1.0);
}
