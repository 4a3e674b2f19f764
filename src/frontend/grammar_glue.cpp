// The parser's connection to the lexer and its own reports.
#include "esslc.h"
#include "frontend/grammar_actions.h"
#include "frontend/lexer.h"
#include "frontend/parse_context.h"

namespace esslc {

int grammarNextToken(ParseContext& context, SemanticValue& value) {
  value = SemanticValue{};
  // Once diagnostics are cut off nothing more would be reported, and a
  // stopped parse must not go on: end the input.
  if (context.diagnosticsCut || context.parseStopped) return 0;
  int token = context.scanner->nextToken(value.token);
  value.line = value.token.line;
  return token;
}

void reportSyntaxError(ParseContext& context, const char* reason) {
  const char* token = context.reachedEnd ? "unexpected EOF" : context.scanner->lastTokenText();
  context.error(context.currentLocation, reason, token, "");
  context.recover();
}

void checkShaderKind(ParseContext& context, SourceLocation line, const char* token) {
  if (context.shaderKind == GL_VERTEX_SHADER || context.shaderKind == GL_FRAGMENT_SHADER) return;
  context.error(line, " supported in vertex/fragment shaders only ", token, "");
  context.recover();
}

}  // namespace esslc
