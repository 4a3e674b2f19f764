// The atom table: every identifier, string and token text the preprocessor
// meets is interned once and named by a small non-negative integer, its atom,
// so names compare as integers. Token codes double as atoms (a character is
// its own code, the multi-character tokens have fixed codes), so the text of a
// token code is its spelling. Atom numbers never change while a table lives,
// not even when its hash table is rebuilt larger.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "platform/thread_local.h"

namespace esslc {

// Every text in the strings buffer follows its length in this many bytes.
constexpr int kAtomLengthBytes = static_cast<int>(sizeof(int));
// The longest text the table takes (token texts are far shorter).
constexpr std::size_t kMaxAtomTextLength = std::size_t{1} << 20;

struct AtomHashEntry {
  int textOffset;  // 0: the entry is empty
  int atom;        // 0: the text has no atom yet
};

struct AtomTable {
  char* strings;  // every interned text, after its length and before a zero byte
  int stringsCapacity;
  int stringsUsed;  // starts at 1: offset 0 names no text
  AtomHashEntry* hash;
  int hashSize;
  int hashBits;  // k when hashSize is 2^k - 1 (as every default and grown size is), else 0
  int hashCount;
  int* atomText;      // atom -> text offset
  int* atomEntry;  // atom -> the hash entry that holds it, for the rewind
  int nextAtom;
  int atomCapacity;
};

// The one table of the thread's running parse.
extern ESSLC_THREAD_LOCAL_PLAIN AtomTable atable;

// hashSize 0 or less means the default size. False when memory runs out.
bool InitAtoms(AtomTable* table, int hashSize);
void FreeAtoms(AtomTable* table);
// A parse starts and ends the thread's table with these: a table rewound to
// the fixed atoms at the end of one parse is taken as it is by the next.
// False when memory runs out.
bool StartAtoms(AtomTable* table);
void RewindAtoms(AtomTable* table);
int InternString(AtomTable* table, const char* text);
// The same for a text whose hash the caller has made with AtomHashStep, one
// character after the other from 0, while it read the text. The text needs
// no zero byte after it: the scanner interns names straight from the source.
int InternHashedText(AtomTable* table, std::string_view text, int32_t hash);

// An arithmetic shift right, spelled out for negative values.
inline int32_t ShiftRightArithmetic(int32_t value, int count) {
  return value < 0 ? ~(~value >> count) : value >> count;
}

inline int32_t AtomHashStep(int32_t hash, char c) {
  uint32_t b = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
  uint32_t mixed = b * 197u + static_cast<uint32_t>(hash) * 13507u;
  return static_cast<int32_t>(mixed ^ static_cast<uint32_t>(ShiftRightArithmetic(hash, 2)));
}
// Enters text under the given atom; false when memory runs out.
bool InternFixed(AtomTable* table, std::string_view text, int atom);
// The text of any value, with a descriptive text for values naming no atom.
const char* GetAtomString(const AtomTable* table, int atom);
// The text of an atom that is known to be valid (token codes and atoms the
// table gave out); "<invalid atom>" otherwise.
inline const char* AtomText(const AtomTable* table, int atom) {
  if (atom < 0 || atom >= table->nextAtom) return "<invalid atom>";
  return table->strings + table->atomText[atom];
}

// The length stored in front of the text at `offset` of the strings.
inline int TextLengthAt(const AtomTable* table, int offset) {
  int length;
  std::memcpy(&length, table->strings + offset - kAtomLengthBytes, kAtomLengthBytes);
  return length;
}

// AtomText with its length, which is kept beside the text.
inline std::string_view AtomView(const AtomTable* table, int atom) {
  if (atom < 0 || atom >= table->nextAtom) return "<invalid atom>";
  int offset = table->atomText[atom];
  return std::string_view(table->strings + offset, static_cast<std::size_t>(TextLengthAt(table, offset)));
}
int ReversedAtom(const AtomTable* table, int atom);

// The atom's bits in reverse order, at least kReversedWidth wide (0 for 0).
int ReverseAtomBits(int atom);

// When switched on for a thread, a failed hash lookup of that thread's
// parses is reported before the table is rebuilt. Nothing in the library
// switches it on; it is a diagnostic switch for tests.
void SetAtomCollisionDiagnostics(bool on);

}  // namespace esslc
