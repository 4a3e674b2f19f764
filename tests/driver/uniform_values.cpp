/*
 * Fills the uniforms of a linked program with repeatable values computed from their names.
 * setUniforms asks the driver for the active uniforms, looks up each type in kShapes, turns the
 * name into a seed and derives one number per cell from that seed and the cell's index. The
 * numbers then go to the driver through setFloats or setInts and into the returned text. The
 * program has to be in use before the call, since the glUniform functions write to the current
 * program while the queries take the program as an argument.
 */
#include "uniform_values.h"

#include <vector>

namespace {

// Start value and multiplier of the 32-bit FNV-1a hash.
constexpr unsigned kFnvOffset = 2166136261u;
constexpr unsigned kFnvPrime = 16777619u;
constexpr unsigned kValueSteps = 1000;
constexpr float kFloatLow = 0.1f;
constexpr float kFloatSpan = 0.8f;
constexpr int kIntRange = 7;    // ints from kIntLowest to kIntLowest + 6
constexpr int kIntLowest = -2;
constexpr GLsizei kMaxNameLength = 256;

struct UniformShape {
  GLenum type;
  int components;  // per element (a matrix counts all its cells)
  char base;       // 'f' float, 'i' int, 'b' bool, 's' sampler 2D, 'c' sampler cube
};

// Bools and samplers are listed with the ints because GL takes their values through the integer
// calls. A type without a row here is reported as not set.
const UniformShape kShapes[] = {
    {GL_FLOAT, 1, 'f'},      {GL_FLOAT_VEC2, 2, 'f'}, {GL_FLOAT_VEC3, 3, 'f'},  {GL_FLOAT_VEC4, 4, 'f'},
    {GL_INT, 1, 'i'},        {GL_INT_VEC2, 2, 'i'},   {GL_INT_VEC3, 3, 'i'},    {GL_INT_VEC4, 4, 'i'},
    {GL_BOOL, 1, 'b'},       {GL_BOOL_VEC2, 2, 'b'},  {GL_BOOL_VEC3, 3, 'b'},   {GL_BOOL_VEC4, 4, 'b'},
    {GL_FLOAT_MAT2, 4, 'f'}, {GL_FLOAT_MAT3, 9, 'f'}, {GL_FLOAT_MAT4, 16, 'f'}, {GL_SAMPLER_2D, 1, 's'},
    {GL_SAMPLER_CUBE, 1, 'c'},
};

const UniformShape* shapeOf(GLenum type) {
  for (const UniformShape& shape : kShapes)
    if (shape.type == type) return &shape;
  return nullptr;
}

// Switches on the type, not the component count, because a vec4 and a mat2 both have four cells
// but need different calls. The count is in array elements, not floats. Transpose stays GL_FALSE,
// the only value OpenGL ES 2.0 accepts.
void setFloats(const GlApi& gl, GLenum type, GLint location, GLsizei count, const float* values) {
  switch (type) {
    case GL_FLOAT: gl.glUniform1fv(location, count, values); break;
    case GL_FLOAT_VEC2: gl.glUniform2fv(location, count, values); break;
    case GL_FLOAT_VEC3: gl.glUniform3fv(location, count, values); break;
    case GL_FLOAT_VEC4: gl.glUniform4fv(location, count, values); break;
    case GL_FLOAT_MAT2: gl.glUniformMatrix2fv(location, count, GL_FALSE, values); break;
    case GL_FLOAT_MAT3: gl.glUniformMatrix3fv(location, count, GL_FALSE, values); break;
    case GL_FLOAT_MAT4: gl.glUniformMatrix4fv(location, count, GL_FALSE, values); break;
    default: break;
  }
}

void setInts(const GlApi& gl, int components, GLint location, GLsizei count, const GLint* values) {
  switch (components) {
    case 1: gl.glUniform1iv(location, count, values); break;
    case 2: gl.glUniform2iv(location, count, values); break;
    case 3: gl.glUniform3iv(location, count, values); break;
    case 4: gl.glUniform4iv(location, count, values); break;
    default: break;
  }
}

// Samplers ignore the seed, so the elements of a sampler array share one unit. Bools alternate
// along the index. For ints, seed 5 gives 5 % 7 - 2 = 3 at index 0 and 8 % 7 - 2 = -1 at index 1.
GLint seededInt(const UniformShape& shape, unsigned seed, unsigned index) {
  if (shape.base == 's') return kTexture2DUnit;
  if (shape.base == 'c') return kTextureCubeUnit;
  if (shape.base == 'b') return static_cast<GLint>((seed + index) % 2);
  // The remainder is unsigned and is cast before the negative offset is added; otherwise a
  // remainder of 0 or 1 would wrap around.
  return static_cast<GLint>((seed + index * 3) % kIntRange) + kIntLowest;
}

}  // namespace

// Drivers may report an array as "a" or "a[0]"; both give the same seed. Only a trailing "[0]" is
// cut, so an index in the middle of a name still counts.
unsigned nameSeed(const std::string& name) {
  std::string base = name;
  if (base.size() > 3 && base.compare(base.size() - 3, 3, "[0]") == 0) base.resize(base.size() - 3);
  unsigned hash = kFnvOffset;
  for (unsigned char c : base) hash = (hash ^ c) * kFnvPrime;
  return hash;
}

// With seed 700 and index 3 the step is (100 + 1137) % 1000 = 237, giving 0.1 + 0.8 * 0.237 =
// 0.2896. Since 379 and 1000 share no factor, neighbouring cells get different steps. The largest
// step, 999, gives 0.8992.
float seededFloat(unsigned seed, unsigned index) {
  const unsigned step = (seed / 7 + index * 379u) % kValueSteps;
  return kFloatLow + kFloatSpan * static_cast<float>(step) / static_cast<float>(kValueSteps);
}

std::string setUniforms(const GlApi& gl, GLuint program) {
  GLint count = 0;
  gl.glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
  std::string description;
  for (GLint i = 0; i < count; ++i) {
    char name[kMaxNameLength] = {};
    GLint size = 0;
    GLenum type = 0;
    gl.glGetActiveUniform(program, static_cast<GLuint>(i), kMaxNameLength, nullptr, &size, &type, name);
    const UniformShape* shape = shapeOf(type);
    const GLint location = gl.glGetUniformLocation(program, name);
    // Built-in uniforms have no location, and a type outside kShapes has no matching call. Both
    // stay in the description, so the evidence shows what was left alone.
    if (shape == nullptr || location < 0 || size <= 0) {
      description += std::string(name) + " (not set)\n";
      continue;
    }
    const unsigned seed = nameSeed(name);
    // An array of two mat3 has 9 * 2 = 18 cells, sent in one call from the location of its first
    // element.
    const std::size_t cells = static_cast<std::size_t>(shape->components) * static_cast<std::size_t>(size);
    description += std::string(name) + " =";
    if (shape->base == 'f') {
      std::vector<float> values(cells);
      for (std::size_t k = 0; k < cells; ++k) {
        values[k] = seededFloat(seed, static_cast<unsigned>(k));
        description += " " + std::to_string(values[k]);
      }
      setFloats(gl, type, location, size, values.data());
    } else {
      std::vector<GLint> values(cells);
      for (std::size_t k = 0; k < cells; ++k) {
        values[k] = seededInt(*shape, seed, static_cast<unsigned>(k));
        description += " " + std::to_string(values[k]);
      }
      setInts(gl, shape->components, location, size, values.data());
    }
    description += "\n";
  }
  return description;
}
