// The input source over the compile's source strings. The strings are read
// as one text, the next one starting where the previous one ends; the front
// end's location moves to string n, line 1 when string n is reached.
#pragma once

#include "preprocessor/input_source.h"

namespace esslc {

// Reads cpp->strings from cpp->stringIndex on.
InputSource* NewStringInput();

}  // namespace esslc
