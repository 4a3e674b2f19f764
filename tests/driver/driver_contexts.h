// The three contexts of the driver tests on Mesa's surfaceless EGL platform:
// an OpenGL ES 2.0 context that runs the ESSL source as the reference, a
// desktop OpenGL compatibility context that runs esslc's default translation,
// and an OpenGL 3.3 core-profile context that runs the GLSL 1.50 and 3.30
// translations. None has a window; everything renders into framebuffer
// objects.
#pragma once

#include <string>

#include "gl_api.h"

enum class DriverApi { Es2, Desktop, Core };

class DriverContexts {
 public:
  // Created on first use and kept for the whole test run: making EGL displays
  // over and over only slows the run down.
  static DriverContexts& instance();

  // Empty when all contexts exist; otherwise why they do not (the tests skip).
  const std::string& unavailableReason() const { return unavailable_; }
  // Makes the context current; false (with a reason) when that fails.
  bool makeCurrent(DriverApi api, std::string* reason);
  const GlApi& gl() const { return gl_; }
  // The renderer and version strings of a context, for the evidence.
  std::string describe(DriverApi api);
  void release();

 private:
  DriverContexts();
  bool open(std::string* reason);

  void* display_ = nullptr;
  void* es2Context_ = nullptr;
  void* desktopContext_ = nullptr;
  void* coreContext_ = nullptr;
  GlApi gl_;
  std::string unavailable_;
};
