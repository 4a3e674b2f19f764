#include "frontend/parse_strings.h"

#include <new>

#include "platform/host_allocator.h"

#include "frontend/grammar_actions.h"
#include "frontend/lexer.h"
#include "frontend/parse_context.h"
#include "preprocessor/preprocessor.h"

namespace esslc {

int parseStrings(int count, const char* const strings[], const int lengths[], ParseContext& context) {
  if (count == 0 || !strings) return 1;
  if (!SetUpPreprocessor()) {
    TearDownPreprocessor();
    return 1;
  }
  // "#ifdef GL_OES_standard_derivatives" holds exactly when the compiler
  // supports the extension, whatever its current behaviour.
  for (const auto& extension : context.extensionBehavior) PredefineMacro(extension.first.c_str(), 1);

  // The lexer and its buffer come from the host allocator, like every
  // scanner buffer.
  void* lexerMemory = hostAllocate(sizeof(Lexer));
  if (!lexerMemory) {
    TearDownPreprocessor();
    return 1;
  }
  Lexer* lexer = new (lexerMemory) Lexer(context);
  context.scanner = lexer;
  lexer->beginInput();
  StartStrings(count, strings, lengths, &context);

  int parseResult = parse(context);

  context.scanner = nullptr;
  lexer->~Lexer();
  hostFree(lexerMemory);
  TearDownPreprocessor();
  return parseResult == 0 && context.errorCount == 0 ? 0 : 1;
}

}  // namespace esslc
