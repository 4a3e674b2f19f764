// The front end's entry: parse an array of source strings with a parse
// context. It sets up the preprocessor (with one predefined macro per
// extension the compile knows), makes the lexer, runs the parser and tears
// both down again, whatever the outcome.
//
// The compile driver and the built-in set-up call it; the parse context must
// be current for the thread (its pool current too) while it runs. On return
// context.treeRoot holds what was parsed, and the info sink the diagnostics.
#pragma once

namespace esslc {

class ParseContext;

// 0 when the input was accepted and no error was reported, otherwise 1.
// strings holds count texts; lengths is null (each text ends at its zero
// byte) or gives each text's length.
int parseStrings(int count, const char* const strings[], const int lengths[], ParseContext& context);

}  // namespace esslc
