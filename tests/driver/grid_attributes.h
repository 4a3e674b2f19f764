// The geometry of the driver tests' scene and the attribute arrays it feeds:
// a grid of triangles over the viewport (the right half wound clockwise, so
// that both values of gl_FrontFacing appear) or a grid of points.
#pragma once

#include <string>
#include <vector>

#include "gl_api.h"

struct GridPoint {
  int gx;  // grid coordinates, which seed the attribute values
  int gy;
  float x;  // clip-space position
  float y;
};

std::vector<GridPoint> trianglePoints();
std::vector<GridPoint> pointPoints();

struct AttributeArrays {
  std::vector<GLuint> buffers;  // four floats per vertex each
  std::vector<GLuint> locations;
};

// Fills a buffer and enables an array from it for every active attribute of
// the current program: the grid position for the position attribute, values
// seeded by the attribute's name and the grid point for every other (one
// array per matrix column). Buffers, not client memory, since core profiles
// draw from nothing else; releaseAttributes deletes them after the draw.
AttributeArrays bindAttributes(const GlApi& gl, GLuint program, const std::vector<GridPoint>& points,
                               std::string* log);
void releaseAttributes(const GlApi& gl, const AttributeArrays& attributes);
