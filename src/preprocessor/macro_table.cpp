#include "preprocessor/macro_table.h"

#include "preprocessor/mem_pool.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/preprocessor_tokens.h"

namespace esslc {

namespace {

// The records are indexed by atom from the first atom after the fixed token
// codes on: a name is found by one index, and the many names no macro uses
// cost no search at all. Token codes are never names, so no record has one.
// Records are never removed before the parse ends.
bool IsName(int atom) { return atom > kLastTokenCode; }

std::size_t IndexOf(int atom) { return static_cast<std::size_t>(atom - kLastTokenCode - 1); }

}  // namespace

MacroEntry* AddMacroSymbol(int atom) {
  if (!IsName(atom)) return nullptr;
  std::vector<MacroEntry*>& byAtom = cpp->macroByAtom;
  if (IndexOf(atom) >= byAtom.size()) byAtom.resize(IndexOf(atom) + 1);
  if (byAtom[IndexOf(atom)]) {
    // The message has always read like this.
    ReportError("GetAtomString(atable, fSymb->name)");
    return nullptr;
  }
  auto* entry = static_cast<MacroEntry*>(PoolAlloc(cpp->macroPool, sizeof(MacroEntry)));
  *entry = MacroEntry{atom, 0, 0, 0, nullptr, nullptr, 0};
  if (cpp->services) {
    entry->stringNumber = cpp->services->stringNumber();
    entry->line = cpp->services->lineNumber();
  }
  EnterMacro(entry);
  return entry;
}

void EnterMacro(MacroEntry* entry) {
  if (!IsName(entry->name)) return;
  std::vector<MacroEntry*>& byAtom = cpp->macroByAtom;
  if (IndexOf(entry->name) >= byAtom.size()) byAtom.resize(IndexOf(entry->name) + 1);
  byAtom[IndexOf(entry->name)] = entry;
}

MacroEntry* LookUpMacro(int atom) {
  const std::vector<MacroEntry*>& byAtom = cpp->macroByAtom;
  return IsName(atom) && IndexOf(atom) < byAtom.size() ? byAtom[IndexOf(atom)] : nullptr;
}

bool IsDefinedMacro(int atom) {
  MacroEntry* entry = LookUpMacro(atom);
  return entry && !(entry->flags & kMacroUndefined);
}

}  // namespace esslc
