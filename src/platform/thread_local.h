// The storage class of the library's own thread-private variables. They are
// few and small, and the scanner and the allocator read them constantly: the
// initial-exec model reads one with a single instruction, where the default
// model of a shared library calls into the dynamic loader on every access.
#pragma once

//
// The sanitizer builds keep the default model: UBSan's null check of a
// thread-local's address reads the flags of the instruction that adds the
// thread pointer, and the linker, turning the initial-exec form into the
// local-exec one in an executable, replaces that addition with one that sets
// no flags, so the check fires on a valid variable. For the same reason the
// tests (position-independent executables, initial-exec by default) reach
// no thread-local directly.
#if defined(__ELF__) && !defined(__EMSCRIPTEN__) && !defined(ESSLC_DEFAULT_TLS_MODEL)
#define ESSLC_THREAD_LOCAL __attribute__((tls_model("initial-exec"))) thread_local
#else
#define ESSLC_THREAD_LOCAL thread_local
#endif
