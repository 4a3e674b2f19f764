#include "driver_contexts.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>

namespace {

constexpr EGLint kDesktopBit = EGL_OPENGL_BIT;
constexpr EGLint kEs2Bit = EGL_OPENGL_ES2_BIT;

EGLDisplay openSurfacelessDisplay(std::string* reason) {
  auto getPlatformDisplay =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (getPlatformDisplay == nullptr) {
    *reason = "EGL has no eglGetPlatformDisplayEXT";
    return EGL_NO_DISPLAY;
  }
  EGLDisplay display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (display == EGL_NO_DISPLAY) {
    *reason = "EGL has no surfaceless Mesa platform";
    return EGL_NO_DISPLAY;
  }
  EGLint major = 0;
  EGLint minor = 0;
  if (!eglInitialize(display, &major, &minor)) {
    *reason = "eglInitialize failed on the surfaceless platform";
    return EGL_NO_DISPLAY;
  }
  return display;
}

EGLContext createContext(EGLDisplay display, EGLenum api, EGLint renderableBit, std::string* reason) {
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderableBit,
                                     EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    *reason = api == EGL_OPENGL_API ? "no EGL config for desktop OpenGL" : "no EGL config for OpenGL ES 2.0";
    return EGL_NO_CONTEXT;
  }
  if (!eglBindAPI(api)) {
    *reason = api == EGL_OPENGL_API ? "eglBindAPI(EGL_OPENGL_API) failed" : "eglBindAPI(EGL_OPENGL_ES_API) failed";
    return EGL_NO_CONTEXT;
  }
  const EGLint es2Attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT,
                                        api == EGL_OPENGL_ES_API ? es2Attributes : nullptr);
  if (context == EGL_NO_CONTEXT) {
    *reason = api == EGL_OPENGL_API ? "eglCreateContext failed for desktop OpenGL"
                                    : "eglCreateContext failed for OpenGL ES 2.0";
  }
  return context;
}

}  // namespace

DriverContexts& DriverContexts::instance() {
  static DriverContexts contexts;
  return contexts;
}

DriverContexts::DriverContexts() {
  // A cached shader binary can come back with the status and log of an
  // earlier compile; every compile here must be judged afresh.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  if (!open(&unavailable_)) release();
}

bool DriverContexts::open(std::string* reason) {
  EGLDisplay display = openSurfacelessDisplay(reason);
  if (display == EGL_NO_DISPLAY) return false;
  display_ = display;
  es2Context_ = createContext(display, EGL_OPENGL_ES_API, kEs2Bit, reason);
  if (es2Context_ == EGL_NO_CONTEXT) return false;
  desktopContext_ = createContext(display, EGL_OPENGL_API, kDesktopBit, reason);
  if (desktopContext_ == EGL_NO_CONTEXT) return false;
  if (!makeCurrent(DriverApi::Es2, reason)) return false;
  const std::string missing = loadGlApi(&gl_);
  if (!missing.empty()) {
    *reason = "GL entry point " + missing + " not found";
    return false;
  }
  return true;
}

bool DriverContexts::makeCurrent(DriverApi api, std::string* reason) {
  EGLContext context = api == DriverApi::Es2 ? es2Context_ : desktopContext_;
  if (!eglBindAPI(api == DriverApi::Es2 ? EGL_OPENGL_ES_API : EGL_OPENGL_API) ||
      !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    *reason = api == DriverApi::Es2 ? "cannot make the OpenGL ES 2.0 context current"
                                    : "cannot make the desktop OpenGL context current";
    return false;
  }
  return true;
}

std::string DriverContexts::describe(DriverApi api) {
  std::string reason;
  if (!makeCurrent(api, &reason)) return reason;
  auto text = [this](GLenum name) {
    const GLubyte* value = gl_.glGetString(name);
    return value == nullptr ? std::string("?") : std::string(reinterpret_cast<const char*>(value));
  };
  return text(GL_RENDERER) + ", " + text(GL_VERSION) + ", GLSL " + text(kGlShadingLanguageVersion);
}

void DriverContexts::release() {
  if (display_ == nullptr) return;
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (es2Context_ != nullptr) eglDestroyContext(display_, es2Context_);
  if (desktopContext_ != nullptr) eglDestroyContext(display_, desktopContext_);
  // No eglTerminate: it unloads the driver, after which LeakSanitizer can
  // no longer name the frames of what the driver keeps for the process, and
  // a suppression by library name cannot match them.
  eglReleaseThread();
  display_ = es2Context_ = desktopContext_ = nullptr;
  if (unavailable_.empty()) unavailable_ = "the contexts were released";
}
