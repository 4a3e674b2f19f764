/*
 * Renders one shader pair into an offscreen texture and reads the pixels back. The program is
 * built first, and a failed link returns at once with just the logs. Otherwise textures and a
 * framebuffer are made, the grid is drawn with generated uniforms and attributes, and the GL error
 * state decides whether the result counts as rendered. Later scenes may run in the same context,
 * so the objects made here are deleted on both the good and the incomplete-framebuffer path.
 */
#include "render_scene.h"

#include <array>

#include "gl_program.h"
#include "grid_attributes.h"
#include "uniform_values.h"

namespace {

constexpr int kComponents = 4;  // RGBA
constexpr int kTexture2DSize = 4;
constexpr int kTextureCubeSize = 2;
constexpr float kClearColor[4] = {0.25f, 0.0f, 0.5f, 1.0f};

// The default minifying filter expects mipmaps; as only level 0 is uploaded, a texture without
// GL_LINEAR here would be incomplete.
void setLinearClamp(const GlApi& gl, GLenum target, GLenum wrap) {
  gl.glTexParameteri(target, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  gl.glTexParameteri(target, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  gl.glTexParameteri(target, GL_TEXTURE_WRAP_S, wrap);
  gl.glTexParameteri(target, GL_TEXTURE_WRAP_T, wrap);
}

std::vector<unsigned char> texturePattern(int size, unsigned seed) {
  std::vector<unsigned char> texels;
  // Stepping by 53 modulo 256 spreads neighbouring bytes apart: seed 5 starts 5, 58, 111, 164,
  // 217, 14.
  for (int i = 0; i < size * size * kComponents; ++i)
    texels.push_back(static_cast<unsigned char>((seed + static_cast<unsigned>(i) * 53u) % 256u));
  return texels;
}

// A 2D pattern on one unit and a cube map with a different colour per face
// on the other; linear filtering keeps the lookups continuous.
std::array<GLuint, 2> makeTextures(const GlApi& gl) {
  std::array<GLuint, 2> names = {0, 0};
  gl.glGenTextures(2, names.data());
  gl.glActiveTexture(GL_TEXTURE0 + kTextureCubeUnit);
  gl.glBindTexture(GL_TEXTURE_CUBE_MAP, names[1]);
  for (unsigned face = 0; face < 6; ++face) {
    const std::vector<unsigned char> texels = texturePattern(kTextureCubeSize, 17u + face * 41u);
    // The six face targets have consecutive enum values, so adding the face index to the first one
    // reaches each of them.
    gl.glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, GL_RGBA, kTextureCubeSize, kTextureCubeSize, 0,
                    GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
  }
  setLinearClamp(gl, GL_TEXTURE_CUBE_MAP, GL_CLAMP_TO_EDGE);
  gl.glActiveTexture(GL_TEXTURE0 + kTexture2DUnit);
  gl.glBindTexture(GL_TEXTURE_2D, names[0]);
  const std::vector<unsigned char> texels = texturePattern(kTexture2DSize, 5u);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kTexture2DSize, kTexture2DSize, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                  texels.data());
  setLinearClamp(gl, GL_TEXTURE_2D, GL_REPEAT);
  return names;
}

// Both names stay 0 until makeTarget creates them. The caller deletes them even when makeTarget
// returns false.
struct Target {
  GLuint framebuffer = 0;
  GLuint texture = 0;
};

bool makeTarget(const GlApi& gl, Target* target, std::string* log) {
  gl.glGenTextures(1, &target->texture);
  gl.glBindTexture(GL_TEXTURE_2D, target->texture);
  gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, kPictureSize, kPictureSize, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  setLinearClamp(gl, GL_TEXTURE_2D, GL_CLAMP_TO_EDGE);
  gl.glGenFramebuffers(1, &target->framebuffer);
  gl.glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer);
  gl.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target->texture, 0);
  if (gl.glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
    *log += "framebuffer incomplete\n";
    return false;
  }
  return true;
}

void enablePointSprites(const GlApi& gl, DriverApi api, bool enable) {
  // ES 2.0 always rasterises points as sprites with the shader's size; a
  // compatibility context does so only with these two switched on, a core
  // context (always sprites) with the second.
  if (api == DriverApi::Es2) return;
  if (enable) {
    if (api == DriverApi::Desktop) gl.glEnable(kGlPointSprite);
    gl.glEnable(kGlProgramPointSize);
  } else {
    if (api == DriverApi::Desktop) gl.glDisable(kGlPointSprite);
    gl.glDisable(kGlProgramPointSize);
  }
}

// Mesa's "ES 2.0" context is an ES 3 context, whose cube maps filter across
// face edges; a compatibility context does that only when asked.
void matchCubeMapFiltering(const GlApi& gl, DriverApi api) {
  // Nothing here turns this off again, so it stays on for later scenes in the same context.
  if (api != DriverApi::Es2) gl.glEnable(kGlTextureCubeMapSeamless);
}

void draw(const GlApi& gl, DriverApi api, GLuint program, Primitive primitive, RenderResult* result) {
  const std::vector<GridPoint> points = primitive == Primitive::Points ? pointPoints() : trianglePoints();
  // A core context draws only with a vertex array object bound.
  GLuint vertexArray = 0;
  // In other contexts vertexArray stays 0, a name GL does not generate, and the cleanup at the end
  // is skipped.
  if (api == DriverApi::Core) {
    gl.glGenVertexArrays(1, &vertexArray);
    gl.glBindVertexArray(vertexArray);
  }
  gl.glUseProgram(program);
  // The glUniform calls act on the program in use, so glUseProgram has to come first.
  result->log += setUniforms(gl, program);
  const AttributeArrays attributes = bindAttributes(gl, program, points, &result->log);
  enablePointSprites(gl, api, primitive == Primitive::Points);
  matchCubeMapFiltering(gl, api);
  gl.glViewport(0, 0, kPictureSize, kPictureSize);
  gl.glClearColor(kClearColor[0], kClearColor[1], kClearColor[2], kClearColor[3]);
  gl.glClear(GL_COLOR_BUFFER_BIT);
  gl.glDrawArrays(primitive == Primitive::Points ? GL_POINTS : GL_TRIANGLES, 0, static_cast<GLsizei>(points.size()));
  // glReadPixels writes straight into this storage, so it must have its full size beforehand.
  result->picture.rgba.assign(static_cast<std::size_t>(kPictureSize * kPictureSize * kComponents), 0);
  gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
  gl.glReadPixels(0, 0, kPictureSize, kPictureSize, GL_RGBA, GL_UNSIGNED_BYTE, result->picture.rgba.data());
  // Puts the point state back to off, so that it does not carry over into a later scene.
  enablePointSprites(gl, api, false);
  // Has to happen before the vertex array object is unbound below, since a core context rejects
  // the disabling calls without one.
  releaseAttributes(gl, attributes);
  gl.glUseProgram(0);
  if (vertexArray != 0) {
    gl.glBindVertexArray(0);
    gl.glDeleteVertexArrays(1, &vertexArray);
  }
}

}  // namespace

RenderResult renderScene(const GlApi& gl, DriverApi api, const std::string& vertexSource,
                         const std::string& fragmentSource, Primitive primitive) {
  RenderResult result;
  // Each call returns and clears one recorded error. Draining them keeps errors from earlier work
  // from being blamed on this scene.
  while (gl.glGetError() != GL_NO_ERROR) {
  }
  // Only a core translation writes to named outputs that need binding to colour number 0.
  const ProgramBuild build = buildGlProgram(gl, vertexSource, fragmentSource, api == DriverApi::Core);
  result.log = build.log;
  if (!build.linked) return result;
  const std::array<GLuint, 2> textures = makeTextures(gl);
  Target target;
  if (makeTarget(gl, &target, &result.log)) {
    draw(gl, api, build.program, primitive, &result);
    // Covers everything since the drain above, so an error from building or from texture set-up
    // also clears rendered. The picture may already be filled by then; rendered tells whether to
    // use it.
    const GLenum error = gl.glGetError();
    result.rendered = error == GL_NO_ERROR;
    if (!result.rendered) result.log += "GL error " + std::to_string(error) + " while drawing\n";
  }
  // Reached after an incomplete framebuffer too, because makeTarget has created its objects by the
  // time it fails.
  gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
  gl.glDeleteFramebuffers(1, &target.framebuffer);
  gl.glDeleteTextures(1, &target.texture);
  gl.glDeleteTextures(2, textures.data());
  gl.glDeleteProgram(build.program);
  // Waits until the commands issued so far, the deletions included, have completed.
  gl.glFinish();
  return result;
}
