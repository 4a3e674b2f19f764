// "#pragma optimize(on|off)" and "#pragma debug(on|off)" set the flags that
// every later function definition copies; "#pragma STDGL invariant(all)"
// makes a vertex shader's outputs invariant; any other pragma is ignored.
#include <cstring>

#include "frontend/parse_context.h"

namespace esslc {

namespace {

// The texts one switch pragma reports with.
struct SwitchPragmaTexts {
  const char* name;
  const char* badSyntax;
  const char* missingOpen;
  const char* missingSwitch;
  const char* missingClose;
};

constexpr SwitchPragmaTexts kOptimizePragma = {
    "optimize",
    "optimize pragma syntax is incorrect",
    "\"(\" expected after 'optimize' keyword",
    "\"on\" or \"off\" expected after '(' for 'optimize' pragma",
    "\")\" expected to end 'optimize' pragma",
};

constexpr SwitchPragmaTexts kDebugPragma = {
    "debug",
    "debug pragma syntax is incorrect",
    "\"(\" expected after 'debug' keyword",
    "\"on\" or \"off\" expected after '(' for 'debug' pragma",
    "\")\" expected to end 'debug' pragma",
};

// The whole pragma is exactly: name ( on|off ).
constexpr int kSwitchPragmaTokenCount = 4;

bool same(const char* text, const char* expected) { return text && std::strcmp(text, expected) == 0; }

void handleSwitchPragma(ParseContext& context, const SwitchPragmaTexts& pragma, const char* const* texts, int count,
                        bool& flag) {
  if (count != kSwitchPragmaTokenCount) {
    context.preprocessorError(pragma.badSyntax);
    return;
  }
  if (!same(texts[1], "(")) {
    context.preprocessorError(pragma.missingOpen);
    return;
  }
  if (same(texts[2], "on")) {
    flag = true;
  } else if (same(texts[2], "off")) {
    flag = false;
  } else {
    context.preprocessorError(pragma.missingSwitch);
    return;
  }
  // The flag stays set even when the closing parenthesis is missing.
  if (!same(texts[3], ")")) context.preprocessorError(pragma.missingClose);
}

bool isInvariantAllPragma(const char* const* texts, int count) {
  static constexpr const char* kTokens[] = {"STDGL", "invariant", "(", "all", ")"};
  constexpr int kTokenCount = sizeof kTokens / sizeof kTokens[0];
  if (count != kTokenCount) return false;
  for (int i = 0; i < kTokenCount; ++i) {
    if (!same(texts[i], kTokens[i])) return false;
  }
  return true;
}

}  // namespace

void ParseContext::handlePragma(const char* const* texts, int count) {
  if (!texts || count < 1) return;
  if (same(texts[0], kOptimizePragma.name)) {
    handleSwitchPragma(*this, kOptimizePragma, texts, count, optimize);
  } else if (same(texts[0], kDebugPragma.name)) {
    handleSwitchPragma(*this, kDebugPragma, texts, count, debug);
  } else if (isInvariantAllPragma(texts, count) && shaderKind == GL_VERTEX_SHADER) {
    // A fragment shader has no outputs that can be invariant: its varyings
    // are inputs, which the pragma leaves as they are.
    invariantAll = true;
  }
}

}  // namespace esslc
