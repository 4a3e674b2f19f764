// The storage class of the library's own thread-private variables. They are
// few and small, and the scanner and the allocator read them constantly: the
// initial-exec model reads one with a single instruction, where the default
// model of a shared library calls into the dynamic loader on every access.
#pragma once

#if defined(__ELF__) && !defined(__EMSCRIPTEN__)
#define ESSLC_THREAD_LOCAL __attribute__((tls_model("initial-exec"))) thread_local
#else
#define ESSLC_THREAD_LOCAL thread_local
#endif
