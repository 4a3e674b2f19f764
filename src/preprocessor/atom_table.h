// The atom table: every identifier, string and token text the preprocessor
// meets is interned once and named by a small non-negative integer, its atom,
// so names compare as integers. Token codes double as atoms (a character is
// its own code, the multi-character tokens have fixed codes), so the text of a
// token code is its spelling. Atom numbers never change while a table lives,
// not even when its hash table is rebuilt larger.
#pragma once

#include <cstddef>

#include "platform/thread_local.h"

namespace esslc {

struct AtomHashEntry {
  int textOffset;  // 0: the entry is empty
  int atom;        // 0: the text has no atom yet
};

struct AtomTable {
  char* strings;  // every interned text, each followed by a zero byte
  int stringsCapacity;
  int stringsUsed;  // starts at 1: offset 0 names no text
  AtomHashEntry* hash;
  int hashSize;
  int hashCount;
  int* atomText;      // atom -> text offset
  int* atomReversed;  // atom -> its bits reversed in a 20-bit field
  int nextAtom;
  int atomCapacity;
};

// The one table of the thread's running parse.
extern ESSLC_THREAD_LOCAL_PLAIN AtomTable atable;

// hashSize 0 or less means the default size. False when memory runs out.
bool InitAtoms(AtomTable* table, int hashSize);
void FreeAtoms(AtomTable* table);
int InternString(AtomTable* table, const char* text);
// Enters text under the given atom; false when memory runs out.
bool InternFixed(AtomTable* table, const char* text, int atom);
// The text of any value, with a descriptive text for values naming no atom.
const char* GetAtomString(const AtomTable* table, int atom);
// The text of an atom that is known to be valid (token codes and atoms the
// table gave out); "<invalid atom>" otherwise.
const char* AtomText(const AtomTable* table, int atom);
int ReversedAtom(const AtomTable* table, int atom);

// The bit reversal that orders the macro table (0 for 0).
int ReverseAtomBits(int atom);

// When switched on for a thread, a failed hash lookup of that thread's
// parses is reported before the table is rebuilt. Nothing in the library
// switches it on; it is a diagnostic switch for tests.
void SetAtomCollisionDiagnostics(bool on);

}  // namespace esslc
