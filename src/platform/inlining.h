// Inlining hints for the few functions whose call costs more than their
// work: the per-token steps of the scanner and the hand-over. Compilers
// without the attributes get plain functions.
#pragma once

#if defined(__GNUC__)
#define ESSLC_ALWAYS_INLINE __attribute__((always_inline)) inline
#define ESSLC_NOINLINE __attribute__((noinline))
#else
#define ESSLC_ALWAYS_INLINE inline
#define ESSLC_NOINLINE
#endif
