#include "preprocessor/atom_table.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string_view>

#include "platform/host_allocator.h"
#include "preprocessor/preprocessor.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/preprocessor_tokens.h"

namespace esslc {

ESSLC_THREAD_LOCAL_PLAIN AtomTable atable;

namespace {

ESSLC_THREAD_LOCAL bool atomCollisionDiagnostics = false;
// The thread is ending: a table is no longer kept from one parse to the next.
ESSLC_THREAD_LOCAL bool atomTableClosed = false;

// A table that grew past these is freed at the end of its parse rather than
// kept for the thread's next one.
constexpr int kMaxKeptStringsCapacity = 256 * 1024;
constexpr int kMaxKeptAtomCapacity = 16 * 1024;

constexpr int kDefaultHashSize = 2047;
constexpr int kInitialStringsCapacity = 16384;
constexpr int kInitialAtomCapacity = 1024;
// Probes after the first one before a lookup counts as failed.
constexpr int kExtraProbes = 3;
constexpr int kReversedWidth = 20;
constexpr const char* kSingleCharacterTokens = "~!%^&*()-+=|,.<>/?;:[]{}#";

struct FixedToken {
  int code;
  const char* text;
};

constexpr FixedToken kFixedTokens[] = {
#define PP_TOKEN(name, code, text) {code, text},
#include "preprocessor/preprocessor_tokens.def"
#undef PP_TOKEN
};

int32_t HashOfText(std::string_view text) {
  int32_t h = 0;
  for (char c : text) h = AtomHashStep(h, c);
  return h;
}

int32_t ProbeStepOfText(std::string_view text) {
  int32_t d = 0;
  for (char c : text) {
    uint32_t b = static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(c)));
    uint32_t mixed = static_cast<uint32_t>(d) * 729u + b * 37u;
    d = static_cast<int32_t>(mixed ^ static_cast<uint32_t>(ShiftRightArithmetic(d, 1)));
  }
  return d;
}

// value % size. A size of 2^k - 1 takes folds instead of a division, which
// would be the slowest step of a lookup: 2^k is 1 modulo the size, so adding
// the bits above the low k to the low k keeps the remainder.
int Remainder(uint32_t value, int size, int bits) {
  if (bits == 0) return static_cast<int>(value % static_cast<uint32_t>(size));
  uint32_t mask = static_cast<uint32_t>(size);
  while (value > mask) value = (value & mask) + (value >> bits);
  return value == mask ? 0 : static_cast<int>(value);
}

int BitsOfSize(int size) {
  uint32_t value = static_cast<uint32_t>(size);
  if (size <= 0 || (value & (value + 1)) != 0) return 0;
  int bits = 0;
  for (; value; value >>= 1) ++bits;
  return bits;
}

int FirstIndex(const AtomTable* table, int32_t h) {
  return Remainder(static_cast<uint32_t>(h) & 0x7FFFFFFFu, table->hashSize, table->hashBits);
}

int NextIndex(const AtomTable* table, int index, int32_t d) {
  uint32_t sum = static_cast<uint32_t>(index) + static_cast<uint32_t>(d);
  return Remainder(sum & 0x7FFFFFFFu, table->hashSize, table->hashBits);
}

// Texts are compared by length first, which rejects most other texts at once.
bool EntryHolds(const AtomTable* table, const AtomHashEntry& entry, std::string_view text) {
  return TextLengthAt(table, entry.textOffset) == static_cast<int>(text.size()) &&
         std::memcmp(table->strings + entry.textOffset, text.data(), text.size()) == 0;
}

bool EntryTakes(const AtomTable* table, int index, std::string_view text) {
  const AtomHashEntry& entry = table->hash[index];
  return entry.textOffset == 0 || EntryHolds(table, entry, text);
}

void ReportFailedLookup(const AtomTable* table, std::string_view text, const int* tried) {
  char line[kMaxStringText + 96];
  std::snprintf(line, sizeof line,
                "*** Hash failed with more than %d collisions. Must increase hash table size. ***", kExtraProbes);
  ReportError(line);
  std::snprintf(line, sizeof line, "*** New string \"%.*s\", hash=%04x, delta=%04x", static_cast<int>(text.size()),
                text.data(), tried[0],
                static_cast<unsigned>(ProbeStepOfText(text)));
  ReportError(line);
  for (int i = 0; i <= kExtraProbes; ++i) {
    const char* found = table->strings + table->hash[tried[i]].textOffset;
    std::snprintf(line, sizeof line, "*** Collides on try %d at hash entry %04x with \"%s\"", i + 1, tried[i],
                  found);
    ReportError(line);
  }
}

// The entry that holds text or is empty and may take it, or -1 when every
// position of the probe sequence holds another text (tried has them).
int ProbeText(const AtomTable* table, std::string_view text, int32_t hash, int* tried) {
  int index = FirstIndex(table, hash);
  tried[0] = index;
  if (EntryTakes(table, index, text)) return index;
  int32_t d = ProbeStepOfText(text);
  for (int i = 1; i <= kExtraProbes; ++i) {
    index = NextIndex(table, index, d);
    tried[i] = index;
    if (EntryTakes(table, index, text)) return index;
  }
  return -1;
}

int LookUpText(const AtomTable* table, std::string_view text, int32_t hash) {
  int tried[kExtraProbes + 1];
  int index = ProbeText(table, text, hash, tried);
  if (index < 0 && atomCollisionDiagnostics) ReportFailedLookup(table, text, tried);
  return index;
}

// Texts whose hashes agree in every bit collide at every table size, so
// growing alone could never place them; such texts are easy to make, since a
// colliding pair of blocks collides in every combination. A sparse table
// instead goes on probing: first with steps from an independent hash, so
// colliding texts part ways, then one entry at a time, which always meets an
// empty entry.
int LookUpTextBeyondProbes(const AtomTable* table, std::string_view text, int32_t hash) {
  constexpr int kIndependentProbes = 64;
  int size = table->hashSize;
  int index = FirstIndex(table, hash);
  int32_t d = ProbeStepOfText(text);
  for (int i = 1; i <= kExtraProbes; ++i) index = NextIndex(table, index, d);
  std::size_t independent = std::hash<std::string_view>{}(text);
  int step = size > 1 ? 1 + static_cast<int>(independent % static_cast<std::size_t>(size - 1)) : 1;
  for (int i = 0; i < kIndependentProbes; ++i) {
    index = static_cast<int>((static_cast<int64_t>(index) + step) % size);
    if (EntryTakes(table, index, text)) return index;
  }
  while (!EntryTakes(table, index, text)) index = (index + 1) % size;
  return index;
}

bool IsSparse(const AtomTable* table) { return 2 * table->hashCount < table->hashSize; }

bool RebuildHash(AtomTable* table) {
  AtomTable old = *table;
  if (!InitAtoms(table, 2 * old.hashSize + 1)) {
    FreeAtoms(table);
    *table = old;
    return false;
  }
  for (int atom = table->nextAtom; atom < old.nextAtom; ++atom) {
    if (!InternFixed(table, AtomView(&old, atom), atom)) {
      FreeAtoms(table);
      *table = old;
      return false;
    }
  }
  FreeAtoms(&old);
  return true;
}

int FindEntry(AtomTable* table, std::string_view text, int32_t hash) {
  int index = LookUpText(table, text, hash);
  while (index < 0) {
    if (IsSparse(table)) return LookUpTextBeyondProbes(table, text, hash);
    if (!RebuildHash(table)) return -1;
    index = LookUpText(table, text, hash);
  }
  return index;
}

// Each text is stored after its length, so that neither a lookup nor the
// hand-over ever counts its characters again.
int AddText(AtomTable* table, std::string_view text) {
  // Token texts are far shorter; a longer text is not entered at all.
  if (text.size() > kMaxAtomTextLength) return 0;
  int length = static_cast<int>(text.size());
  int needed = kAtomLengthBytes + length + 1;
  if (needed + table->stringsUsed >= table->stringsCapacity) {
    // Offsets are ints: the buffer stops growing at 1 GiB.
    constexpr int kMaxStringsCapacity = 1 << 30;
    int capacity = table->stringsCapacity;
    while (needed + table->stringsUsed >= capacity) {
      if (capacity >= kMaxStringsCapacity) return 0;
      capacity *= 2;
    }
    char* grown = static_cast<char*>(hostAllocate(capacity));
    if (!grown) return 0;
    std::memcpy(grown, table->strings, table->stringsUsed);
    hostFree(table->strings);
    table->strings = grown;
    table->stringsCapacity = capacity;
  }
  int offset = table->stringsUsed + kAtomLengthBytes;
  std::memcpy(table->strings + table->stringsUsed, &length, kAtomLengthBytes);
  std::memcpy(table->strings + offset, text.data(), text.size());
  table->strings[offset + length] = '\0';
  table->stringsUsed += needed;
  return offset;
}

bool GrowAtomArrays(AtomTable* table, int needed) {
  if (needed <= table->atomCapacity) return true;
  int capacity = table->atomCapacity;
  while (capacity < needed) capacity *= 2;
  int* text = static_cast<int*>(hostAllocate(sizeof(int) * capacity));
  int* entries = static_cast<int*>(hostAllocate(sizeof(int) * capacity));
  if (!text || !entries) {
    hostFree(text);
    hostFree(entries);
    return false;
  }
  std::memset(text, 0, sizeof(int) * capacity);
  std::memset(entries, 0, sizeof(int) * capacity);
  std::memcpy(text, table->atomText, sizeof(int) * table->atomCapacity);
  std::memcpy(entries, table->atomEntry, sizeof(int) * table->atomCapacity);
  hostFree(table->atomText);
  hostFree(table->atomEntry);
  table->atomText = text;
  table->atomEntry = entries;
  table->atomCapacity = capacity;
  return true;
}

// Copies text into an empty entry; false when memory runs out.
bool FillEntry(AtomTable* table, AtomHashEntry* entry, std::string_view text) {
  int offset = AddText(table, text);
  if (offset == 0) return false;
  entry->textOffset = offset;
  entry->atom = 0;
  ++table->hashCount;
  return true;
}

// The entry for text, with the text copied in when the entry was empty.
AtomHashEntry* EntryWithText(AtomTable* table, std::string_view text, int32_t hash) {
  int index = FindEntry(table, text, hash);
  if (index < 0) return nullptr;
  AtomHashEntry* entry = &table->hash[index];
  if (entry->textOffset != 0) return entry;
  return FillEntry(table, entry, text) ? entry : nullptr;
}

bool EnterFixedAtoms(AtomTable* table) {
  if (!InternFixed(table, "<undefined>", 0)) return false;
  for (int atom = 1; atom <= kLastTokenCode; ++atom) {
    if (!GrowAtomArrays(table, atom + 1)) return false;
  }
  for (int atom = 0; atom <= kLastTokenCode; ++atom) table->atomText[atom] = table->atomText[0];
  for (const char* c = kSingleCharacterTokens; *c; ++c) {
    char text[2] = {*c, '\0'};
    if (!InternFixed(table, text, static_cast<unsigned char>(*c))) return false;
  }
  for (const FixedToken& token : kFixedTokens) {
    if (token.text && !InternFixed(table, token.text, token.code)) return false;
  }
  if (InternString(table, "<*** end fixed atoms ***>") == 0) return false;
  // Entered by every parse before its source; in the fixed table they are
  // found rather than added, under the same atoms.
  static constexpr const char* kFirstWords[] = {
#define FIRST_WORD(field, text) text,
#define FIRST_MACRO(text) text,
#include "preprocessor/first_words.def"
#undef FIRST_WORD
#undef FIRST_MACRO
  };
  for (const char* word : kFirstWords) {
    if (InternString(table, word) == 0) return false;
  }
  return true;
}

}  // namespace

void SetAtomCollisionDiagnostics(bool on) { atomCollisionDiagnostics = on; }

// The atom's bits reversed within its own width, then widened to
// kReversedWidth bits when narrower.
int ReverseAtomBits(int atom) {
  if (atom <= 0) return 0;
  uint32_t rest = static_cast<uint32_t>(atom);
  uint32_t reversed = 0;
  int width = 0;
  while (rest) {
    reversed = (reversed << 1) | (rest & 1u);
    rest >>= 1;
    ++width;
  }
  if (width < kReversedWidth) reversed <<= kReversedWidth - width;
  return static_cast<int>(reversed);
}

namespace {

bool BuildAtoms(AtomTable* table, int hashSize) {
  *table = AtomTable{};
  int size = hashSize > 0 ? hashSize : kDefaultHashSize;
  table->strings = static_cast<char*>(hostAllocate(kInitialStringsCapacity));
  table->hash = static_cast<AtomHashEntry*>(hostAllocate(sizeof(AtomHashEntry) * size));
  table->atomText = static_cast<int*>(hostAllocate(sizeof(int) * kInitialAtomCapacity));
  table->atomEntry = static_cast<int*>(hostAllocate(sizeof(int) * kInitialAtomCapacity));
  if (!table->strings || !table->hash || !table->atomText || !table->atomEntry) {
    FreeAtoms(table);
    return false;
  }
  table->strings[0] = '\0';
  table->stringsCapacity = kInitialStringsCapacity;
  table->stringsUsed = 1;
  std::memset(table->hash, 0, sizeof(AtomHashEntry) * size);
  table->hashSize = size;
  table->hashBits = BitsOfSize(size);
  std::memset(table->atomText, 0, sizeof(int) * kInitialAtomCapacity);
  std::memset(table->atomEntry, 0, sizeof(int) * kInitialAtomCapacity);
  table->atomCapacity = kInitialAtomCapacity;
  if (!EnterFixedAtoms(table)) {
    FreeAtoms(table);
    return false;
  }
  return true;
}

// Every parse starts from the same fixed atoms in a table of the default
// size. They are entered once per process into this table, which is never
// written again, and each parse copies it; a table that is null here (the
// heap ran out) makes every parse build its own.
const AtomTable& FixedAtoms() {
  static const AtomTable fixed = [] {
    AtomTable table;
    if (!BuildAtoms(&table, kDefaultHashSize)) table = AtomTable{};
    return table;
  }();
  return fixed;
}

// The used part of an array copied into a new one of the same capacity; the
// rest is zeroed where zeroFree asks (the text buffer's free part is never
// read).
template <typename T>
T* CopyOf(const T* from, int capacity, int used, bool zeroFree) {
  T* to = static_cast<T*>(hostAllocate(sizeof(T) * static_cast<std::size_t>(capacity)));
  if (!to) return nullptr;
  std::memcpy(to, from, sizeof(T) * static_cast<std::size_t>(used));
  if (zeroFree) std::memset(to + used, 0, sizeof(T) * static_cast<std::size_t>(capacity - used));
  return to;
}

}  // namespace

bool InitAtoms(AtomTable* table, int hashSize) {
  const AtomTable& fixed = FixedAtoms();
  if ((hashSize > 0 && hashSize != kDefaultHashSize) || !fixed.strings) return BuildAtoms(table, hashSize);
  *table = fixed;
  table->strings = CopyOf(fixed.strings, fixed.stringsCapacity, fixed.stringsUsed, false);
  table->hash = CopyOf(fixed.hash, fixed.hashSize, fixed.hashSize, false);
  table->atomText = CopyOf(fixed.atomText, fixed.atomCapacity, fixed.nextAtom, true);
  table->atomEntry = CopyOf(fixed.atomEntry, fixed.atomCapacity, fixed.nextAtom, true);
  if (!table->strings || !table->hash || !table->atomText || !table->atomEntry) {
    FreeAtoms(table);
    return false;
  }
  return true;
}

namespace {

// Frees the thread's kept table when the thread ends; registered by the
// first table kept.
struct KeptAtomsCloser {
  bool armed = false;
  ~KeptAtomsCloser() {
    atomTableClosed = true;
    FreeAtoms(&atable);
  }
};

thread_local KeptAtomsCloser keptAtomsCloser;

// The entry that holds an atom of the table, as recorded when the atom was
// given out, or -1 when it no longer does.
int EntryOfAtom(const AtomTable* table, int atom) {
  int index = table->atomEntry[atom];
  bool holds = index >= 0 && index < table->hashSize && table->hash[index].atom == atom;
  return holds ? index : -1;
}

}  // namespace

bool StartAtoms(AtomTable* table) {
  if (table->hash) return true;
  return InitAtoms(table, 0);
}

void RewindAtoms(AtomTable* table) {
  const AtomTable& fixed = FixedAtoms();
  bool keep = table->hash && fixed.strings && !atomTableClosed && table->hashSize == fixed.hashSize &&
              table->nextAtom >= fixed.nextAtom && table->stringsCapacity <= kMaxKeptStringsCapacity &&
              table->atomCapacity <= kMaxKeptAtomCapacity;
  // The latest entry first, so that each is removed from the table as it was
  // right after that entry was added.
  for (int atom = table->nextAtom - 1; keep && atom >= fixed.nextAtom; --atom) {
    int index = EntryOfAtom(table, atom);
    keep = index >= 0;
    if (keep) {
      table->hash[index] = AtomHashEntry{0, 0};
      --table->hashCount;
    }
  }
  if (!keep || table->hashCount != fixed.hashCount) {
    FreeAtoms(table);
    return;
  }
  std::size_t added = static_cast<std::size_t>(table->nextAtom - fixed.nextAtom);
  std::memset(table->atomText + fixed.nextAtom, 0, sizeof(int) * added);
  std::memset(table->atomEntry + fixed.nextAtom, 0, sizeof(int) * added);
  table->nextAtom = fixed.nextAtom;
  table->stringsUsed = fixed.stringsUsed;
  keptAtomsCloser.armed = true;
}

void FreeAtoms(AtomTable* table) {
  hostFree(table->strings);
  hostFree(table->hash);
  hostFree(table->atomText);
  hostFree(table->atomEntry);
  *table = AtomTable{};
}

int InternString(AtomTable* table, const char* text) {
  std::string_view view(text);
  return InternHashedText(table, view, HashOfText(view));
}

int InternHashedText(AtomTable* table, std::string_view text, int32_t hash) {
  // Most names are met again and again, and a new one mostly finds its first
  // entry free: one probe settles either. Other texts take the probe sequence.
  AtomHashEntry* entry = &table->hash[FirstIndex(table, hash)];
  if (entry->textOffset == 0) {
    if (!FillEntry(table, entry, text)) return 0;
  } else if (!EntryHolds(table, *entry, text)) {
    entry = EntryWithText(table, text, hash);
    if (!entry) return 0;
  }
  if (entry->atom != 0) return entry->atom;
  int atom = table->nextAtom;
  if (!GrowAtomArrays(table, atom + 1)) return 0;
  table->atomText[atom] = entry->textOffset;
  table->atomEntry[atom] = static_cast<int>(entry - table->hash);
  entry->atom = atom;
  table->nextAtom = atom + 1;
  return atom;
}

bool InternFixed(AtomTable* table, std::string_view text, int atom) {
  if (atom < 0) return false;
  AtomHashEntry* entry = EntryWithText(table, text, HashOfText(text));
  if (!entry || !GrowAtomArrays(table, atom + 1)) return false;
  entry->atom = atom;
  table->atomText[atom] = entry->textOffset;
  table->atomEntry[atom] = static_cast<int>(entry - table->hash);
  if (atom >= table->nextAtom) table->nextAtom = atom + 1;
  return true;
}

const char* GetAtomString(const AtomTable* table, int atom) {
  if (atom > 0 && atom < table->nextAtom) {
    int offset = table->atomText[atom];
    if (offset > 0 && offset < table->stringsUsed) return table->strings + offset;
    return "<internal error: bad soffset>";
  }
  if (atom == 0) return "<null atom>";
  if (atom == kEndOfInput) return "<EOF>";
  return "<invalid atom>";
}

const char* FixedTokenText(int code) {
  const AtomTable& fixed = FixedAtoms();
  if (!fixed.strings || code < 0 || code > kLastTokenCode) return nullptr;
  return AtomText(&fixed, code);
}

int ReversedAtom(const AtomTable* table, int atom) {
  if (atom > 0 && atom < table->nextAtom) return ReverseAtomBits(atom);
  return 0;
}

}  // namespace esslc
