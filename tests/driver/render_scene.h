// Draws one program over the whole viewport into a small framebuffer object
// and reads the pixels back. The scene is the same in both contexts: the grid
// of grid_attributes.h, every uniform set from its name, and two textures.
#pragma once

#include <string>
#include <vector>

#include "driver_contexts.h"

constexpr int kPictureSize = 32;  // width and height in pixels

enum class Primitive { Triangles, Points };

struct Picture {
  std::vector<unsigned char> rgba;  // kPictureSize rows of RGBA8, bottom row first
};

struct RenderResult {
  bool rendered = false;
  std::string log;  // driver logs, uniform values and GL errors
  Picture picture;
};

// Builds the program in the current context and draws it.
RenderResult renderScene(const GlApi& gl, DriverApi api, const std::string& vertexSource,
                         const std::string& fragmentSource, Primitive primitive);
