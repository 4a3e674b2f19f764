// Own names whose desktop form is the name of an attribute or uniform: a
// local "sample" next to a uniform "sample_es", a function and a structure
// type likewise, and an attribute in the vertex shader.
attribute vec4 a_position;
attribute vec4 centroid_es;
uniform highp float sample_es;
varying vec4 v_value;
void main() {
    float centroid = centroid_es.x * 0.5;
    float sample = sample_es + centroid;
    v_value = vec4(sample, centroid, centroid_es.yz);
    gl_Position = a_position;
}
