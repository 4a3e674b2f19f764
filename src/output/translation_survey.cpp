#include "output/translation_survey.h"

#include <algorithm>
#include <string>

#include "output/desktop_names.h"
#include "output/glsl_type_text.h"
#include "platform/inlining.h"
#include "tree/child_order.h"

namespace esslc {

namespace {

bool isBoundQualifier(Qualifier qualifier) { return qualifier == EQualAttribute || qualifier == EQualUniform; }

// Only the built-in names start with "gl_": most names are told apart by
// their first character.
bool isBuiltInName(const PoolString& name) { return name.size() > 3 && name[0] == 'g' && name.compare(0, 3, "gl_") == 0; }

bool isCoreLookupName(const PoolString& name) {
  return name == "texture" || name == "textureProj" || name == "textureLod" || name == "textureProjLod";
}

// The variable an l-value expression writes: a[i].f.xy writes a.
SymbolNode* writtenVariable(TreeNode* target) {
  while (target) {
    if (target->nodeClass() == NodeClass::Symbol) return static_cast<SymbolNode*>(target);
    if (target->nodeClass() != NodeClass::Binary) return nullptr;
    BinaryNode* binary = static_cast<BinaryNode*>(target);
    switch (binary->getOp()) {
      case EOpDirectIndex:
      case EOpIndirectIndex:
      case EOpDirectIndexForStructure:
      case EOpVectorSwizzle: target = binary->getLeft(); break;
      default: return nullptr;
    }
  }
  return nullptr;
}

}  // namespace

TranslationSurvey::TranslationSurvey() {
  preVisit = true;
  inVisit = false;
  postVisit = false;
  rightToLeft = false;
}

// The survey needs only pre-visits, in tree order, and never declines a
// subtree, so it walks with a plain stack of the nodes still to visit rather
// than the general traversal: every child is pushed when its parent is
// visited, the first on top. A null entry marks the end of a for loop's
// initialiser, which the general traversal never enters but the writer
// prints: it is walked right after the loop's own visit. The statements at
// global level are walked one after the other, each fetching the memory of
// the next ahead.
void TranslationSurvey::survey(TreeNode* root) {
  if (!root) return;
  AggregateNode* unit = root->asAggregate();
  if (!unit || unit->getOp() != EOpSequence) {
    walk(root);
    return;
  }
  visit(root);
  walk_.reserve(kFirstWalkCapacity);
  const TreeNodeList& statements = unit->getChildren();
  prefetcher_.begin(statements);
  for (std::size_t i = 0; i < statements.size(); ++i) {
    prefetcher_.startStatement(statements, i);
    if (statements[i]) walk(statements[i]);
  }
}

// Inlined into walk: a call for each node would cost about as much as the
// visits of most.
ESSLC_ALWAYS_INLINE void TranslationSurvey::visit(TreeNode* node) {
  switch (node->nodeClass()) {
    case NodeClass::Symbol:
      visitSymbol(static_cast<SymbolNode*>(node));
      return;
    case NodeClass::Binary:
      visitBinary(VisitPre, static_cast<BinaryNode*>(node));
      return;
    case NodeClass::Unary:
      visitUnary(VisitPre, static_cast<UnaryNode*>(node));
      return;
    case NodeClass::Aggregate:
      visitAggregate(VisitPre, static_cast<AggregateNode*>(node));
      return;
    case NodeClass::Constant:
    case NodeClass::Selection:
    case NodeClass::Loop:
    case NodeClass::Branch:
      return;
  }
}

void TranslationSurvey::walk(TreeNode* top) {
  PoolVector<TreeNode*>& stack = walk_;
  stack.clear();
  stack.push_back(top);
  while (!stack.empty()) {
    TreeNode* node = stack.back();
    stack.pop_back();
    if (!node) {
      --loopInitialiserDepth_;
      continue;
    }
    prefetcher_.step();
    visit(node);
    pushChildrenLastFirst(node, stack);
    // A loop's initialiser is surveyed too, first, with its depth counted.
    if (node->nodeClass() == NodeClass::Loop) {
      if (TreeNode* init = static_cast<LoopNode*>(node)->getInit()) {
        ++loopInitialiserDepth_;
        stack.push_back(nullptr);
        __builtin_prefetch(init);
        stack.push_back(init);
      }
    }
  }
}

void TranslationSurvey::addRider(TreeVisitor* rider, bool intoLoopInitialisers, bool visitsSymbols) {
  if (riderCount_ == kMaxRiders) return;
  riders_[riderCount_++] = Rider{rider, intoLoopInitialisers, visitsSymbols};
  if (visitsSymbols) ++symbolRiders_;
}

void TranslationSurvey::visitSymbol(SymbolNode* node) {
  detector_.visitSymbol(node);
  if (symbolRiders_ != 0) forwardToRiders(true, [&](TreeVisitor* rider) { rider->visitSymbol(node); });
  const Type& type = node->getType();
  const std::string_view name = nameView(node->getName());
  const uint8_t named = name.empty() ? 0 : kNamedAnything;
  if (type.getBasicType() == EBasicStruct) noteStructureNames(type);
  if (isBuiltInName(node->getName())) {
    if (type.getQualifier() == EQualFragColor && name == "gl_FragColor") usesFragColor_ = true;
    if (name == "gl_FragData") fragDataSize_ = type.getArraySize() > 0 ? type.getArraySize() : 1;
  }
  NameFacts& facts = factsOf(node->getName());
  const uint8_t before = facts.uses;
  if (!isBoundQualifier(type.getQualifier())) {
    facts.uses |= named | kOwnName;
    if (isVarying(type.getQualifier()) && !(before & kVaryingName)) {
      facts.uses |= kVaryingName;
      varyingLines_.emplace(name, node->getLine());
    }
    return;
  }
  facts.uses |= named | kKeptName;
  // Attributes and uniforms are global and unique by name: their later uses
  // add nothing.
  if (before & kKeptName) return;
  noteKeptName(node->getName(), node->getLine());
  if (isCoreLookupName(node->getName())) hidesCoreLookups_ = true;
  if (type.getBasicType() == EBasicStruct) bindStructure(type);
}

// The structure and every structure its fields hold, walked with a list
// rather than by recursion; each is bound once.
void TranslationSurvey::bindStructure(const Type& type) {
  pending_.clear();
  pending_.push_back(&type);
  while (!pending_.empty()) {
    const Type* next = pending_.back();
    pending_.pop_back();
    const TypeList* fields = next->getStructure();
    if (!fields || !boundStructures_.insert(fields).second) continue;
    for (const TypeLine& field : *fields) {
      if (!field.type) continue;
      noteKeptName(field.type->getFieldName(), field.line);
      if (field.type->getBasicType() == EBasicStruct) pending_.push_back(field.type);
    }
  }
}

// The structure and the structures its fields hold, each counted once.
void TranslationSurvey::noteStructureNames(const Type& type) {
  if (type.getStructure() && namedStructures_.count(type.getStructure()) != 0) return;
  PoolVector<const Type*>& pending = structuresToName_;
  pending.clear();
  pending.push_back(&type);
  while (!pending.empty()) {
    const Type* next = pending.back();
    pending.pop_back();
    const TypeList* fields = next->getStructure();
    if (!fields || !namedStructures_.insert(fields).second) continue;
    const PoolString& name = next->getTypeName();
    ++structureNameCounts_[std::string_view(name.data(), name.size())];
    noteName(nameView(name), kOwnName);
    for (const TypeLine& field : *fields) {
      if (field.type && field.type->getBasicType() == EBasicStruct) pending.push_back(field.type);
    }
  }
}

// Functions (their names without the parameter decoration) and the
// structures they return or construct.
bool TranslationSurvey::visitAggregate(VisitPhase phase, AggregateNode* node) {
  detector_.visitAggregate(phase, node);
  forwardToRiders(false, [&](TreeVisitor* rider) { rider->visitAggregate(phase, node); });
  const PoolString& name = node->getName();
  std::string_view text(name.data(), name.size());
  const Operator op = node->getOp();
  if (op == EOpFunctionDefinition || op == EOpPrototype || (op == EOpFunctionCall && node->isUserDefined())) {
    noteName(functionNameOf(text), (text.empty() ? 0 : kNamedAnything) | kOwnName | kFunctionName);
  } else if (!text.empty()) {
    noteName(functionNameOf(text), kNamedAnything);
  }
  if (node->getType().getBasicType() == EBasicStruct) noteStructureNames(node->getType());
  return true;
}

bool TranslationSurvey::sharesName(const Type& structure) const {
  const PoolString& name = structure.getTypeName();
  std::string_view text(name.data(), name.size());
  auto found = structureNameCounts_.find(text);
  return hasUse(text, kNamedAnything) || (found != structureNameCounts_.end() && found->second > 1);
}

bool TranslationSurvey::isNameTaken(std::string_view name) const {
  return hasUse(name, kNamedAnything) || structureNameCounts_.count(name) != 0;
}

bool TranslationSurvey::isTaken(std::string_view candidate) const {
  if (hasUse(candidate, kKeptName | kOwnName) || changedNames_.count(candidate)) return true;
  // desktopName gives a name of the shader one more suffix.
  const std::string_view suffix = kRenameSuffix;
  if (candidate.size() <= suffix.size() || candidate.substr(candidate.size() - suffix.size()) != suffix) return false;
  const std::string_view stem = candidate.substr(0, candidate.size() - suffix.size());
  return hasUse(stem, kOwnName) && takesRenameSuffix(stem, dialect_);
}

void TranslationSurvey::chooseOwnNames(GlslDialect dialect) {
  dialect_ = dialect;
  namesChosen_ = true;
  ownNameChanges_.clear();
  suffixedNames_.clear();
  changedNames_.clear();
  // A shader without such a meeting, nearly every one, keeps desktopName's
  // names. The names that change are taken in sorted order, so the choice is
  // stable; a change depends on the changes before it only, so the others
  // need no order.
  PoolVector<std::string_view> changing;
  const std::string_view suffix = kRenameSuffix;
  for (auto& entry : names_.entries()) {
    const std::string_view name = entry.name;
    NameFacts& facts = entry.facts;
    facts.desktop = name;
    if (!(facts.uses & kOwnName)) continue;
    const bool renamed = takesRenameSuffix(name, dialect);
    PoolString desktop;
    if (renamed) {
      desktop.reserve(name.size() + suffix.size());
      desktop.append(name).append(suffix);
    }
    const bool meetsKeptName = renamed && hasUse(nameView(desktop), kKeptName);
    const bool hidesBuiltIns = !renamed && (facts.uses & kFunctionName) && isEsBuiltInFunctionName(name);
    // A varying must keep the name the other shader kind gives it.
    if ((meetsKeptName || hidesBuiltIns) && varyingLines_.count(name) == 0) {
      changing.push_back(name);
    } else if (renamed) {
      facts.desktop = nameView(suffixedNames_.emplace(name, std::move(desktop)).first->second);
    }
  }
  std::sort(changing.begin(), changing.end());
  for (std::string_view name : changing) {
    std::string desktop = desktopName(name, dialect);
    do {
      desktop += kRenameSuffix;
    } while (isTaken(desktop));
    auto added = ownNameChanges_.emplace(name, PoolString(desktop.data(), desktop.size()));
    NameFacts& facts = *names_.find(name);
    facts.desktop = nameView(added.first->second);
    changedNames_.insert(facts.desktop);
  }
}

std::string TranslationSurvey::ownName(std::string_view name) const {
  auto change = ownNameChanges_.find(name);
  if (change != ownNameChanges_.end()) return std::string(change->second.data(), change->second.size());
  return desktopName(name, dialect_);
}

// The own names met by the survey, nearly every name written, have their
// text ready; any other goes through ownName.
bool TranslationSurvey::ownNameText(std::string_view name, std::string_view* text) const {
  if (!namesChosen_) return false;
  const NameFacts* found = names_.find(name);
  if (!found || !(found->uses & kOwnName)) return false;
  *text = found->desktop;
  return true;
}


std::string TranslationSurvey::coreOutputName(std::string_view fixedName) const {
  std::string name(fixedName);
  if (!hasUse(fixedName, kKeptName)) return name;
  do {
    name += kRenameSuffix;
  } while (isTaken(name));
  return name;
}

void TranslationSurvey::noteKeptName(const PoolString& name, SourceLocation line) {
  std::string_view text(name.data(), name.size());
  if (!isDesktopReservedWord(text) || !warnedNames_.insert(text).second) return;
  keptReservedNames_.push_back(KeptName{&name, line});
}

void TranslationSurvey::noteWrite(TreeNode* target) {
  SymbolNode* variable = writtenVariable(target);
  if (variable && nameView(variable->getName()) == "gl_Position") assignsPosition_ = true;
}

bool TranslationSurvey::visitBinary(VisitPhase, BinaryNode* node) {
  if (node->modifiesOperand()) noteWrite(node->getLeft());
  return true;
}

bool TranslationSurvey::visitUnary(VisitPhase, UnaryNode* node) {
  if (node->modifiesOperand()) noteWrite(node->getOperand());
  return true;
}


void TranslationSurvey::reportKeptReservedNames(InfoText& info) const {
  for (const KeptName& kept : keptReservedNames_) {
    std::string text = "'" + std::string(kept.name->data(), kept.name->size()) +
                       "' : desktop GLSL reserves this name; it is kept as written for the host to bind, "
                       "and the desktop driver may refuse it";
    info.message(EMsgWarning, text.c_str(), kept.line);
  }
  // The same whatever the dialect: the core ones rename more names.
  // Most varyings keep their name in every dialect: only a renamed one can
  // meet another name.
  const auto renamedMeetsKeptName = [this](std::string_view name, GlslDialect dialect) {
    return takesRenameSuffix(name, dialect) && hasUse(desktopName(name, dialect), kKeptName);
  };
  for (const auto& [name, line] : varyingLines_) {
    if (hasUse(name, kKeptName)) continue;
    if (!renamedMeetsKeptName(name, GlslDialect::Compatibility) && !renamedMeetsKeptName(name, GlslDialect::Core150))
      continue;
    std::string text = "'" + std::string(name) +
                       "' : the desktop name of this varying is that of an attribute or uniform; "
                       "the desktop driver may refuse it";
    info.message(EMsgWarning, text.c_str(), line);
  }
}

}  // namespace esslc
