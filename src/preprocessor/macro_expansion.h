// Macro expansion: replacing an identifier that names a macro by the
// macro's body, with the arguments of a function-like macro collected,
// prescanned (expanded on their own first) and substituted for the
// parameters. The expansion is pushed on the input stack and its tokens go
// through the fill function again, so macros in it expand in turn, except the
// macro being expanded.
#pragma once

#include <cstddef>

#include "preprocessor/input_source.h"
#include "preprocessor/preprocessor_state.h"

namespace esslc {

// True when the identifier `atom` was replaced (the expansion's tokens come
// next from the input stack, or it was dropped after an error); false when
// it stays, with value->atom holding it again.
bool ExpandMacro(int atom, PreTokenValue* value);

// False for a name ExpandMacro would certainly leave as it is: a name after
// the fixed token codes that neither has a macro record nor is a built-in
// macro. Most names are such, and this spares them the call.
inline bool MayExpandMacro(const PreprocessorState* state, int atom) {
  if (atom <= kLastTokenCode) return true;
  std::size_t index = static_cast<std::size_t>(atom - kLastTokenCode - 1);
  if (index < state->macroByAtom.size() && state->macroByAtom[index]) return true;
  const KeywordAtoms& atoms = state->atoms;
  return atom == atoms.lineMacro || atom == atoms.fileMacro || atom == atoms.versionMacro;
}

}  // namespace esslc
