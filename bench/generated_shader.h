// A large but valid fragment shader for measuring how compile time grows with
// source size: a chain of small functions, each calling the one before.
#pragma once

#include <string>

namespace esslc_bench {

std::string generatedShader(int functionCount);

}  // namespace esslc_bench
