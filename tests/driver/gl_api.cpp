/*
 * Looks up each listed entry point by name and stores its pointer, stopping at the first one
 * missing.
 */
#include "gl_api.h"

#include <EGL/egl.h>

std::string loadGlApi(GlApi* api) {
#define ESSLC_DRIVER_GL_LOAD(type, name)                                   \
  api->name = reinterpret_cast<type>(eglGetProcAddress(#name));            \
  if (api->name == nullptr) return #name;
  ESSLC_DRIVER_GL_FUNCTIONS(ESSLC_DRIVER_GL_LOAD)
#undef ESSLC_DRIVER_GL_LOAD
  return "";
}
