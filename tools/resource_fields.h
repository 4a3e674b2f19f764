// The fields of BuiltInResources by name, for the command line and the golden
// tests: "--resource maxDrawBuffers=4" or "resource: maxDrawBuffers=4".
// Uses only the public header.
#pragma once

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "esslc.h"

namespace esslc_host {

struct ResourceField {
  const char* name;
  int BuiltInResources::*field;
};

inline const ResourceField* resourceFields(std::size_t* count) {
  static const ResourceField fields[] = {
      {"maxVertexAttribs", &BuiltInResources::maxVertexAttribs},
      {"maxVertexUniformVectors", &BuiltInResources::maxVertexUniformVectors},
      {"maxVaryingVectors", &BuiltInResources::maxVaryingVectors},
      {"maxVertexTextureImageUnits", &BuiltInResources::maxVertexTextureImageUnits},
      {"maxCombinedTextureImageUnits", &BuiltInResources::maxCombinedTextureImageUnits},
      {"maxTextureImageUnits", &BuiltInResources::maxTextureImageUnits},
      {"maxFragmentUniformVectors", &BuiltInResources::maxFragmentUniformVectors},
      {"maxDrawBuffers", &BuiltInResources::maxDrawBuffers},
      {"standardDerivatives", &BuiltInResources::standardDerivatives},
  };
  *count = sizeof fields / sizeof fields[0];
  return fields;
}

// A whole decimal 32-bit integer, optionally signed.
inline bool parseInt(const std::string& text, int* value) {
  if (text.empty()) return false;
  errno = 0;
  char* end = nullptr;
  const long parsed = std::strtol(text.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || parsed < INT_MIN || parsed > INT_MAX) return false;
  *value = static_cast<int>(parsed);
  return true;
}

// Applies "NAME=VALUE"; false when the name is no field or the value no int.
inline bool setResource(BuiltInResources& resources, const std::string& assignment) {
  const std::size_t equals = assignment.find('=');
  if (equals == std::string::npos) return false;
  const std::string name = assignment.substr(0, equals);
  int value = 0;
  if (!parseInt(assignment.substr(equals + 1), &value)) return false;
  std::size_t count = 0;
  const ResourceField* fields = resourceFields(&count);
  for (std::size_t i = 0; i < count; ++i) {
    if (name == fields[i].name) {
      resources.*(fields[i].field) = value;
      return true;
    }
  }
  return false;
}

}  // namespace esslc_host
