// Names a shader may not declare: those of the built-ins ("gl_") and, under
// the WebGL rules, those the WebGL implementation keeps for itself.
#include <string_view>

#include "frontend/parse_context.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

bool startsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

// Each is a whole literal, so data() is also the token text to report.
constexpr std::string_view kBuiltInPrefix = "gl_";
constexpr std::string_view kWebGlPrefixes[] = {"webgl_", "_webgl_"};

}  // namespace

bool ParseContext::checkReservedName(SourceLocation line, const PoolString& identifier) {
  // The built-ins themselves are being declared.
  if (symbolTable.levelCount() <= 1) return false;

  const std::string_view name(identifier);
  if (startsWith(name, kBuiltInPrefix)) {
    error(line, "reserved built-in name", kBuiltInPrefix.data(), "");
    return true;
  }
  if (spec == SPEC_WEBGL) {
    for (std::string_view prefix : kWebGlPrefixes) {
      if (!startsWith(name, prefix)) continue;
      error(line, "reserved built-in name", prefix.data(), "");
      return true;
    }
  }
  // Only a warning: such names still compile.
  if (name.find("__") != std::string_view::npos) {
    plainWarning(line, "Two consecutive underscores are reserved for future use.");
  }
  return false;
}

}  // namespace esslc
