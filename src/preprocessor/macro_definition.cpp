/*
 * Turns #define and #undef lines into macro records and sets up the macros that exist before the
 * source is read. DefineDirective gathers the parameters and body in a temporary MacroDefinition,
 * and only one read through to its newline reaches StoreDefinition, so a broken directive leaves
 * the table unchanged. InitMacros has to run first, because the other entry points rely on the
 * atoms and the macro pool it puts in cpp.
 */
#include "preprocessor/macro_definition.h"

#include <cstring>
#include <string>

#include "preprocessor/atom_table.h"
#include "preprocessor/macro_table.h"
#include "preprocessor/mem_pool.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/scanner.h"
#include "preprocessor/token_recording.h"

namespace esslc {

namespace {

constexpr const char* kLineContinuationMessage =
    "The line continuation character (\\) is not part of the OpenGL ES Shading Language";

// Holds a definition while it is being read. Only the first paramCount entries of params are set,
// and the macro record takes over the body pointer without copying the tokens.
struct MacroDefinition {
  int paramCount = 0;
  bool functionLike = false;
  int params[kMaxMacroParameters];
  TokenRecording* body = nullptr;
};

// Reads the parameter list after "(": the token after ")" on success, else
// the offending token with `failed` set.
int ReadParameters(PreTokenValue* value, MacroDefinition* definition, bool* failed) {
  int token = ScanNext(value);
  if (token == ')') return ScanNext(value);
  for (;;) {
    if (token != TOKEN_IDENT) {
      *failed = true;
      return token;
    }
    // Names past the limit are still checked for syntax but not stored, so in the body they stay
    // ordinary identifiers.
    if (definition->paramCount < kMaxMacroParameters) definition->params[definition->paramCount++] = value->atom;
    token = ScanNext(value);
    if (token == ')') return ScanNext(value);
    if (token != ',') {
      *failed = true;
      return token;
    }
    token = ScanNext(value);
  }
}

bool SameDefinition(const MacroEntry* old, const MacroDefinition* definition) {
  if (old->paramCount != definition->paramCount) return false;
  for (int i = 0; i < old->paramCount; ++i) {
    if (old->params[i] != definition->params[i]) return false;
  }
  if (!old->body) return false;
  // Reading moves a position kept in the recording itself, so both must be rewound before they are
  // compared.
  RestartStream(old->body);
  RestartStream(definition->body);
  PreTokenValue oldValue{};
  PreTokenValue newValue{};
  for (;;) {
    int oldToken = NextStreamToken(old->body, &oldValue);
    int newToken = NextStreamToken(definition->body, &newValue);
    if (oldToken != newToken || oldValue.intValue != newValue.intValue) return false;
    // The tokens are equal at this point, so both bodies end together.
    if (oldToken == kEndOfInput) return true;
  }
}

// Runs after the directive's newline has been read, so the line is stepped back for the message
// and forward again afterwards. The two calls must stay paired.
void ReportRedefinition(int name) {
  if (!cpp->services) return;
  cpp->services->previousLine();
  ReportComposedError("Macro Redefined", GetAtomString(&atable, name));
  cpp->services->nextLine();
}

// A differing redefinition is reported but still replaces the old one. An existing record is
// reused, so pointers to it remain valid.
void StoreDefinition(int name, const MacroDefinition& definition) {
  MacroEntry* entry = LookUpMacro(name);
  if (!entry) {
    entry = AddMacroSymbol(name);
    if (!entry) return;
  } else if (!(entry->flags & kMacroUndefined) && !SameDefinition(entry, &definition)) {
    ReportRedefinition(name);
  }
  entry->paramCount = definition.paramCount;
  entry->params = nullptr;
  if (definition.functionLike) {
    std::size_t size = sizeof(int) * definition.paramCount;
    // ExpandMacro tells a function-like macro by its non-null params alone, so the pool is asked
    // even when the list is empty and size is 0.
    entry->params = static_cast<int*>(PoolAlloc(cpp->macroPool, size));
    if (size) std::memcpy(entry->params, definition.params, size);
  }
  entry->body = definition.body;
  // Revives a name that was #undef'd, and also drops the busy mark if the macro is being expanded.
  entry->flags = 0;
}

bool IsIdentifierText(const char* text) {
  if (!text || !(IsLetter(text[0]) || text[0] == '_')) return false;
  int length = 0;
  for (const char* p = text; *p; ++p, ++length) {
    if (!(IsLetter(*p) || IsDigit(*p) || *p == '_')) return false;
  }
  return length <= kMaxTokenText;
}

// Replaces an existing macro without comparing or reporting. The token gets both the integer and
// its decimal text, since a number carries both.
void DefineIntegerMacro(int name, int number) {
  MacroDefinition definition;
  definition.body = CreateStream(AtomText(&atable, name), cpp->macroPool);
  PreTokenValue value;
  value.intValue = number;
  WriteDecimal(number, value.text);
  AppendStreamToken(definition.body, TOKEN_INT_CONST, &value);
  MacroEntry* entry = LookUpMacro(name);
  if (!entry) entry = AddMacroSymbol(name);
  if (!entry) return;
  entry->paramCount = 0;
  entry->params = nullptr;
  entry->body = definition.body;
  entry->flags = 0;
}

// Names beginning with GL_ belong to the implementation (GL_ES, the
// extensions), and the predefined __LINE__, __FILE__ and __VERSION__ keep
// their meaning: a shader may neither define nor undefine them. The directive
// is reported and ignored.
bool IsReservedMacroName(int name, const char* directive) {
  const KeywordAtoms& atoms = cpp->atoms;
  const char* text = AtomText(&atable, name);
  // The underscore counts: GL_x is reserved, GLx is not.
  const bool glPrefix = text != nullptr && std::strncmp(text, "GL_", 3) == 0;
  if (!glPrefix && name != atoms.lineMacro && name != atoms.fileMacro && name != atoms.versionMacro) return false;
  const std::string reason = std::string(directive) + (glPrefix ? " of a name beginning with GL_, which is reserved:"
                                                                 : " of a predefined macro:");
  ReportComposedError(reason.c_str(), text);
  return true;
}

// WebGL limits names, macro names among them, to 256 characters; the macro
// is defined all the same, so the rest of the shader is checked as usual.
void CheckMacroNameLength(int name) {
  const std::size_t limit = cpp->services ? cpp->services->maxMacroNameLength() : 0;
  const char* text = AtomText(&atable, name);
  // A limit of 0 turns the check off. With a limit of 256, a name of 256 characters passes and one
  // of 257 is reported.
  if (limit == 0 || text == nullptr || std::strlen(text) <= limit) return;
  const std::string reason = "name is longer than " + std::to_string(limit) + " characters";
  ReportComposedError(reason.c_str(), text);
}

// Only ever clears *ok, so one flag can gather the outcome of many calls.
int InternKeyword(const char* text, bool* ok) {
  int atom = InternString(&atable, text);
  if (atom == 0) *ok = false;
  return atom;
}

}  // namespace

int DefineDirective(PreTokenValue* value) {
  int token = ScanNext(value);
  if (token != TOKEN_IDENT) {
    ReportErrorAtToken(token, "#define");
    return token;
  }
  int name = value->atom;
  CheckMacroNameLength(name);
  // The answer is kept until the end, so the rest of the directive is still read and its errors
  // are reported even though nothing will be stored.
  const bool reserved = IsReservedMacroName(name, "#define");
  MacroDefinition definition;
  token = ScanNext(value);
  // For "(" intValue tells whether blanks came before it: F(x) starts a parameter list, while F
  // (x) is an object-like macro whose body begins with the parenthesis.
  if (token == '(' && !value->intValue) {
    definition.functionLike = true;
    bool failed = false;
    token = ReadParameters(value, &definition, &failed);
    if (failed) {
      ReportErrorAtToken(token, "#define");
      return token;
    }
  }
  definition.body = CreateStream(AtomText(&atable, name), cpp->macroPool);
  // Starts with the token already read, so a name directly followed by the newline gets an empty
  // body.
  for (; token != '\n'; token = ScanNext(value)) {
    if (token == '\\') {
      ReportError(kLineContinuationMessage);
      return '\\';
    }
    // Tested ahead of the negative codes so that the end of input gets its own message.
    if (token == kEndOfInput) {
      ReportError("unexpected end of input in #define preprocessor directive - expected a newline");
      return 0;
    }
    if (token < 0) {
      ReportError("preprocessor encountered non-ASCII character in shader source");
      return 0;
    }
    AppendStreamToken(definition.body, token, value);
  }
  if (!reserved) StoreDefinition(name, definition);
  return '\n';
}

int UndefDirective(PreTokenValue* value) {
  int token = ScanNext(value);
  if (token != TOKEN_IDENT) {
    ReportErrorAtToken(token, "#undef");
    return token;
  }
  // A reserved name is treated like an unknown one: nothing is marked, but the line is still read
  // to its end. Undefining an unknown name is not an error.
  MacroEntry* entry = IsReservedMacroName(value->atom, "#undef") ? nullptr : LookUpMacro(value->atom);
  if (entry) entry->flags |= kMacroUndefined;
  token = ScanNext(value);
  // Extra tokens are reported only after the macro has been marked, so the #undef still takes
  // effect.
  if (token != '\n') ReportError("#undef");
  return token;
}

namespace {

// The first words are fixed atoms, entered in one order into every table, so
// their atoms are the same in every parse: a thread looks them up once.
struct FirstWordAtoms {
  KeywordAtoms keywords;
  int macros[kFirstMacroCount];  // the FIRST_MACRO names, in order
  bool found;
};

ESSLC_THREAD_LOCAL_PLAIN FirstWordAtoms firstWordAtoms;

bool LookUpFirstWords(FirstWordAtoms* found) {
  bool ok = true;
  KeywordAtoms& atoms = found->keywords;
  int macro = 0;
// Each FIRST_MACRO line takes the next slot of macros, so the .def file must not hold more of them
// than kFirstMacroCount.
#define FIRST_WORD(field, text) atoms.field = InternKeyword(text, &ok);
#define FIRST_MACRO(text) found->macros[macro++] = InternKeyword(text, &ok);
#include "preprocessor/first_words.def"
#undef FIRST_WORD
#undef FIRST_MACRO
  // Set only when every word was interned; after a failure the next InitMacros tries again.
  found->found = ok;
  return ok;
}

}  // namespace

bool InitMacros() {
  if (!firstWordAtoms.found && !LookUpFirstWords(&firstWordAtoms)) return false;
  cpp->atoms = firstWordAtoms.keywords;
  if (!cpp->macroPool) cpp->macroPool = CreatePool(0, 0);
  if (!cpp->macroPool) return false;
  // No shader can redefine these (their names are reserved) and their body
  // holds no name, so the record of one is never replayed twice at once:
  // all share the one body.
  if (!cpp->firstMacroBody) {
    // Created without the macro pool, unlike the other bodies, and reused for as long as cpp holds
    // it.
    cpp->firstMacroBody = CreateStream("1", nullptr);
    PreTokenValue value;
    value.intValue = 1;
    WriteDecimal(1, value.text);
    AppendStreamToken(cpp->firstMacroBody, TOKEN_INT_CONST, &value);
  }
  for (int i = 0; i < kFirstMacroCount; ++i) {
    // These records live in cpp itself and are rewritten in full on each call. Index i pairs them
    // with the atoms looked up in the same order.
    MacroEntry* entry = &cpp->firstMacros[i];
    *entry = MacroEntry{firstWordAtoms.macros[i], 0, 0, 0, nullptr, cpp->firstMacroBody, 0};
    EnterMacro(entry);
  }
  return true;
}

// Does not consult IsReservedMacroName, so the caller can define GL_ names that a shader cannot.
// Answers false without a current state, for text that is not an identifier, or when interning
// fails.
bool PredefineMacro(const char* name, int value) {
  if (!cpp || !IsIdentifierText(name)) return false;
  int atom = InternString(&atable, name);
  if (atom == 0) return false;
  DefineIntegerMacro(atom, value);
  return true;
}

}  // namespace esslc
