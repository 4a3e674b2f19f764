// for, while and do-while loops with break and continue, nested loops,
// if / else chains, nested blocks and early returns.
precision mediump float;
uniform int u_limit;
varying vec4 v_value;
varying float v_loopSum;
float firstAbove(float threshold) {
    for (int i = 0; i < 10; i++) {
        float candidate = float(i) * 0.1;
        if (candidate > threshold) {
            return candidate;
        }
    }
    return 1.0;
}
void main() {
    int cell = int(floor(gl_FragCoord.x * 0.25)) + u_limit;
    float acc = 0.0;
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; j++) {
            if (j > i) break;
            acc += 0.01 * float(i + j);
        }
    }
    int n = 0;
    while (n < cell) {
        n++;
        if (n > 6) {
            break;
        }
    }
    int m = 0;
    do {
        m += 2;
        if (m == 4) continue;
        acc += 0.02;
    } while (m < 8);
    float branch;
    if (cell < 2) {
        branch = 0.1;
    } else if (cell < 4) {
        branch = 0.3;
    } else {
        if (cell == 5)
            branch = 0.6;
        else
            branch = 0.8;
    }
    {
        float shadow = 0.5;
        branch += shadow * 0.1;
    }
    for (;;) {
        acc += 0.01;
        if (acc > 0.2) break;
    }
    gl_FragColor = vec4(acc, float(n) * 0.1 + v_loopSum, branch, firstAbove(floor(gl_FragCoord.y * 0.25) * 0.12 + 0.01) + v_value.y * 0.01);
}
