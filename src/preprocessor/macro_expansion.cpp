#include "preprocessor/macro_expansion.h"


#include "preprocessor/atom_table.h"
#include "preprocessor/expansion_limits.h"
#include "preprocessor/macro_definition.h"
#include "preprocessor/macro_table.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"
#include "preprocessor/token_inputs.h"
#include "preprocessor/token_recording.h"

namespace esslc {

namespace {

constexpr const char* kArgumentStreamName = "macro arg";
constexpr int kVersionNumber = 100;

// One expansion being read: the macro's body, with a parameter replaced by a
// replay of its argument.
class MacroInput final : public KeptSource<kMacroSources> {
 public:
  explicit MacroInput(MacroEntry* macro)
      : macro_(macro), body_(macro->body), params_(macro->params), paramCount_(macro->paramCount) {}

  ~MacroInput() override {
    // A redefinition while expanding gave the macro a new body and cleared
    // its flags; the new body's expansion owns the flag then.
    if (started_ && macro_->body == body_) macro_->flags &= ~kMacroBusy;
    for (int i = 0; i < argumentCount_; ++i) DestroyStream(arguments_[i]);
  }

  // One stream for each parameter, empty: a macro has at most
  // kMaxMacroParameters of them.
  void makeArguments() {
    for (; argumentCount_ < paramCount_; ++argumentCount_) {
      arguments_[argumentCount_] = CreateStream(kArgumentStreamName, nullptr);
    }
  }
  TokenRecording*& argument(int index) { return arguments_[index]; }
  int argumentCount() const { return argumentCount_; }

  void start() {
    started_ = true;
    macro_->flags |= kMacroBusy;
    RestartStream(body_);
  }

  int scan(PreTokenValue* value) override {
    int token = NextStreamToken(body_, value);
    if (token == kEndOfInput) {
      PopInput();  // deletes this
      return kRescan;
    }
    if (!CountExpandedToken()) return kEndOfInput;
    if (token != TOKEN_IDENT) return token;
    for (int i = paramCount_ - 1; i >= 0; --i) {
      if (params_[i] == value->atom && i < argumentCount_) {
        ReadFromTokenStream(arguments_[i], kArgumentStreamName, nullptr);
        return kRescan;
      }
    }
    return token;
  }

 private:
  MacroEntry* macro_;
  TokenRecording* body_;
  const int* params_;
  int paramCount_;
  TokenRecording* arguments_[kMaxMacroParameters];
  int argumentCount_ = 0;
  bool started_ = false;
};

void ReportAboutMacro(const char* reason, int atom) { ReportComposedError(reason, GetAtomString(&atable, atom)); }

bool PushBuiltInNumber(int atom) {
  const KeywordAtoms& atoms = cpp->atoms;
  int number;
  if (atom == atoms.lineMacro) {
    number = cpp->services ? static_cast<int>(cpp->services->lineNumber()) : 0;
  } else if (atom == atoms.fileMacro) {
    number = cpp->services ? cpp->services->stringNumber() : 0;
  } else if (atom == atoms.versionMacro) {
    number = kVersionNumber;
  } else {
    return false;
  }
  PreTokenValue numberValue;
  numberValue.intValue = number;
  numberValue.floatValue = 0;
  numberValue.atom = 0;
  WriteDecimal(number, numberValue.text);
  PushBackToken(TOKEN_INT_CONST, &numberValue);
  return true;
}

bool Record(TokenRecording* stream, int token, const PreTokenValue* value) {
  std::size_t before = stream->byteCount;
  AppendStreamToken(stream, token, value);
  return CountRecordedArgumentBytes(stream->byteCount - before);
}

// Reads and drops the tokens up to the ")" that closes the call; `depth`
// counts the parentheses already open inside it. False at the end of input.
bool DropRestOfCall(int depth) {
  PreTokenValue value;
  for (;;) {
    int token = ScanNext(&value);
    if (token < 0) return false;
    if (token == '(') ++depth;
    if (token != ')') continue;
    if (depth == 0) return true;
    --depth;
  }
}

enum class CallEnd { Complete, EndOfInput, NonAscii };

// Collects the arguments after "(" into the macro input's streams. Too few
// and too many arguments are reported; the call then goes on with what was
// collected.
CallEnd CollectArguments(int atom, MacroInput* input, int paramCount) {
  input->makeArguments();
  int index = 0;
  int depth = 0;
  bool currentHasTokens = false;
  PreTokenValue value;
  for (;;) {
    int token = ScanNext(&value);
    if (token < kEndOfInput) {
      PushBackToken(token, &value);
      return CallEnd::NonAscii;
    }
    if (token == kEndOfInput) return CallEnd::EndOfInput;
    if (depth == 0 && token == ')') break;
    bool extraArgument = paramCount == 0 || (depth == 0 && token == ',' && index + 1 >= paramCount);
    if (extraArgument) {
      int open = token == '(' ? 1 : 0;
      if (!DropRestOfCall(open)) return CallEnd::EndOfInput;
      ReportAboutMacro("Too many args in Macro ", atom);
      return CallEnd::Complete;
    }
    if (depth == 0 && token == ',') {
      ++index;
      currentHasTokens = true;
      continue;
    }
    if (token == '(') ++depth;
    if (token == ')') --depth;
    currentHasTokens = true;
    if (!Record(input->argument(index), token, &value)) return CallEnd::EndOfInput;
  }
  int given = currentHasTokens ? index + 1 : 0;
  if (given < paramCount) ReportAboutMacro("Too few args in Macro ", atom);
  return CallEnd::Complete;
}

bool NamesAnyMacro(TokenRecording* argument) {
  RestartStream(argument);
  PreTokenValue value;
  for (int token = NextStreamToken(argument, &value); token != kEndOfInput;
       token = NextStreamToken(argument, &value)) {
    if (token == TOKEN_IDENT && LookUpMacro(value.atom)) return true;
  }
  return false;
}

// The argument with the macros in it expanded on their own.
TokenRecording* Prescan(TokenRecording* argument) {
  if (!NamesAnyMacro(argument)) return argument;
  TokenRecording* expanded = CreateStream(kArgumentStreamName, nullptr);
  InputSource* barrier = PushEofBarrier();
  ReadFromTokenStream(argument, kArgumentStreamName, nullptr);
  PreTokenValue value;
  for (int token = ScanNext(&value); token != kEndOfInput; token = ScanNext(&value)) {
    if (token == TOKEN_IDENT && ExpandMacro(value.atom, &value)) continue;
    if (!Record(expanded, token, &value)) break;
  }
  PopEofBarrier(barrier);
  DestroyStream(argument);
  return expanded;
}

// The call's arguments, collected and prescanned; false when the call ended
// in an error that drops it.
bool PrepareArguments(int atom, MacroInput* input, int paramCount) {
  if (cpp->macroCallNesting >= kMaxMacroCallNesting) {
    StopPreprocessing("macro calls nest too deeply in macro arguments");
    return false;
  }
  ++cpp->macroCallNesting;
  CallEnd end = CollectArguments(atom, input, paramCount);
  if (end == CallEnd::EndOfInput && !cpp->aborted) ReportAboutMacro("EOF in Macro ", atom);
  if (end == CallEnd::Complete) {
    for (int i = 0; i < input->argumentCount() && !cpp->aborted; ++i) input->argument(i) = Prescan(input->argument(i));
  }
  --cpp->macroCallNesting;
  return end == CallEnd::Complete && !cpp->aborted;
}

}  // namespace

bool ExpandMacro(int atom, PreTokenValue* value) {
  if (PushBuiltInNumber(atom)) return true;
  MacroEntry* macro = LookUpMacro(atom);
  if (!macro || (macro->flags & (kMacroUndefined | kMacroBusy)) || !macro->body) return false;
  if (macro->params) {
    int token = ScanNext(value);
    if (token != '(') {
      PushBackToken(token, value);
      value->atom = atom;
      return false;
    }
  }
  auto* input = new MacroInput(macro);
  if (macro->params && !PrepareArguments(atom, input, macro->paramCount)) {
    delete input;
    return true;
  }
  input->start();
  PushInput(input);
  return true;
}

}  // namespace esslc
