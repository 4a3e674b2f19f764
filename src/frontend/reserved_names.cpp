// Names a shader may not declare: those of the built-ins ("gl_") and, under
// the WebGL rules, those the WebGL implementation keeps for itself.
#include <cstring>

#include "frontend/parse_context.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

bool startsWith(const PoolString& text, const char* prefix) {
  std::size_t length = std::strlen(prefix);
  return text.size() >= length && text.compare(0, length, prefix) == 0;
}

constexpr const char* kBuiltInPrefix = "gl_";
constexpr const char* kWebGlPrefixes[] = {"webgl_", "_webgl_"};

}  // namespace

bool ParseContext::checkReservedName(SourceLocation line, const PoolString& identifier) {
  // The built-ins themselves are being declared.
  if (symbolTable.levelCount() <= 1) return false;

  if (startsWith(identifier, kBuiltInPrefix)) {
    error(line, "reserved built-in name", kBuiltInPrefix, "");
    return true;
  }
  if (spec == SPEC_WEBGL) {
    for (const char* prefix : kWebGlPrefixes) {
      if (!startsWith(identifier, prefix)) continue;
      error(line, "reserved built-in name", prefix, "");
      return true;
    }
  }
  // Only a warning: such names still compile.
  if (identifier.find("__") != PoolString::npos) {
    plainWarning(line, "Two consecutive underscores are reserved for future use.");
  }
  return false;
}

}  // namespace esslc
