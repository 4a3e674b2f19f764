// The exported C interface. Filled in by the compiler subsystem.
#include "esslc.h"
