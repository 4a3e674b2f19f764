/*
 * Opens one EGL display without a window system and creates three separate contexts on it, then
 * loads a single table of GL entry points that serves them all. The first use of the singleton
 * does this work; the first step that fails stores its reason, and whatever was already created is
 * released again. Callers should look at that reason first, then make a context current before
 * they call through the table. Making a context current also switches the thread's bound EGL API,
 * so the two always change together.
 */
#include "driver_contexts.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>

#include <cstdlib>
#include <string>

namespace {

// Serves the compatibility and the core context alike; EGL has one renderable bit for desktop
// OpenGL, whatever the profile.
constexpr EGLint kDesktopBit = EGL_OPENGL_BIT;
constexpr EGLint kEs2Bit = EGL_OPENGL_ES2_BIT;

EGLDisplay openSurfacelessDisplay(std::string* reason) {
  // This is an extension function, so it is looked up at run time, and a missing one becomes a
  // reason to skip instead of a link error.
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

// Core drawing needs 3.2 at least; 3.3 is the version of the 3.30 dialect.
// Forward compatible, as macOS makes every core context. Mesa still accepts
// what the core versions deprecate (attribute, varying, gl_FragColor,
// texture2D) there, so the tests look for those words themselves
// (compatibilityOnlyNames).
constexpr EGLint kCoreAttributes[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                      EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                      EGL_CONTEXT_OPENGL_FORWARD_COMPATIBLE, EGL_TRUE,
                                      EGL_NONE};

const char* apiName(DriverApi api) {
  switch (api) {
    case DriverApi::Es2: return "OpenGL ES 2.0";
    case DriverApi::Desktop: return "desktop OpenGL";
    case DriverApi::Core: return "OpenGL 3.3 core";
  }
  // Reached only by a value outside the enum; all three enumerators return above.
  return "?";
}

EGLContext createContext(EGLDisplay display, DriverApi which, std::string* reason) {
  // Desktop and Core share the API and the config request. Only the attribute list chosen further
  // down tells them apart.
  const EGLenum api = which == DriverApi::Es2 ? EGL_OPENGL_ES_API : EGL_OPENGL_API;
  const EGLint renderableBit = which == DriverApi::Es2 ? kEs2Bit : kDesktopBit;
  // The surface type has to be named: EGL's default asks for window support, which a surfaceless
  // platform has no use for.
  const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE, renderableBit,
                                     EGL_RED_SIZE,     8,               EGL_GREEN_SIZE,      8,
                                     EGL_BLUE_SIZE,    8,               EGL_ALPHA_SIZE,      8,
                                     EGL_NONE};
  EGLConfig config = nullptr;
  EGLint count = 0;
  // eglChooseConfig can succeed and still match nothing, so the count is checked as well.
  if (!eglChooseConfig(display, configAttributes, &config, 1, &count) || count == 0) {
    *reason = std::string("no EGL config for ") + apiName(which);
    return EGL_NO_CONTEXT;
  }
  // Must come before eglCreateContext, which creates a context for whichever API is bound to the
  // calling thread.
  if (!eglBindAPI(api)) {
    *reason = api == EGL_OPENGL_API ? "eglBindAPI(EGL_OPENGL_API) failed" : "eglBindAPI(EGL_OPENGL_ES_API) failed";
    return EGL_NO_CONTEXT;
  }
  const EGLint es2Attributes[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
  // The desktop context passes null and so takes EGL's defaults, with no version or profile
  // requested.
  const EGLint* attributes = which == DriverApi::Es2 ? es2Attributes : which == DriverApi::Core ? kCoreAttributes : nullptr;
  // No share context is given, so shaders, programs and textures made in one context do not exist
  // in the others.
  EGLContext context = eglCreateContext(display, config, EGL_NO_CONTEXT, attributes);
  if (context == EGL_NO_CONTEXT) *reason = std::string("eglCreateContext failed for ") + apiName(which);
  return context;
}

}  // namespace

DriverContexts& DriverContexts::instance() {
  // Constructed on the first call and only once; a failed attempt is therefore not repeated, and
  // later callers see the same reason.
  static DriverContexts contexts;
  return contexts;
}

DriverContexts::DriverContexts() {
  // A cached shader binary can come back with the status and log of an
  // earlier compile; every compile here must be judged afresh.
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
  // A failure can come after one or two contexts exist. Releasing cleans those up and keeps the
  // reason, since it is no longer empty.
  if (!open(&unavailable_)) release();
}

bool DriverContexts::open(std::string* reason) {
  EGLDisplay display = openSurfacelessDisplay(reason);
  if (display == EGL_NO_DISPLAY) return false;
  // Stored before any context is created, because release returns at once without a display and
  // would leave a partly finished set behind.
  display_ = display;
  es2Context_ = createContext(display, DriverApi::Es2, reason);
  if (es2Context_ == EGL_NO_CONTEXT) return false;
  desktopContext_ = createContext(display, DriverApi::Desktop, reason);
  if (desktopContext_ == EGL_NO_CONTEXT) return false;
  coreContext_ = createContext(display, DriverApi::Core, reason);
  if (coreContext_ == EGL_NO_CONTEXT) return false;
  if (!makeCurrent(DriverApi::Es2, reason)) return false;
  // Returns the name of an entry point it could not find, or an empty string on success. The ES
  // 2.0 context is current at this point and stays so after a successful open.
  const std::string missing = loadGlApi(&gl_);
  if (!missing.empty()) {
    *reason = "GL entry point " + missing + " not found";
    return false;
  }
  return true;
}

bool DriverContexts::makeCurrent(DriverApi api, std::string* reason) {
  EGLContext context = api == DriverApi::Es2 ? es2Context_ : api == DriverApi::Core ? coreContext_ : desktopContext_;
  if (!eglBindAPI(api == DriverApi::Es2 ? EGL_OPENGL_ES_API : EGL_OPENGL_API) ||
      !eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, context)) {
    *reason = std::string("cannot make the ") + apiName(api) + " context current";
    return false;
  }
  return true;
}

// Leaves the described context current. If it cannot be made current, the reason is returned in
// place of the description.
std::string DriverContexts::describe(DriverApi api) {
  std::string reason;
  if (!makeCurrent(api, &reason)) return reason;
  auto text = [this](GLenum name) {
    const GLubyte* value = gl_.glGetString(name);
    // glGetString returns null on an error, and a std::string must not be built from null.
    return value == nullptr ? std::string("?") : std::string(reinterpret_cast<const char*>(value));
  };
  return text(GL_RENDERER) + ", " + text(GL_VERSION) + ", GLSL " + text(kGlShadingLanguageVersion);
}

void DriverContexts::release() {
  // Makes a second call, or a call after no display was opened, do nothing.
  if (display_ == nullptr) return;
  // A context that is still current is only marked for deletion by eglDestroyContext, so it is
  // detached first.
  eglMakeCurrent(display_, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
  if (es2Context_ != nullptr) eglDestroyContext(display_, es2Context_);
  if (desktopContext_ != nullptr) eglDestroyContext(display_, desktopContext_);
  if (coreContext_ != nullptr) eglDestroyContext(display_, coreContext_);
  // No eglTerminate: it unloads the driver, after which LeakSanitizer can
  // no longer name the frames of what the driver keeps for the process, and
  // a suppression by library name cannot match them.
  eglReleaseThread();
  // Cleared handles stop a later release from destroying the contexts twice.
  display_ = es2Context_ = desktopContext_ = coreContext_ = nullptr;
  // An earlier failure keeps its own reason. After a successful open the text is empty, so it is
  // filled here and tests that ask later skip instead of using contexts that are gone.
  if (unavailable_.empty()) unavailable_ = "the contexts were released";
}
