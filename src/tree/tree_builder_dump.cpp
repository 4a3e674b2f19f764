// Kept apart from the rest of the builder so that linking the builder does
// not pull in the dump.
#include "tree/tree_builder.h"
#include "tree/tree_dumper.h"

namespace esslc {

void TreeBuilder::dumpTree(TreeNode* root) { esslc::dumpTree(root, infoSink_.info); }

}  // namespace esslc
