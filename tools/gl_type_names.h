// GL type enums of active attributes and uniforms by their GL names, for the
// command line and the golden tests. Uses only the public header.
#pragma once

#include <cstdio>
#include <string>

namespace esslc_host {

struct GlTypeName {
  int value;
  const char* name;
};

inline const GlTypeName* glTypeNames(std::size_t* count) {
  static const GlTypeName names[] = {
      {0x1404, "GL_INT"},           {0x1406, "GL_FLOAT"},         {0x8B50, "GL_FLOAT_VEC2"},
      {0x8B51, "GL_FLOAT_VEC3"},    {0x8B52, "GL_FLOAT_VEC4"},    {0x8B53, "GL_INT_VEC2"},
      {0x8B54, "GL_INT_VEC3"},      {0x8B55, "GL_INT_VEC4"},      {0x8B56, "GL_BOOL"},
      {0x8B57, "GL_BOOL_VEC2"},     {0x8B58, "GL_BOOL_VEC3"},     {0x8B59, "GL_BOOL_VEC4"},
      {0x8B5A, "GL_FLOAT_MAT2"},    {0x8B5B, "GL_FLOAT_MAT3"},    {0x8B5C, "GL_FLOAT_MAT4"},
      {0x8B5E, "GL_SAMPLER_2D"},    {0x8B60, "GL_SAMPLER_CUBE"},
  };
  *count = sizeof names / sizeof names[0];
  return names;
}

// The GL name, or the value in hexadecimal for an enum without one (0 is
// "GL_NONE").
inline std::string glTypeName(int value) {
  if (value == 0) return "GL_NONE";
  std::size_t count = 0;
  const GlTypeName* names = glTypeNames(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (names[i].value == value) return names[i].name;
  }
  char text[16];
  std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(value));
  return text;
}

}  // namespace esslc_host
