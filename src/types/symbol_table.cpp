#include "types/symbol_table.h"

#include <algorithm>
#include <cstring>

#include "tree/constant_union.h"

namespace esslc {

namespace {

PoolString* newPoolCopy(const PoolString* text) {
  if (!text) return nullptr;
  return new (newFromCurrentPool(sizeof(PoolString))) PoolString(text->data(), text->size());
}

ConstantUnion* newCells(int32_t count) {
  std::size_t cells = count > 0 ? static_cast<std::size_t>(count) : 0;
  return static_cast<ConstantUnion*>(newFromCurrentPool(cells * sizeof(ConstantUnion)));
}

}  // namespace

// --- Symbol ---

Symbol::Symbol(std::string_view name) : name_(name.data(), name.size()) {}

Symbol::~Symbol() = default;

Variable* Symbol::asVariable() { return isVariable() ? static_cast<Variable*>(this) : nullptr; }
const Variable* Symbol::asVariable() const { return isVariable() ? static_cast<const Variable*>(this) : nullptr; }
Function* Symbol::asFunction() { return isFunction() ? static_cast<Function*>(this) : nullptr; }
const Function* Symbol::asFunction() const { return isFunction() ? static_cast<const Function*>(this) : nullptr; }

// --- Variable ---

Variable::Variable(std::string_view name, const Type& type, bool declaresType)
    : Symbol(name), type_(type), declaresType_(declaresType) {}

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

Function::Function(std::string_view name, const Type& returnType, Operator builtInOp)
    : Symbol(name), returnType_(returnType), decoratedName_(name.data(), name.size()), builtInOp_(builtInOp) {
  decoratedName_ += '(';
}

void Function::addParameter(const Parameter& parameter) {
  parameters_.push_back(parameter);
  parameter.type->appendDecoratedName(decoratedName_, kMaxFunctionKeyLength);
}

void Function::writeCallKey(PoolString& key) const {
  key.assign(getName().data(), getName().size());
  key += '(';
  for (const Parameter& parameter : parameters_) parameter.type->appendDecoratedName(key, kMaxFunctionKeyLength);
}

void Function::setExtensionName(std::string_view name) { extensionName_.assign(name.data(), name.size()); }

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

bool SymbolLevel::insertUnder(const HashedKey& key, Symbol* symbol) {
  if (!byKey_.emplace(key, symbol).second) return false;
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
  auto found = byKey_.find(key);
  return found == byKey_.end() ? nullptr : found->second;
}

Symbol* SymbolLevel::remove(std::string_view key) {
  auto found = byKey_.find(HashedKey(key));
  if (found == byKey_.end()) return nullptr;
  Symbol* symbol = found->second;
  byKey_.erase(found);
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
  levels_.push_back(new SymbolLevel());
  precisionLevels_.emplace_back();
}

void SymbolTable::popLevel() {
  if (levels_.empty() || (builtInsShared_ && levels_.size() == 1)) return;
  // The level is not destroyed: it and its tables live in the pool like its
  // symbols, and tearing the tables down would only walk every entry to give
  // back nothing.
  levels_.pop_back();
  precisionLevels_.pop_back();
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
