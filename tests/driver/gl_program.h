// Compiling and linking shaders in the current context, keeping the driver's
// logs as evidence.
#pragma once

#include <string>

#include "gl_api.h"

struct ShaderBuild {
  bool compiled = false;
  GLuint shader = 0;
  std::string log;
};

struct ProgramBuild {
  bool linked = false;
  GLuint program = 0;
  std::string log;  // both compile logs and the link log, labelled
};

// The attribute the grid positions feed; bound to location 0 because a
// compatibility context draws nothing without an array at location 0.
constexpr const char* kPositionAttribute = "a_position";

ShaderBuild compileGlShader(const GlApi& gl, GLenum kind, const std::string& source);
// The fragment outputs of esslc's core translations, by their documented names.
constexpr const char* kCoreFragColorOutput = "esslc_FragColor";
constexpr const char* kCoreFragDataOutput = "esslc_FragData";

// Compiles both shaders and links them; the shaders are deleted either way.
// bindFragmentOutputs (core contexts only): binds the core outputs to colour
// number 0 before the link, as a host does for GLSL 1.50.
ProgramBuild buildGlProgram(const GlApi& gl, const std::string& vertexSource, const std::string& fragmentSource,
                            bool bindFragmentOutputs = false);
