// The GL entry points the driver tests use, loaded through eglGetProcAddress
// so that one table serves both the OpenGL ES 2.0 and the desktop context
// (the dispatch stubs follow whichever context is current).
#pragma once

// Must stand before the include: with 0 the header declares the function pointer types but no
// prototypes. A bare glClear(...) then fails to compile instead of binding to a linked GL library,
// which keeps the calls going through the GlApi table.
#define GL_GLES_PROTOTYPES 0
#include <GLES2/gl2.h>

#include <string>

// Desktop enums that the ES 2.0 header does not have.
constexpr GLenum kGlPointSprite = 0x8861;          // GL_POINT_SPRITE
// Lets the vertex shader's gl_PointSize set the size of points. The compatibility and core
// profiles share this value, so the scene code enables it in both.
constexpr GLenum kGlProgramPointSize = 0x8642;     // GL_VERTEX_PROGRAM_POINT_SIZE
constexpr GLenum kGlShadingLanguageVersion = 0x8B8C;
// Makes linear filtering blend across the edges between cube faces. The scene code enables it in
// the desktop contexts so that their lookups near an edge match the ES context.
constexpr GLenum kGlTextureCubeMapSeamless = 0x884F;  // GL_TEXTURE_CUBE_MAP_SEAMLESS

// Core-profile entry points that the ES 2.0 header does not declare.
using GlGenVertexArrays = void(GL_APIENTRYP)(GLsizei, GLuint*);
using GlBindVertexArray = void(GL_APIENTRYP)(GLuint);
using GlDeleteVertexArrays = void(GL_APIENTRYP)(GLsizei, const GLuint*);
using GlBindFragDataLocation = void(GL_APIENTRYP)(GLuint, GLuint, const GLchar*);

// The single list of entry points, as pairs of pointer type and name. It is expanded twice, once
// into the members of GlApi and once into the lookups of loadGlApi, so a new line here adds both.
// The name is also turned into the string passed to eglGetProcAddress, so it must be the exact GL
// name. Every line but the last needs its trailing backslash, and the type must match the real
// signature, since the loader casts without checking.
#define ESSLC_DRIVER_GL_FUNCTIONS(X)                                  \
  X(PFNGLCREATESHADERPROC, glCreateShader)                            \
  X(PFNGLSHADERSOURCEPROC, glShaderSource)                            \
  X(PFNGLCOMPILESHADERPROC, glCompileShader)                          \
  X(PFNGLGETSHADERIVPROC, glGetShaderiv)                              \
  X(PFNGLGETSHADERINFOLOGPROC, glGetShaderInfoLog)                    \
  X(PFNGLDELETESHADERPROC, glDeleteShader)                            \
  X(PFNGLCREATEPROGRAMPROC, glCreateProgram)                          \
  X(PFNGLATTACHSHADERPROC, glAttachShader)                            \
  X(PFNGLBINDATTRIBLOCATIONPROC, glBindAttribLocation)                \
  X(PFNGLLINKPROGRAMPROC, glLinkProgram)                              \
  X(PFNGLGETPROGRAMIVPROC, glGetProgramiv)                            \
  X(PFNGLGETPROGRAMINFOLOGPROC, glGetProgramInfoLog)                  \
  X(PFNGLDELETEPROGRAMPROC, glDeleteProgram)                          \
  X(PFNGLUSEPROGRAMPROC, glUseProgram)                                \
  X(PFNGLGETACTIVEUNIFORMPROC, glGetActiveUniform)                    \
  X(PFNGLGETUNIFORMLOCATIONPROC, glGetUniformLocation)                \
  X(PFNGLUNIFORM1FVPROC, glUniform1fv)                                \
  X(PFNGLUNIFORM2FVPROC, glUniform2fv)                                \
  X(PFNGLUNIFORM3FVPROC, glUniform3fv)                                \
  X(PFNGLUNIFORM4FVPROC, glUniform4fv)                                \
  X(PFNGLUNIFORM1IVPROC, glUniform1iv)                                \
  X(PFNGLUNIFORM2IVPROC, glUniform2iv)                                \
  X(PFNGLUNIFORM3IVPROC, glUniform3iv)                                \
  X(PFNGLUNIFORM4IVPROC, glUniform4iv)                                \
  X(PFNGLUNIFORMMATRIX2FVPROC, glUniformMatrix2fv)                    \
  X(PFNGLUNIFORMMATRIX3FVPROC, glUniformMatrix3fv)                    \
  X(PFNGLUNIFORMMATRIX4FVPROC, glUniformMatrix4fv)                    \
  X(PFNGLGETACTIVEATTRIBPROC, glGetActiveAttrib)                      \
  X(PFNGLGETATTRIBLOCATIONPROC, glGetAttribLocation)                  \
  X(PFNGLVERTEXATTRIBPOINTERPROC, glVertexAttribPointer)              \
  X(PFNGLENABLEVERTEXATTRIBARRAYPROC, glEnableVertexAttribArray)      \
  X(PFNGLDISABLEVERTEXATTRIBARRAYPROC, glDisableVertexAttribArray)    \
  X(PFNGLDRAWARRAYSPROC, glDrawArrays)                                \
  X(PFNGLVIEWPORTPROC, glViewport)                                    \
  X(PFNGLCLEARCOLORPROC, glClearColor)                                \
  X(PFNGLCLEARPROC, glClear)                                          \
  X(PFNGLREADPIXELSPROC, glReadPixels)                                \
  X(PFNGLPIXELSTOREIPROC, glPixelStorei)                              \
  X(PFNGLGENTEXTURESPROC, glGenTextures)                              \
  X(PFNGLBINDTEXTUREPROC, glBindTexture)                              \
  X(PFNGLTEXIMAGE2DPROC, glTexImage2D)                                \
  X(PFNGLTEXPARAMETERIPROC, glTexParameteri)                          \
  X(PFNGLACTIVETEXTUREPROC, glActiveTexture)                          \
  X(PFNGLDELETETEXTURESPROC, glDeleteTextures)                        \
  X(PFNGLGENFRAMEBUFFERSPROC, glGenFramebuffers)                      \
  X(PFNGLBINDFRAMEBUFFERPROC, glBindFramebuffer)                      \
  X(PFNGLFRAMEBUFFERTEXTURE2DPROC, glFramebufferTexture2D)            \
  X(PFNGLCHECKFRAMEBUFFERSTATUSPROC, glCheckFramebufferStatus)        \
  X(PFNGLDELETEFRAMEBUFFERSPROC, glDeleteFramebuffers)                \
  X(PFNGLENABLEPROC, glEnable)                                        \
  X(PFNGLDISABLEPROC, glDisable)                                      \
  X(PFNGLGETERRORPROC, glGetError)                                    \
  X(PFNGLGETSTRINGPROC, glGetString)                                  \
  X(PFNGLFINISHPROC, glFinish)                                        \
  X(PFNGLGENBUFFERSPROC, glGenBuffers)                                \
  X(PFNGLBINDBUFFERPROC, glBindBuffer)                                \
  X(PFNGLBUFFERDATAPROC, glBufferData)                                \
  X(PFNGLDELETEBUFFERSPROC, glDeleteBuffers)                          \
  X(GlGenVertexArrays, glGenVertexArrays)                             \
  X(GlBindVertexArray, glBindVertexArray)                             \
  X(GlDeleteVertexArrays, glDeleteVertexArrays)                       \
  X(GlBindFragDataLocation, glBindFragDataLocation)

// The dispatch table handed to the GL helpers. Members start null and are filled in list order, so
// when loadGlApi returns a name, the entries before it are set, that entry is null and those after
// it are untouched. A non-null pointer does not prove that the current context supports the
// function: eglGetProcAddress may return one regardless. That is why the vertex array and fragment
// output calls are made only for core contexts.
struct GlApi {
// Turns a pair such as (PFNGLCLEARPROC, glClear) into the member "PFNGLCLEARPROC glClear =
// nullptr;", so a call reads gl.glClear(...).
#define ESSLC_DRIVER_GL_MEMBER(type, name) type name = nullptr;
  // The helper macro is needed for this one expansion only; undefining it afterwards keeps it out
  // of files that include the header.
  ESSLC_DRIVER_GL_FUNCTIONS(ESSLC_DRIVER_GL_MEMBER)
#undef ESSLC_DRIVER_GL_MEMBER
};

// Fills api from eglGetProcAddress; returns the name of the first missing
// entry point, or "" when all were found.
std::string loadGlApi(GlApi* api);
