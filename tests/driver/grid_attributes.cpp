/*
 * Builds the vertices of the test scene and feeds them to whatever attributes a linked program
 * has. The point lists come first; bindAttributes then computes one array per attribute column,
 * uploads each to its own buffer and enables it. Values depend on the attribute's name and the
 * grid point, not on its location, so two programs that share names get the same data even if
 * their linkers number the attributes differently. The returned handles go to releaseAttributes
 * after the draw.
 */
#include "grid_attributes.h"

#include <array>

#include "gl_program.h"
#include "uniform_values.h"

namespace {

constexpr int kGridCells = 8;      // triangle grid: cells per side
constexpr int kPointsPerSide = 4;  // point grid
constexpr int kComponents = 4;         // every attribute array gives four floats
constexpr int kMaxAttributeName = 256;
constexpr int kAttributeValueSteps = 23;

// Per grid point, so that the shared corners of neighbouring triangles agree.
float attributeValue(unsigned seed, const GridPoint& p, int column, int component) {
  // With seed / 5 equal to 10, point (2, 1), column 0 and component 1, the sum is 10 + 14 + 3 + 11
  // = 38, and 38 % 23 gives step 15.
  const unsigned step = (seed / 5 + static_cast<unsigned>(p.gx * 7 + p.gy * 3 + column * 5 + component * 11)) %
                        kAttributeValueSteps;
  // Maps steps 0 to 22 onto 0.05 to 0.95, so no value reaches 0 or 1; step 15 gives about 0.66.
  return 0.05f + 0.9f * static_cast<float>(step) / static_cast<float>(kAttributeValueSteps - 1);
}

int columnsOf(GLenum type) {
  switch (type) {
    case GL_FLOAT_MAT2: return 2;
    case GL_FLOAT_MAT3: return 3;
    case GL_FLOAT_MAT4: return 4;
    default: return 1;
  }
}

}  // namespace

std::vector<GridPoint> trianglePoints() {
  std::vector<GridPoint> points;
  auto corner = [](int gx, int gy) {
    // Grid coordinates 0, 4 and 8 land on -1, 0 and 1, so the cells fill clip space exactly.
    return GridPoint{gx, gy, -1.0f + 2.0f * gx / kGridCells, -1.0f + 2.0f * gy / kGridCells};
  };
  for (int cy = 0; cy < kGridCells; ++cy) {
    for (int cx = 0; cx < kGridCells; ++cx) {
      std::array<GridPoint, 6> cell = {corner(cx, cy),     corner(cx + 1, cy), corner(cx + 1, cy + 1),
                                       corner(cx, cy),     corner(cx + 1, cy + 1), corner(cx, cy + 1)};
      const bool clockwise = cx >= kGridCells / 2;
      // Swapping the last two corners of each triangle reverses its winding but covers the same
      // area.
      if (clockwise) {
        std::swap(cell[1], cell[2]);
        std::swap(cell[4], cell[5]);
      }
      points.insert(points.end(), cell.begin(), cell.end());
    }
  }
  return points;
}

std::vector<GridPoint> pointPoints() {
  std::vector<GridPoint> points;
  // Points sit at cell centres: -0.75, -0.25, 0.25 and 0.75 along each axis, 16 in all.
  for (int j = 0; j < kPointsPerSide; ++j)
    for (int i = 0; i < kPointsPerSide; ++i)
      points.push_back(GridPoint{i, j, -1.0f + (2.0f * i + 1.0f) / kPointsPerSide,
                                 -1.0f + (2.0f * j + 1.0f) / kPointsPerSide});
  return points;
}

AttributeArrays bindAttributes(const GlApi& gl, GLuint program, const std::vector<GridPoint>& points,
                               std::string* log) {
  AttributeArrays bound;
  std::vector<std::vector<float>> arrays;
  GLint count = 0;
  gl.glGetProgramiv(program, GL_ACTIVE_ATTRIBUTES, &count);
  for (GLint i = 0; i < count; ++i) {
    char name[kMaxAttributeName] = {};
    GLint size = 0;
    GLenum type = 0;
    gl.glGetActiveAttrib(program, static_cast<GLuint>(i), kMaxAttributeName, nullptr, &size, &type, name);
    const GLint location = gl.glGetAttribLocation(program, name);
    if (location < 0) continue;  // gl_Vertex and the like
    const bool position = std::string(name) == kPositionAttribute;
    const unsigned seed = nameSeed(name);
    for (int column = 0; column < columnsOf(type); ++column) {
      std::vector<float> data;
      for (const GridPoint& p : points) {
        for (int c = 0; c < kComponents; ++c) {
          if (position) data.push_back(c == 0 ? p.x : c == 1 ? p.y : c == 2 ? 0.0f : 1.0f);
          else data.push_back(attributeValue(seed, p, column, c));
        }
      }
      arrays.push_back(std::move(data));
      // A matrix attribute takes consecutive locations, one per column. Locations and arrays grow
      // together, so index k means the same array in both, and later in buffers.
      bound.locations.push_back(static_cast<GLuint>(location + column));
    }
    *log += std::string("attribute ") + name + " at location " + std::to_string(location) + "\n";
  }
  bound.buffers.assign(arrays.size(), 0);
  if (!arrays.empty()) gl.glGenBuffers(static_cast<GLsizei>(arrays.size()), bound.buffers.data());
  for (std::size_t k = 0; k < arrays.size(); ++k) {
    gl.glBindBuffer(GL_ARRAY_BUFFER, bound.buffers[k]);
    gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(arrays[k].size() * sizeof(float)), arrays[k].data(),
                    GL_STATIC_DRAW);
    // Records the buffer bound at this moment, so unbinding GL_ARRAY_BUFFER afterwards leaves the
    // arrays intact.
    gl.glVertexAttribPointer(bound.locations[k], kComponents, GL_FLOAT, GL_FALSE, 0, nullptr);
    gl.glEnableVertexAttribArray(bound.locations[k]);
  }
  gl.glBindBuffer(GL_ARRAY_BUFFER, 0);
  return bound;
}

// In a core context, call this while the vertex array object used for binding is still bound;
// disabling an array without one is a GL error.
void releaseAttributes(const GlApi& gl, const AttributeArrays& attributes) {
  for (GLuint location : attributes.locations) gl.glDisableVertexAttribArray(location);
  if (!attributes.buffers.empty())
    gl.glDeleteBuffers(static_cast<GLsizei>(attributes.buffers.size()), attributes.buffers.data());
}
