#include "compiler/handle_object.h"

#include "platform/host_allocator.h"
#include "runtime/thread_state.h"

namespace esslc {

HandleObject::HandleObject() : pool_(kPoolPageSize, kPoolAlignment) {
  pool_.push();
  setCurrentPool(&pool_);
}

// Destruction may run on a thread that never made a library call: clearing
// the current pool is then ignored (the thread has no cell), which is safe
// because nothing torn down here allocates; every pool container keeps the
// pool it was made with.
HandleObject::~HandleObject() {
  setCurrentPool(nullptr);
  pool_.popAll();
}

void* HandleObject::operator new(std::size_t size) { return hostAllocateOrAbort(size); }

void HandleObject::operator delete(void* block) { hostFree(block); }

}  // namespace esslc
