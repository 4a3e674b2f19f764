// The preprocessor: directives, conditional compilation and macro expansion in
// front of the lexer. It owns the atom table, the input scanner, the
// directives and the macro table; it leaves tokens, the grammar and the source
// location itself to the front end, which it reaches only through
// PreprocessorServices (preprocessor/preprocessor_services.h).
//
// A newcomer will ask why this is plain functions over thread-private state
// rather than an object: the state is started afresh by SetUpPreprocessor for
// every parse and emptied by TearDownPreprocessor at its end, so nothing of
// it outlives a parse (the thread keeps only the emptied memory for its next
// parse), and a thread runs at most one parse at any moment. Parses
// on different threads share nothing. The preprocessor allocates on the heap
// and in its own region allocator, never in the compile's pool.
//
// One parse, in this order:
//   SetUpPreprocessor();                       // false: fail without parsing
//   PredefineMacro("GL_OES_...", 1);           // optional, per extension
//   StartStrings(count, strings, lengths, &services);
//   while (NextPreprocessedToken(&token)) { ...token... }
//   (or fillBuffer, the same tokens as text)
//   TearDownPreprocessor();
#pragma once

#include "preprocessor/preprocessor_services.h"

namespace esslc {

// Drops any old state and builds the state of a new parse: atom table, macro
// table with the predefined macros GL_ES and GL_FRAGMENT_PRECISION_HIGH.
// Returns false when memory runs out; the parse must then not go on.
bool SetUpPreprocessor();

// Defines an object-like macro `name` whose body is the integer `value`.
// Called between SetUpPreprocessor and StartStrings (the front end defines one
// macro per supported extension). Returns false when the name is no identifier.
bool PredefineMacro(const char* name, int value);

// Registers the services through which every later report, location change
// and hand-over goes, and opens strings[0] as the input. A string ends at its
// zero byte, or after lengths[i] bytes when lengths is given and lengths[i] is
// not negative, whichever comes first. A null string counts as empty.
void StartStrings(int count, const char* const* strings, const int* lengths,
                  PreprocessorServices* services);

// One preprocessed token as the scanner saw it, so that the lexer need not
// scan its text again.
struct PreprocessedToken {
  // TOKEN_IDENT, TOKEN_INT_CONST, TOKEN_FLOAT_CONST, another fixed code or a
  // character (preprocessor/preprocessor_tokens.h).
  int code;
  int atom;  // TOKEN_IDENT: the name's atom, below AtomCount()
  // The text fillBuffer would deliver, zero-terminated; it stays valid until
  // the next call.
  const char* text;
  int length;  // 1 to 1023
  // TOKEN_FLOAT_CONST: the text's value, narrowed to float.
  float floatValue;
};

// The next token fillBuffer would deliver, without copying its text: false
// at the end of the input, with the same rules for the end and for every
// report.
bool NextPreprocessedToken(PreprocessedToken* token);

// Atoms of the running parse are below this number.
int AtomCount();

// The text the preprocessor hands over for a token code that carries no
// text of its own (a character or a fixed multi-character code), the same
// in every parse; null for codes that name no token.
const char* FixedTokenText(int code);

// The hand-over above in text form, for callers that want the text alone
// (the lexer takes NextPreprocessedToken). One call delivers the text of
// exactly one preprocessed token (after directives and macro expansion):
//   - it writes the token's text into buffer[0 .. n) and returns n > 0; no
//     zero byte is written after it;
//   - identifiers and numbers arrive with their source text (at most 1023
//     characters), operators with their spelling ("<<=", "<%"), a string
//     literal as the text "<string-const>";
//   - newline tokens are never delivered; the line count is kept through
//     PreprocessorServices (nextLine/setLineNumber) while scanning, so the
//     current location is the token's own line when the call returns;
//   - 0 means the end of the input: every string is exhausted, or an error
//     ended the input (for instance a broken directive or "..": these are
//     reported through preprocessorError first). Once 0 has been returned,
//     every further call returns 0 again without reporting anything.
// maxLength is the room in bytes. Every token text is
// shorter than 1024 bytes; should one not fit into the room given, the input
// ends (0).
int fillBuffer(char* buffer, int maxLength);

// Releases everything SetUpPreprocessor and the parse made. Safe to call when
// nothing is set up.
void TearDownPreprocessor();

// Decimal floating text to double by the "C" locale's rules, whatever the
// process locale is. The lexer converts its float literals with it too.
double TextAsDouble(const char* text);

}  // namespace esslc
