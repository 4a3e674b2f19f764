precision mediump float;
varying float v_float;
varying vec2 v_vec2;
varying vec3 v_vec3;
varying vec4 v_vec4;
varying mat2 v_mat2;
varying mat3 v_mat3;
varying mat4 v_mat4;
varying vec2 v_array[2];
void main() {
    vec2 m2 = v_mat2 * v_vec2;
    vec3 m3 = v_mat3 * v_vec3;
    vec4 m4 = v_mat4 * v_vec4;
    gl_FragColor = vec4(v_float * 0.5 + m2.x * 0.25,
                        v_vec3.y * 0.5 + m3.z * 0.1,
                        v_array[0].x * 0.3 + v_array[1].y * 0.3 + m4.w * 0.1,
                        1.0);
}
