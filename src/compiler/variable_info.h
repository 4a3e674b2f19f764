// One entry of the active attribute or uniform list that a compile leaves in
// its compiler: the name as GL program introspection reports it, the GL type
// enum of the leaf and its array size. The lists outlive the compile's pool
// scope, so they use the ordinary heap.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace esslc {

// GL type enums of the leaves that can be listed; 0 for anything else.
enum GlTypeEnum : uint32_t {
  GL_NONE_TYPE = 0,
  GL_INT = 0x1404,
  GL_FLOAT = 0x1406,
  GL_FLOAT_VEC2 = 0x8B50,
  GL_FLOAT_VEC3 = 0x8B51,
  GL_FLOAT_VEC4 = 0x8B52,
  GL_INT_VEC2 = 0x8B53,
  GL_INT_VEC3 = 0x8B54,
  GL_INT_VEC4 = 0x8B55,
  GL_BOOL = 0x8B56,
  GL_BOOL_VEC2 = 0x8B57,
  GL_BOOL_VEC3 = 0x8B58,
  GL_BOOL_VEC4 = 0x8B59,
  GL_FLOAT_MAT2 = 0x8B5A,
  GL_FLOAT_MAT3 = 0x8B5B,
  GL_FLOAT_MAT4 = 0x8B5C,
  GL_SAMPLER_2D = 0x8B5E,
  GL_SAMPLER_CUBE = 0x8B60,
};

struct VariableInfo {
  std::string name;
  uint32_t type = GL_NONE_TYPE;
  int32_t size = 1;  // the array size of an array leaf, else 1
};

using VariableInfoList = std::vector<VariableInfo>;

}  // namespace esslc
