// Names that desktop GLSL keeps for itself but ES leaves free: varyings,
// locals, parameters, functions, a structure and its fields. A name already
// ending in "_es" sits beside the word it would be renamed to.
attribute vec4 a_position;
attribute vec4 a_value;
varying vec4 sample;
varying vec2 smooth;
varying float centroid_es;
struct image2D {
    float patch;
    vec2 layout;
};
float noperspective(float uint, float uint_es) { return uint * 0.5 + uint_es * 0.25; }
image2D buffer(vec4 common) { return image2D(common.x, common.yz); }
void main() {
    float centroid = a_value.x;
    float centroid_value = a_value.y;
    image2D resource = buffer(a_value);
    float subroutine = noperspective(centroid, centroid_value);
    sample = vec4(resource.layout, resource.patch, subroutine);
    smooth = a_value.zw;
    centroid_es = centroid * 0.5;
    gl_Position = a_position;
}
