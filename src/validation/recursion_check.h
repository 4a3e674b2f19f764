// Recursion is not part of the language: no function may call itself,
// directly or through other functions. The check builds the call graph of the
// user's function definitions from the tree of a successful parse and walks
// it once, depth first, with an explicit stack: every call that reaches a
// function still open on that stack closes a cycle and is reported at its
// line. Time and memory are linear in the number of definitions and calls,
// and a chain of thousands of calls costs no machine stack.
#pragma once

#include "runtime/info_sink.h"

namespace esslc {

class TreeNode;

// true when no function is recursive; otherwise one error per closing call.
bool checkNoRecursion(TreeNode* root, InfoText& info);

}  // namespace esslc
