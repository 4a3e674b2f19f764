attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 v_value;
varying float v_loopSum;
void main() {
    float sum = 0.0;
    for (int i = 0; i < 8; i++) {
        if (i == 5) break;
        if (i == 2) continue;
        sum += a_value.x * float(i);
    }
    v_loopSum = sum * 0.1;
    v_value = a_value;
    gl_Position = a_position;
}
