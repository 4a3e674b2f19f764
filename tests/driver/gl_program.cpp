/*
 * Turns two source strings into a linked program and gathers the logs of each stage. Both shaders
 * are compiled even if the first fails, so the log shows both outcomes, but linking is tried only
 * when both compiled. The caller gets a non-zero program only together with linked, and then has
 * to delete it.
 */
#include "gl_program.h"

#include <vector>

namespace {

std::string shaderLog(const GlApi& gl, GLuint shader) {
  GLint length = 0;
  gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return "";
  // The spare zeroed byte keeps the text terminated when it is read back as a C string.
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  gl.glGetShaderInfoLog(shader, length, nullptr, text.data());
  return text.data();
}

std::string programLog(const GlApi& gl, GLuint program) {
  GLint length = 0;
  gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
  if (length <= 0) return "";
  std::vector<char> text(static_cast<std::size_t>(length) + 1, '\0');
  gl.glGetProgramInfoLog(program, length, nullptr, text.data());
  return text.data();
}

}  // namespace

// A failed compile still returns the shader object, so the caller deletes it whether or not
// compiled is set.
ShaderBuild compileGlShader(const GlApi& gl, GLenum kind, const std::string& source) {
  ShaderBuild build;
  build.shader = gl.glCreateShader(kind);
  if (build.shader == 0) {
    build.log = "glCreateShader failed";
    return build;
  }
  const GLchar* text = source.c_str();
  const GLint length = static_cast<GLint>(source.size());
  gl.glShaderSource(build.shader, 1, &text, &length);
  gl.glCompileShader(build.shader);
  GLint status = GL_FALSE;
  gl.glGetShaderiv(build.shader, GL_COMPILE_STATUS, &status);
  build.compiled = status == GL_TRUE;
  build.log = shaderLog(gl, build.shader);
  return build;
}

ProgramBuild buildGlProgram(const GlApi& gl, const std::string& vertexSource, const std::string& fragmentSource,
                            bool bindFragmentOutputs) {
  ProgramBuild build;
  const ShaderBuild vertex = compileGlShader(gl, GL_VERTEX_SHADER, vertexSource);
  const ShaderBuild fragment = compileGlShader(gl, GL_FRAGMENT_SHADER, fragmentSource);
  build.log = "[vertex compile] " + vertex.log + "\n[fragment compile] " + fragment.log + "\n";
  if (vertex.compiled && fragment.compiled) {
    build.program = gl.glCreateProgram();
    gl.glAttachShader(build.program, vertex.shader);
    gl.glAttachShader(build.program, fragment.shader);
    // Location bindings take effect at the next link, so they have to come before glLinkProgram.
    gl.glBindAttribLocation(build.program, 0, kPositionAttribute);
    if (bindFragmentOutputs) {
      // Both names can be bound unconditionally, because naming an output the shader lacks is not
      // an error.
      gl.glBindFragDataLocation(build.program, 0, kCoreFragColorOutput);
      gl.glBindFragDataLocation(build.program, 0, kCoreFragDataOutput);
    }
    gl.glLinkProgram(build.program);
    GLint status = GL_FALSE;
    gl.glGetProgramiv(build.program, GL_LINK_STATUS, &status);
    build.linked = status == GL_TRUE;
    build.log += "[link] " + programLog(gl, build.program) + "\n";
    if (!build.linked) {
      gl.glDeleteProgram(build.program);
      build.program = 0;
    }
  }
  // Shaders still attached to a linked program are only marked here and disappear with the
  // program.
  if (vertex.shader != 0) gl.glDeleteShader(vertex.shader);
  if (fragment.shader != 0) gl.glDeleteShader(fragment.shader);
  return build;
}
