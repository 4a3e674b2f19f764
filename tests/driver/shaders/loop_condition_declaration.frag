// A while loop whose condition declares a variable that the body reads.
// The bound sits between the values x takes, so float rounding cannot move it.
precision mediump float;
varying vec4 v_value;
void main() {
    float x = floor(gl_FragCoord.x * 0.25) * 0.1;
    float steps = 0.0;
    while (bool below = x < 0.75) {
        if (below) steps += 0.1;
        x += 0.3;
    }
    gl_FragColor = vec4(x * 0.5, steps, v_value.z, 1.0);
}
