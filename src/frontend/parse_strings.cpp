#include "frontend/parse_strings.h"

#include <new>

#include "platform/host_allocator.h"

#include "frontend/grammar_actions.h"
#include "frontend/lexer.h"
#include "frontend/parse_context.h"
#include "preprocessor/preprocessor.h"

namespace esslc {

namespace {

// Tears the preprocessor and the lexer down however the parse ends, an
// exception from a heap container included: the preprocessor's state belongs
// to the thread and the thread's next parse must find it released.
class ParseResources {
 public:
  explicit ParseResources(ParseContext& context) : context_(context) {}
  ~ParseResources() {
    context_.scanner = nullptr;
    if (lexer_) {
      lexer_->~Lexer();
      hostFree(lexer_);
    }
    TearDownPreprocessor();
  }
  ParseResources(const ParseResources&) = delete;
  ParseResources& operator=(const ParseResources&) = delete;

  // The lexer and its buffer come from the host allocator, like every
  // scanner buffer.
  Lexer* makeLexer() {
    void* memory = hostAllocate(sizeof(Lexer));
    if (!memory) return nullptr;
    lexer_ = new (memory) Lexer(context_);
    context_.scanner = lexer_;
    return lexer_;
  }

 private:
  ParseContext& context_;
  Lexer* lexer_ = nullptr;
};

}  // namespace

int parseStrings(int count, const char* const strings[], const int lengths[], ParseContext& context) {
  if (count == 0 || !strings) return 1;
  ParseResources resources(context);
  if (!SetUpPreprocessor()) return 1;
  // "#ifdef GL_OES_standard_derivatives" holds exactly when the compiler
  // supports the extension, whatever its current behaviour.
  for (const auto& extension : context.extensionBehavior) PredefineMacro(extension.first.c_str(), 1);

  Lexer* lexer = resources.makeLexer();
  if (!lexer) return 1;
  lexer->beginInput();
  StartStrings(count, strings, lengths, &context);

  int parseResult = parse(context);
  if (parseResult == 0 && context.invariantAll) declareInvariantBuiltIns(context);
  return parseResult == 0 && context.errorCount == 0 ? 0 : 1;
}

}  // namespace esslc
