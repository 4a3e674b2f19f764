#include "types/symbol_table.h"

#include <algorithm>
#include <cstring>

#include "tree/constant_union.h"

namespace esslc {

namespace {

ConstantUnion* newCells(int32_t count) {
  std::size_t cells = count > 0 ? static_cast<std::size_t>(count) : 0;
  return static_cast<ConstantUnion*>(newFromCurrentPool(cells * sizeof(ConstantUnion)));
}

}  // namespace

// --- Symbol ---

Symbol::~Symbol() = default;


// --- Variable ---

Variable::Variable(const PoolString* name, const Type& type, bool declaresType)
    : Symbol(Kind::Variable, name), declaresType_(declaresType), type_(type) {}

Variable::Variable(std::string_view name, const Type& type, bool declaresType)
    : Variable(newPoolString(name), type, declaresType) {}

void Variable::dump(InfoText& text) const {
  text << getName() << ": " << qualifierText(type_.getQualifier()) << " " << precisionText(type_.getPrecision()) << " "
       << basicTypeText(type_.getBasicType());
  if (type_.isArray()) text << "[0]";
  text << "\n";
}

Variable* Variable::clone(const StructureRemap& remap) const {
  Type copiedType;
  copiedType.copyFrom(type_, remap);
  Variable* copy = new Variable(getName(), copiedType, declaresType_);
  copy->setUniqueId(getUniqueId());
  // Only the first cell travels with a copy.
  if (constantValues_) {
    copy->constantValues_ = newCells(1);
    std::memcpy(copy->constantValues_, constantValues_, sizeof(ConstantUnion));
  }
  return copy;
}

ConstantUnion* Variable::constantValues() {
  if (!constantValues_) constantValues_ = newCells(type_.objectSize());
  return constantValues_;
}

// --- Function ---

Function::Function(const PoolString* name, const Type& returnType, Operator builtInOp)
    : Symbol(Kind::Function, name), returnType_(returnType), decoratedName_(name->data(), name->size()), builtInOp_(builtInOp) {
  decoratedName_ += '(';
}

Function::Function(std::string_view name, const Type& returnType, Operator builtInOp)
    : Function(newPoolString(name), returnType, builtInOp) {}

void Function::addParameter(const Parameter& parameter) {
  parameters_.push_back(parameter);
  parameter.type->appendDecoratedName(decoratedName_, kMaxFunctionKeyLength);
}

void Function::addArgument(const Type& type) {
  const std::size_t index = parameters_.size();
  Type* copy = nullptr;
  if (index < argumentTypes_.size()) {
    copy = argumentTypes_[index];
    *copy = type;
  } else {
    copy = new Type(type);
    // Only the first few are kept: a call with thousands of arguments would
    // otherwise hold a second list of them.
    if (index < kKeptArgumentTypes) {
      if (argumentTypes_.empty()) argumentTypes_.reserve(kKeptArgumentTypes);
      argumentTypes_.push_back(copy);
    }
  }
  parameters_.push_back(Parameter{nullptr, copy});
}

void Function::resetForCall(const PoolString* name, const Type& returnType, Operator builtInOp) {
  setName(name);
  setUniqueId(0);
  parameters_.clear();
  returnType_ = returnType;
  decoratedName_.assign(name->data(), name->size());
  decoratedName_ += '(';
  builtInOp_ = builtInOp;
  extensionName_ = nullptr;
  hasBody_ = false;
}

void Function::writeCallKey(PoolString& key) const {
  // Most calls pass a few scalars, vectors or matrices: their key is short,
  // far below the key limit, and is written on the stack and copied once.
  char text[256];
  std::size_t length = getName().size();
  if (length + 1 + parameters_.size() * Type::kShortDecorationLength <= sizeof text) {
    std::memcpy(text, getName().data(), length);
    text[length++] = '(';
    bool basicOnly = true;
    for (const Parameter& parameter : parameters_) {
      if (parameter.type->getBasicType() == EBasicStruct) {
        basicOnly = false;
        break;
      }
      length += parameter.type->shortDecoration(text + length);
    }
    if (basicOnly) {
      key.assign(text, length);
      return;
    }
  }
  key.assign(getName().data(), getName().size());
  key += '(';
  for (const Parameter& parameter : parameters_) parameter.type->appendDecoratedName(key, kMaxFunctionKeyLength);
}

void Function::setExtensionName(std::string_view name) { extensionName_ = newPoolString(name); }

void Function::dump(InfoText& text) const {
  text << getName() << ": " << basicTypeText(returnType_.getBasicType()) << " " << decoratedName_ << "\n";
}

Function* Function::clone(const StructureRemap& remap) const {
  Type copiedReturn;
  copiedReturn.copyFrom(returnType_, remap);
  Function* copy = new Function(getName(), copiedReturn, builtInOp_);
  copy->setUniqueId(getUniqueId());
  copy->parameters_.reserve(parameters_.size());
  for (const Parameter& parameter : parameters_)
    copy->parameters_.push_back({newPoolCopy(parameter.name), parameter.type->clone(remap)});
  copy->decoratedName_ = decoratedName_;
  copy->hasBody_ = hasBody_;
  return copy;
}

// --- SymbolLevel ---

bool SymbolLevel::insert(Symbol* symbol) {
  // A variable or structure is keyed by its plain name: one hash serves both
  // the check for functions of that name and the insertion.
  if (symbol->isFunction()) return insertBesideFunctions(symbol);
  HashedKey key(symbol->getName());
  if (hasFunction(key)) return false;
  return insertUnder(key, symbol);
}

bool SymbolLevel::insertBesideFunctions(Symbol* symbol) {
  return insertUnder(HashedKey(symbol->decoratedName()), symbol);
}

// Inline: every identifier probes it in each scope it passes.
inline SymbolLevel::Slot& SymbolLevel::slotFor(const HashedKey& key) const {
  const uint32_t mask = capacity_ - 1;
  for (uint32_t i = static_cast<uint32_t>(key.hash) & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (!slot.symbol) return slot;
    if (slot.hash == key.hash && std::string_view(slot.symbol->decoratedName()) == key.text) return slot;
  }
}

void SymbolLevel::grow() {
  const Slot* old = slots_;
  const uint32_t oldCapacity = capacity_;
  capacity_ = oldCapacity ? oldCapacity * 2 : 8;
  // The old array stays in the pool: the doublings add up to less than the
  // final array.
  slots_ = static_cast<Slot*>(newFromCurrentPool(sizeof(Slot) * capacity_));
  std::memset(static_cast<void*>(slots_), 0, sizeof(Slot) * capacity_);
  const uint32_t mask = capacity_ - 1;
  for (uint32_t i = 0; i < oldCapacity; ++i) {
    if (!old[i].symbol) continue;
    uint32_t at = static_cast<uint32_t>(old[i].hash) & mask;
    while (slots_[at].symbol) at = (at + 1) & mask;
    slots_[at] = old[i];
  }
}

void SymbolLevel::clear() {
  if (capacity_ > kKeptSlots) {
    slots_ = nullptr;
    capacity_ = 0;
  } else if (count_ > 0) {
    std::memset(static_cast<void*>(slots_), 0, sizeof(Slot) * capacity_);
  }
  count_ = 0;
  // A fresh table rather than clear(), which would wipe every bucket of a
  // scope that once held many local prototypes at each later reuse.
  if (!overloads_.empty()) overloads_ = OverloadMap(overloads_.get_allocator());
}

bool SymbolLevel::insertUnder(const HashedKey& key, Symbol* symbol) {
  // At most half full, so that probes stay short and always end.
  if ((count_ + 1) * 2 > capacity_) grow();
  Slot& slot = slotFor(key);
  if (slot.symbol) return false;
  slot = Slot{key.hash, symbol};
  ++count_;
  if (Function* function = symbol->asFunction()) {
    auto entry = overloads_.try_emplace(HashedKey(function->getName()), Overloads(overloads_.get_allocator())).first;
    entry->second.push_back(function);
  }
  return true;
}

bool SymbolLevel::hasFunction(const HashedKey& name) const {
  auto found = overloads_.find(name);
  return found != overloads_.end() && !found->second.empty();
}

Symbol* SymbolLevel::find(const HashedKey& key) const {
  // Most scopes a lookup passes through are small blocks, many empty.
  if (count_ == 0) return nullptr;
  return slotFor(key).symbol;
}

Symbol* SymbolLevel::remove(std::string_view key) {
  if (count_ == 0) return nullptr;
  Slot* hole = &slotFor(HashedKey(key));
  Symbol* symbol = hole->symbol;
  if (!symbol) return nullptr;
  // Shifts later slots of the same probe run back into the hole, so that no
  // marker of a removed symbol is needed and every lookup still finds its
  // key before the first empty slot.
  const uint32_t mask = capacity_ - 1;
  uint32_t holeIndex = static_cast<uint32_t>(hole - slots_);
  for (uint32_t next = (holeIndex + 1) & mask; slots_[next].symbol; next = (next + 1) & mask) {
    const uint32_t home = static_cast<uint32_t>(slots_[next].hash) & mask;
    if (((next - home) & mask) < ((next - holeIndex) & mask)) continue;
    slots_[holeIndex] = slots_[next];
    holeIndex = next;
  }
  slots_[holeIndex] = Slot{0, nullptr};
  --count_;
  if (Function* function = symbol->asFunction()) {
    Overloads& overloads = overloads_.find(HashedKey(function->getName()))->second;
    overloads.erase(std::find(overloads.begin(), overloads.end(), function));
  }
  return symbol;
}

template <class Visit>
void SymbolLevel::forEachOverload(std::string_view name, Visit visit) {
  auto found = overloads_.find(HashedKey(name));
  if (found == overloads_.end()) return;
  for (Function* function : found->second) visit(*function);
}

void SymbolLevel::bindOperator(std::string_view name, Operator op) {
  forEachOverload(name, [op](Function& function) { function.setBuiltInOp(op); });
}

void SymbolLevel::bindExtension(std::string_view name, std::string_view extensionName) {
  forEachOverload(name, [extensionName](Function& function) { function.setExtensionName(extensionName); });
}

// --- SymbolTable ---

SymbolTable::~SymbolTable() {
  while (levels_.size() > 1) popLevel();
}

void SymbolTable::pushLevel() {
  if (freeLevels_.empty()) {
    levels_.push_back(new SymbolLevel());
  } else {
    levels_.push_back(freeLevels_.back());
    freeLevels_.pop_back();
  }
  precisionLevels_.emplace_back();
}

void SymbolTable::popLevel() {
  if (levels_.empty() || (builtInsShared_ && levels_.size() == 1)) return;
  // The level is not destroyed: it and its table live in the pool like its
  // symbols. Its symbols stay valid for the tree that refers to them.
  SymbolLevel* popped = levels_.back();
  levels_.pop_back();
  precisionLevels_.pop_back();
  // The user's global level goes with the compile, and with it every kept
  // level: their memory is the compile's.
  if (levels_.size() <= 1) {
    freeLevels_.clear();
    return;
  }
  popped->clear();
  freeLevels_.push_back(popped);
}

int32_t SymbolTable::nextUniqueId() {
  // Ids never overflow: past the largest 32-bit value they start again just
  // above the built-ins, whose ids stay unique.
  if (uniqueIdCounter_ == INT32_MAX) uniqueIdCounter_ = lastBuiltInId_;
  ++uniqueIdCounter_;
  if (levels_.size() <= 1) lastBuiltInId_ = uniqueIdCounter_;
  return uniqueIdCounter_;
}

bool SymbolTable::insert(Symbol* symbol) {
  symbol->setUniqueId(nextUniqueId());
  if (levels_.empty()) return false;
  return levels_.back()->insert(symbol);
}

bool SymbolTable::insertBesideFunctions(Symbol* symbol) {
  symbol->setUniqueId(nextUniqueId());
  return !levels_.empty() && levels_.back()->insertBesideFunctions(symbol);
}

Symbol* SymbolTable::removeFromTopLevel(std::string_view key) {
  return levels_.empty() ? nullptr : levels_.back()->remove(key);
}

bool SymbolTable::restoreToTopLevel(Symbol* symbol) { return !levels_.empty() && levels_.back()->insert(symbol); }

Symbol* SymbolTable::findInTopLevel(std::string_view key) const {
  return levels_.empty() ? nullptr : levels_.back()->find(key);
}

Symbol* SymbolTable::find(std::string_view name, bool* builtIn, bool* sameScope) const {
  return find(HashedKey(name), builtIn, sameScope);
}

Symbol* SymbolTable::find(const HashedKey& key, bool* builtIn, bool* sameScope) const {
  for (std::size_t level = levels_.size(); level-- > 0;) {
    Symbol* symbol = levels_[level]->find(key);
    if (!symbol) continue;
    if (builtIn) *builtIn = level == 0;
    if (sameScope) *sameScope = level + 1 == levels_.size();
    return symbol;
  }
  if (builtIn) *builtIn = true;
  if (sameScope) *sameScope = levels_.size() == 1;
  return nullptr;
}

void SymbolTable::declareDefaultPrecision(BasicType type, Precision precision) {
  if (precisionLevels_.empty()) return;
  PrecisionScope& scope = precisionLevels_.back();
  if (type == EBasicFloat) scope.floatPrecision = precision;
  if (type == EBasicInt) scope.intPrecision = precision;
}

Precision SymbolTable::defaultPrecisionFor(BasicType type) const {
  if (type != EBasicFloat && type != EBasicInt) return EPrecNone;
  for (std::size_t level = precisionLevels_.size(); level-- > 0;) {
    const PrecisionScope& scope = precisionLevels_[level];
    Precision precision = type == EBasicFloat ? scope.floatPrecision : scope.intPrecision;
    if (precision != EPrecNone) return precision;
  }
  return EPrecNone;
}

SymbolTable::BuiltInScope SymbolTable::builtInScope() const {
  if (levels_.empty()) return BuiltInScope();
  return BuiltInScope{levels_[0], precisionLevels_[0], uniqueIdCounter_, lastBuiltInId_};
}

void SymbolTable::startFromBuiltIns(const BuiltInScope& builtIns) {
  if (!levels_.empty() || !builtIns.level) return;
  levels_.push_back(builtIns.level);
  builtInsShared_ = true;
  precisionLevels_.push_back(builtIns.precisions);
  uniqueIdCounter_ = builtIns.uniqueIdCounter;
  lastBuiltInId_ = builtIns.lastBuiltInId;
}

SymbolLevel* SymbolTable::levelAt(std::size_t index) const { return index < levels_.size() ? levels_[index] : nullptr; }

}  // namespace esslc
