// Per-thread state: the pool that code on this thread allocates from and the
// parse context that the lexer and the grammar actions work on. Both are
// reached from anywhere in a compile without being passed down, and each
// thread has its own, so compilers on different threads do not disturb each
// other. ShInitialize and ShFinalize own the process-wide slot indices.
#pragma once

namespace esslc {

class PoolAllocator;

// Sets up the calling thread on its first library call; false when the
// process is not initialised.
bool setUpThread();
// Tears down the calling thread's cells; false on an inconsistent state.
bool tearDownThread();
bool initializeProcess();
bool finalizeProcess();

// Null when no pool is current or the thread was never set up.
PoolAllocator* currentPool();
// Ignored on a thread that was never set up (it has no cell to hold the pool).
void setCurrentPool(PoolAllocator* pool);
// The calling thread's parse-context cell, null on a thread not set up. The
// front end stores its parse context here (frontend/parse_context.h).
void** parseContextCell();

}  // namespace esslc
