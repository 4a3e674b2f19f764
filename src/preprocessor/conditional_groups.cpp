#include "preprocessor/directives.h"
#include "preprocessor/macro_table.h"
#include "preprocessor/preprocessor_state.h"

namespace esslc {

namespace {

// Deepest nesting of #if groups; the else flags run out one level earlier.
constexpr int kMaxIfNesting = 64;

// False after reporting that the group cannot be tracked.
bool OpenGroup() {
  ++cpp->ifDepth;
  if (cpp->ifDepth > kMaxIfNesting) {
    ReportError("max #if nesting depth exceeded");
    return false;
  }
  ++cpp->elseIndex;
  if (cpp->elseIndex < 0 || cpp->elseIndex >= kElseFlagCount) {
    ReportError("mismatched #if/#endif statements");
    return false;
  }
  cpp->elseSeen[cpp->elseIndex] = false;
  return true;
}

void CloseGroup() {
  if (cpp->elseIndex > 0) --cpp->elseIndex;
  if (cpp->ifDepth > 0) --cpp->ifDepth;
}

// The newline must follow; otherwise warn and skip to it. 0 when the input
// ends first (after reporting `endMessage`). The end of the input where the
// newline belongs is a missing newline too, so it draws the warning as well.
int ExpectNewline(int token, PreTokenValue* value, const char* warning, const char* endMessage) {
  if (token == '\n') return token;
  ReportWarning(warning);
  token = SkipRestOfLine(token, value);
  if (token == '\n') return token;
  ReportError(endMessage);
  return 0;
}

}  // namespace

int SkipRestOfLine(int token, PreTokenValue* value) {
  while (token != '\n' && token != kEndOfInput) token = ScanNext(value);
  return token;
}

// Whether the innermost open group has had its #else.
bool ElseSeen() {
  return cpp->elseIndex >= 0 && cpp->elseIndex < kElseFlagCount && cpp->elseSeen[cpp->elseIndex];
}

bool CheckElseOnce() {
  if (cpp->elseIndex < 0 || cpp->elseIndex >= kElseFlagCount || cpp->elseSeen[cpp->elseIndex]) return false;
  cpp->elseSeen[cpp->elseIndex] = true;
  return true;
}

int SkipGroup(PreTokenValue* value, bool matchElse, bool* elifFound) {
  const KeywordAtoms& atoms = cpp->atoms;
  int depth = 0;
  *elifFound = false;
  for (;;) {
    int token = ScanNext(value);
    // A character the scanner cannot read (a byte of 128 or more) stops the
    // skip like the end of the input: the caller drops the rest of its line
    // and the lines after it are read again.
    if (token <= 0) return token;
    if (token == '#') {
      token = ScanNext(value);
      if (token == TOKEN_IDENT) {
        int name = value->atom;
        if (name == atoms.ifAtom || name == atoms.ifdef || name == atoms.ifndef) {
          ++depth;
          if (!OpenGroup()) return 0;
        } else if (name == atoms.endif) {
          if (--depth < 0) {
            CloseGroup();
            return token;
          }
          CloseGroup();
        } else if (matchElse && depth == 0 && name == atoms.elseAtom) {
          // The group's #else: a later #else or #elif of the group is an error.
          CheckElseOnce();
          return ExpectNewline(ScanNext(value), value,
                               "unexpected tokens following #else preprocessor directive - expected a newline",
                               "unexpected end of input following #else preprocessor directive - expected a newline");
        } else if (matchElse && depth == 0 && name == atoms.elif) {
          if (cpp->ifDepth > 0) {
            --cpp->ifDepth;
            --cpp->elseIndex;
          }
          *elifFound = true;
          return token;
        } else if (name == atoms.elseAtom && !CheckElseOnce()) {
          ReportError("#else after a #else");
          return 0;
        } else if (depth == 0 && name == atoms.elif && ElseSeen()) {
          // Reported, and skipped with the rest of the group.
          ReportError("#elif after #else");
        }
        token = SkipRestOfLine(ScanNext(value), value);
        if (token == kEndOfInput) return token;
        continue;
      }
    }
    if (token == '\n') continue;
    while (token != '\n') {
      token = ScanNext(value);
      if (token <= 0) {
        ReportError("unexpected end of input in #else preprocessor directive - expected a newline");
        return 0;
      }
    }
  }
}

int IfDirective(PreTokenValue* value) {
  for (;;) {
    if (!OpenGroup()) return 0;
    int result = 0;
    int error = 0;
    int token = EvaluateIf(ScanNext(value), 0, &result, &error, value);
    token = ExpectNewline(token, value, "unexpected tokens following #if preprocessor directive - expected a newline",
                          "unexpected end of input in #if preprocessor directive - expected a newline");
    if (token != '\n') return token;
    // An evaluation error takes the group, so its text is still checked.
    if (result || error) return token;
    bool elifFound = false;
    token = SkipGroup(value, true, &elifFound);
    if (!elifFound) return token;
  }
}

int IfdefDirective(PreTokenValue* value, bool wantDefined) {
  if (!OpenGroup()) return 0;
  int token = ScanNext(value);
  if (token != TOKEN_IDENT) {
    ReportErrorAtToken(token, wantDefined ? "ifdef" : "ifndef");
    return token;
  }
  bool defined = IsDefinedMacro(value->atom);
  token = ExpectNewline(ScanNext(value), value,
                        "unexpected tokens following #ifdef preprocessor directive - expected a newline",
                        "unexpected end of input in #ifdef preprocessor directive - expected a newline");
  if (token != '\n') return token;
  if (defined == wantDefined) return token;
  bool elifFound = false;
  token = SkipGroup(value, true, &elifFound);
  return elifFound ? IfDirective(value) : token;
}

int ElseDirective(PreTokenValue* value) {
  if (!CheckElseOnce()) {
    ReportError("#else after a #else");
    cpp->ifDepth = 0;
    cpp->elseIndex = 0;
    return 0;
  }
  if (cpp->ifDepth == 0) {
    ReportError("#else mismatch");
    return 0;
  }
  int token = ExpectNewline(ScanNext(value), value,
                            "unexpected tokens following #else preprocessor directive - expected a newline",
                            "unexpected end of input in #ifdef preprocessor directive - expected a newline");
  if (token != '\n') return token;
  bool elifFound = false;
  return SkipGroup(value, false, &elifFound);
}

int ElifDirective(PreTokenValue* value) {
  if (cpp->ifDepth == 0) {
    ReportError("#elif mismatch");
    return 0;
  }
  // Reported, and skipped with the rest of the group.
  if (ElseSeen()) ReportError("#elif after #else");
  if (SkipRestOfLine(ScanNext(value), value) != '\n') {
    ReportError("unexpect tokens following #elif preprocessor directive - expected a newline");
    return 0;
  }
  bool elifFound = false;
  return SkipGroup(value, false, &elifFound);
}

int EndifDirective(PreTokenValue* value) {
  if (cpp->ifDepth == 0) {
    ReportError("#endif mismatch");
    return 0;
  }
  --cpp->ifDepth;
  if (cpp->elseIndex > 0) --cpp->elseIndex;
  return SkipRestOfLine(ScanNext(value), value);
}

}  // namespace esslc
