// The base of every object behind a CompilerHandle. It owns the pool that
// everything the object builds is allocated from: one lifetime scope pushed at
// construction (the built-in symbols live there) and one more scope per
// compile. The object itself comes from the host heap, never from a pool.
#pragma once

#include <cstddef>

#include "runtime/pool_allocator.h"

namespace esslc {

class ShaderCompiler;

class HandleObject {
 public:
  // The compiler's page size and alignment. Nothing a compile allocates needs
  // more than a pointer's alignment, and at 16 every node, type and cell whose
  // size is an odd multiple of 8 would carry 8 bytes of padding.
  static constexpr uint32_t kPoolPageSize = 8192;
  static constexpr uint32_t kPoolAlignment = 8;

  HandleObject();
  virtual ~HandleObject();
  HandleObject(const HandleObject&) = delete;
  HandleObject& operator=(const HandleObject&) = delete;

  // Null for a handle that stands for no compiler.
  virtual ShaderCompiler* asCompiler() { return nullptr; }

  PoolAllocator& pool() { return pool_; }

  static void* operator new(std::size_t size);
  static void operator delete(void* block);

 private:
  PoolAllocator pool_;
};

}  // namespace esslc
