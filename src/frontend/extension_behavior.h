// The extensions a compiler supports, each with its current behaviour. The
// compiler keeps the initial map for its whole life; every compile works on its
// own copy so that "#extension" directives of one compile never reach the next.
#pragma once

#include "runtime/pool_containers.h"

namespace esslc {

enum ExtensionBehaviorKind {
  BehaviorRequire = 0,
  BehaviorEnable = 1,
  BehaviorWarn = 2,
  BehaviorDisable = 3,
};

// Ordered by name, compared byte by byte.
using ExtensionBehavior = PoolMap<PoolString, ExtensionBehaviorKind>;

}  // namespace esslc
