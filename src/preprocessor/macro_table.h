// The macro table: one scope of macro records, searched by name atom. A
// record stays when its macro is #undef'd (it is only marked), so a later
// #define revives it without a redefinition message.
#pragma once

#include <cstdint>
#include <map>
#include <utility>

namespace esslc {

struct MemPool;
struct TokenRecording;

constexpr int kMacroBusy = 1;       // being expanded
constexpr int kMacroUndefined = 2;  // #undef'd

struct MacroEntry {
  int name;  // atom
  int32_t stringNumber;
  uint32_t line;
  int paramCount;
  int* params;  // null for an object-like macro
  TokenRecording* body;
  int flags;
};

// Ordered by the reversed name atom, as the table always was; the atom
// itself breaks ties, so two names never share a key.
using MacroTree = std::map<std::pair<int, int>, MacroEntry*>;

struct MacroScope {
  MemPool* pool;
  MacroTree* symbols;
  MacroScope* parent;
  MacroScope* nextScope;  // in the list of all scopes
};

// A scope in the pool; it leaves the list of scopes when the pool is freed.
MacroScope* NewScope(MemPool* pool);
// Null (after reporting) when the scope already holds the name.
MacroEntry* AddMacroSymbol(MacroScope* scope, int atom);
// Searches the scope, then its parents.
MacroEntry* LookUpMacro(MacroScope* scope, int atom);
// Defined: in the table and not #undef'd.
bool IsDefinedMacro(int atom);

}  // namespace esslc
