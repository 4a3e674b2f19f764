// The macro table: the parse's macro records, found by name atom. A record
// stays when its macro is #undef'd (it is only marked), so a later #define
// revives it without a redefinition message.
#pragma once

#include <cstdint>

namespace esslc {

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

// A new record in the parse's macro pool; null (after reporting) when the
// table already holds the name.
MacroEntry* AddMacroSymbol(int atom);
// Enters a record made elsewhere, for a name the table does not hold yet.
void EnterMacro(MacroEntry* entry);
// Null when no record has the name.
MacroEntry* LookUpMacro(int atom);
// Defined: in the table and not #undef'd.
bool IsDefinedMacro(int atom);

}  // namespace esslc
