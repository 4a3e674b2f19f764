#include "preprocessor/macro_table.h"

#include "platform/thread_local.h"
#include "preprocessor/atom_table.h"
#include "preprocessor/mem_pool.h"
#include "preprocessor/preprocessor_state.h"
#include "preprocessor/preprocessor_tokens.h"

namespace esslc {

namespace {

// The scopes of the thread's running parse.
ESSLC_THREAD_LOCAL MacroScope* scopeList = nullptr;

void RemoveScope(void* argument) {
  auto* scope = static_cast<MacroScope*>(argument);
  for (MacroScope** link = &scopeList; *link; link = &(*link)->nextScope) {
    if (*link == scope) {
      *link = scope->nextScope;
      break;
    }
  }
  delete scope->symbols;
  scope->symbols = nullptr;
}

MacroTree::key_type KeyOf(int atom) { return {ReversedAtom(&atable, atom), atom}; }

// Records of names in the parse's own scope, which has no parent, are also
// indexed by atom (names come after the fixed token codes; MayExpandMacro
// reads the index too). Records are never removed before the scope goes, so
// the index always agrees with the tree.
bool IsIndexed(const MacroScope* scope, int atom) {
  return atom > kLastTokenCode && cpp && scope == cpp->macros && !scope->parent;
}

std::size_t IndexOf(int atom) { return static_cast<std::size_t>(atom - kLastTokenCode - 1); }

}  // namespace

MacroScope* NewScope(MemPool* pool) {
  auto* scope = static_cast<MacroScope*>(PoolAlloc(pool, sizeof(MacroScope)));
  *scope = MacroScope{pool, new MacroTree(), nullptr, scopeList};
  scopeList = scope;
  PoolAddCleanup(pool, RemoveScope, scope);
  return scope;
}

MacroEntry* AddMacroSymbol(MacroScope* scope, int atom) {
  auto key = KeyOf(atom);
  if (scope->symbols->count(key)) {
    // The message has always read like this.
    ReportError("GetAtomString(atable, fSymb->name)");
    return nullptr;
  }
  auto* entry = static_cast<MacroEntry*>(PoolAlloc(scope->pool, sizeof(MacroEntry)));
  *entry = MacroEntry{atom, 0, 0, 0, nullptr, nullptr, 0};
  if (cpp && cpp->services) {
    entry->stringNumber = cpp->services->stringNumber();
    entry->line = cpp->services->lineNumber();
  }
  scope->symbols->emplace(key, entry);
  if (IsIndexed(scope, atom)) {
    std::vector<MacroEntry*>& byAtom = cpp->macroByAtom;
    if (IndexOf(atom) >= byAtom.size()) byAtom.resize(IndexOf(atom) + 1);
    byAtom[IndexOf(atom)] = entry;
  }
  return entry;
}

MacroEntry* LookUpMacro(MacroScope* scope, int atom) {
  if (IsIndexed(scope, atom)) {
    const std::vector<MacroEntry*>& byAtom = cpp->macroByAtom;
    return IndexOf(atom) < byAtom.size() ? byAtom[IndexOf(atom)] : nullptr;
  }
  auto key = KeyOf(atom);
  for (; scope; scope = scope->parent) {
    auto found = scope->symbols->find(key);
    if (found != scope->symbols->end()) return found->second;
  }
  return nullptr;
}

bool IsDefinedMacro(int atom) {
  MacroEntry* entry = LookUpMacro(cpp->macros, atom);
  return entry && !(entry->flags & kMacroUndefined);
}

}  // namespace esslc
