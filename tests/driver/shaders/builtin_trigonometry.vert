// Angle and trigonometry functions in both stages; the vertex stage uses the
// vertex shader's default highp precision.
attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 v_value;
varying vec4 v_vertexTrig;
void main() {
    v_value = a_value;
    v_vertexTrig = vec4(sin(a_value.x * 3.0), cos(a_value.y * 2.0), tan(a_value.z * 0.7),
                        atan(a_value.w, a_value.x + 0.1)) * 0.4 + 0.5;
    gl_Position = a_position;
}
