// Macro expansion: replacing an identifier that names a macro by the
// macro's body, with the arguments of a function-like macro collected,
// prescanned (expanded on their own first) and substituted for the
// parameters. The expansion is pushed on the input stack and its tokens go
// through the fill function again, so macros in it expand in turn, except the
// macro being expanded.
#pragma once

#include "preprocessor/input_source.h"

namespace esslc {

// True when the identifier `atom` was replaced (the expansion's tokens come
// next from the input stack, or it was dropped after an error); false when
// it stays, with value->atom holding it again.
bool ExpandMacro(int atom, PreTokenValue* value);

}  // namespace esslc
