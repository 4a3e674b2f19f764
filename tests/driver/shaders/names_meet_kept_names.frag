precision mediump float;
struct layout { float a; };
uniform highp float sample_es;
uniform float layout_es;
uniform float filter_es;
uniform float filter_es_es;
varying vec4 v_value;
float filter(float x) { return x * 0.5 + filter_es * 0.25; }
void main() {
    layout l = layout(layout_es);
    float sample = v_value.x * 0.5;
    {
        float sample_es = sample + sample_es * 0.25;
        gl_FragColor = vec4(sample_es, filter(l.a) + filter_es_es * 0.1, v_value.yz);
    }
}
