// The names a translation gives to the shader's own names.
//
// Desktop GLSL keeps words for itself that ES leaves free (dmat2, centroid,
// sampler3DRect, ...). Every name the host never binds is written through
// desktopName: a reserved word, and any name that is a reserved word followed
// by copies of kRenameSuffix, gets one copy more. The mapping depends on the
// name alone, so a varying comes out the same in the vertex and the fragment
// translation, and it is one to one, so no two ES names meet: "centroid"
// becomes "centroid_es", "centroid_es" becomes "centroid_es_es", and names of
// any other form stay as written. The suffix never makes a "__", which
// desktop GLSL keeps for the implementation. Attributes, uniforms and the
// fields of structures they hold keep their names, since the host looks them
// up as written.
#pragma once

#include <string>
#include <string_view>

#include "output/translation_target.h"

namespace esslc {

// Whether name is a keyword or reserved word of some desktop GLSL version.
bool isDesktopReservedWord(std::string_view name);

constexpr const char* kRenameSuffix = "_es";

// Whether the translation writes name with kRenameSuffix added. Core
// dialects also rename the names of their own built-in functions
// (core_builtin_names.def).
bool takesRenameSuffix(std::string_view name, GlslDialect dialect);

// name as the translation writes it.
std::string desktopName(std::string_view name, GlslDialect dialect);

// Whether name is a built-in function of ES shaders (es_builtin_function_names.def).
bool isEsBuiltInFunctionName(std::string_view name);

}  // namespace esslc
