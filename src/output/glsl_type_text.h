// The GLSL spellings of types and names in declarations.
#pragma once

#include <string>
#include <string_view>

#include "output/translation_target.h"
#include "runtime/pool_containers.h"

namespace esslc {

class Type;

// The text of a name kept in the pool.
inline std::string_view nameView(const PoolString& name) { return std::string_view(name.data(), name.size()); }

// "mat3", "ivec2", "float", a structure's name (through desktopName); never
// precision or array.
std::string typeText(const Type& type, GlslDialect dialect = GlslDialect::Compatibility);
// typeText of a type that is no structure, from a table: "vec4", "mat2",
// "float"; null for a structure or an unusual size.
const char* builtInTypeText(const Type& type);
// "[" arraySize "]"; an unsized array by the constant indexes it is used with.
std::string arraySizeText(const Type& type);
// The part of a decorated function name before its "(": "texture2D" from
// "texture2D(s21;vf2;"; the whole name when it has none.
std::string_view functionNameOf(std::string_view name);
// Whether a declaration or parameter spells out its qualifier: locals and
// plain globals have none to write.
bool writesQualifier(const Type& type);

}  // namespace esslc
