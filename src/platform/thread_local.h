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
#define ESSLC_TLS_MODEL __attribute__((tls_model("initial-exec")))
#else
#define ESSLC_TLS_MODEL
#endif
#define ESSLC_THREAD_LOCAL ESSLC_TLS_MODEL thread_local

// For a variable that other files reach through an extern declaration, of a
// type with neither constructor nor destructor and with a constant
// initializer: thread_local would make every access from another file first
// call (or test for) the variable's initialisation function, since that file
// cannot know there is none; the GNU storage class says so.
#if defined(__GNUC__)
#define ESSLC_THREAD_LOCAL_PLAIN ESSLC_TLS_MODEL __thread
#else
#define ESSLC_THREAD_LOCAL_PLAIN ESSLC_THREAD_LOCAL
#endif
