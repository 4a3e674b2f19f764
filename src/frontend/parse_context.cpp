/*
 * Writes the diagnostics of a compile and counts its errors, and also holds the calling thread's
 * current context and the reuse of call records. error and warning format through writeDiagnostic,
 * while plainWarning writes its line directly; all draw on one budget, diagnosticCount. Once
 * diagnosticsCut is set no further line is written, but errors are still counted.
 */
#include "frontend/parse_context.h"

#include <cstdio>
#include <string>

#include "runtime/thread_state.h"
#include "types/symbol_table.h"
#include "types/type.h"

namespace esslc {

namespace {
// The further text of one diagnostic holds at most 511 characters.
constexpr std::size_t kExtraTextCapacity = 512;
}  // namespace

// The symbol table, tree builder and info sink are held by reference and the path as a bare
// pointer, so all of them must outlive the context.
ParseContext::ParseContext(SymbolTable& symbolTableIn, const ExtensionBehavior& extensionBehaviorIn,
                           TreeBuilder& treeBuilderIn, int shaderKindIn, ShaderSpec specIn, int compileOptionsIn,
                           const char* sourcePathIn, InfoSink& infoSinkIn)
    : treeBuilder(treeBuilderIn),
      symbolTable(symbolTableIn),
      extensionBehavior(extensionBehaviorIn),
      infoSink(infoSinkIn),
      shaderKind(shaderKindIn),
      spec(specIn),
      compileOptions(compileOptionsIn),
      sourcePath(sourcePathIn) {}

// Diagnostics one compile writes at most. Macros can replay an erroneous
// statement a million times; without a cap the log would grow to tens of
// megabytes. Real shaders come nowhere near this.
constexpr int32_t kMaxDiagnostics = 1000;

void ParseContext::writeDiagnostic(int kind, SourceLocation line, const char* reason, const char* token,
                                   const char* extraFormat, va_list arguments) {
  if (diagnosticsCut) return;
  // Diagnostics 1 to 1000 are written as given. The 1001st is replaced by the limit message, and
  // the flag set here turns away the rest.
  if (++diagnosticCount > kMaxDiagnostics) {
    // Static because reason still points into this text after the block has ended.
    static const std::string tooMany =
        "too many errors and warnings (limit is " + std::to_string(kMaxDiagnostics) + ")";
    diagnosticsCut = true;
    countError();  // the compile fails even when only warnings were dropped
    kind = EMsgError;
    reason = tooMany.c_str();
    token = "";
    // arguments belong to the replaced diagnostic's format, so nothing is formatted from them.
    extraFormat = nullptr;
  }
  char extra[kExtraTextCapacity];
  extra[0] = '\0';
  if (extraFormat) {
    int written = std::vsnprintf(extra, sizeof extra, extraFormat, arguments);
    // After a failed conversion the buffer's content is not dependable, so the line goes out
    // without further text.
    if (written < 0) extra[0] = '\0';
  }
  InfoText& info = infoSink.info;
  info.appendPrefix(kind);
  info.appendLocation(line);
  info << "'" << (token ? token : "") << "' : " << (reason ? reason : "") << " " << extra << "\n";
}

// The count only grows; it stops at the largest value rather than wrapping.
void ParseContext::countError() {
  if (errorCount < INT32_MAX) ++errorCount;
}

void ParseContext::error(SourceLocation line, const char* reason, const char* token, const char* extraFormat, ...) {
  va_list arguments;
  va_start(arguments, extraFormat);
  writeDiagnostic(EMsgError, line, reason, token, extraFormat, arguments);
  va_end(arguments);
  // Counted even when the line was dropped, so errorCount can exceed the number of error lines in
  // the log.
  countError();
}

void ParseContext::plainWarning(SourceLocation line, const char* text) {
  if (diagnosticsCut) return;
  if (diagnosticCount >= kMaxDiagnostics) {
    error(line, "", "", nullptr);  // over the limit: this writes the one line that says so
    return;
  }
  // message bypasses writeDiagnostic, so the line is charged to the shared budget here.
  ++diagnosticCount;
  infoSink.info.message(EMsgWarning, text, line);
}

void ParseContext::warning(SourceLocation line, const char* reason, const char* token, const char* extraFormat, ...) {
  va_list arguments;
  va_start(arguments, extraFormat);
  writeDiagnostic(EMsgWarning, line, reason, token, extraFormat, arguments);
  va_end(arguments);
}

void ParseContext::reportAssignError(SourceLocation line, const char* op, const Type& leftType, const Type& rightType) {
  // The right type is the source and is named first: assigning an int to a float reads "cannot
  // convert from 'int' to 'float'". The description strings are temporaries that last until error
  // returns, which is long enough because the text is formatted inside that call.
  error(line, "", op, "cannot convert from '%s' to '%s'", rightType.completeDescription().c_str(),
        leftType.completeDescription().c_str());
}

void ParseContext::reportUnaryError(SourceLocation line, const char* op, const Type& operandType) {
  error(line, " wrong operand type", op,
        "no operation '%s' exists that takes an operand of type %s (or there is no acceptable conversion)", op,
        operandType.completeDescription().c_str());
}

void ParseContext::reportBinaryError(SourceLocation line, const char* op, const Type& leftType, const Type& rightType) {
  error(line, " wrong operand types ", op,
        "no operation '%s' exists that takes a left-hand operand of type '%s' and a right operand of type '%s' "
        "(or there is no acceptable conversion)",
        op, leftType.completeDescription().c_str(), rightType.completeDescription().c_str());
}

ParseContext* currentParseContext() {
  void** cell = parseContextCell();
  // A thread without a cell reads as having no context, and setCurrentParseContext then does
  // nothing, so callers must expect null.
  return cell ? static_cast<ParseContext*>(*cell) : nullptr;
}

void setCurrentParseContext(ParseContext* context) {
  void** cell = parseContextCell();
  if (cell) *cell = context;
}

Function* ParseContext::newCallRecord(const PoolString* name, const Type& returnType, Operator op) {
  if (spareCallRecords.empty()) return new Function(name, returnType, op);
  // The record leaves the list while its call is being read, so in f(g(x)) the inner call cannot
  // be given the outer one's record. It comes back through recycleCallRecord, and resetForCall
  // gives it the new name, type and operator before reuse.
  Function* call = spareCallRecords.back();
  spareCallRecords.pop_back();
  call->resetForCall(name, returnType, op);
  return call;
}

}  // namespace esslc
