#include "output/translation_survey.h"

#include <string>

#include "output/desktop_names.h"
#include "output/glsl_type_text.h"

namespace esslc {

namespace {

bool isBoundQualifier(Qualifier qualifier) { return qualifier == EQualAttribute || qualifier == EQualUniform; }

bool isCoreLookupName(const PoolString& name) {
  return name == "texture" || name == "textureProj" || name == "textureLod" || name == "textureProjLod";
}

// The variable an l-value expression writes: a[i].f.xy writes a.
SymbolNode* writtenVariable(TreeNode* target) {
  while (target) {
    if (SymbolNode* symbol = target->asSymbol()) return symbol;
    BinaryNode* binary = target->asBinary();
    if (!binary) return nullptr;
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

std::string_view nameView(const PoolString& name) { return std::string_view(name.data(), name.size()); }

}  // namespace

TranslationSurvey::TranslationSurvey() {
  preVisit = true;
  inVisit = false;
  postVisit = false;
  rightToLeft = false;
}

void TranslationSurvey::survey(TreeNode* root) {
  if (root) root->traverse(this);
}

void TranslationSurvey::visitSymbol(SymbolNode* node) {
  detector_.visitSymbol(node);
  const Type& type = node->getType();
  if (!node->getName().empty()) otherNames_.insert(std::string_view(node->getName().data(), node->getName().size()));
  if (type.getBasicType() == EBasicStruct) noteStructureNames(type);
  if (type.getQualifier() == EQualFragColor && node->getName() == "gl_FragColor") usesFragColor_ = true;
  if (node->getName() == "gl_FragData") fragDataSize_ = type.getArraySize() > 0 ? type.getArraySize() : 1;
  if (!isBoundQualifier(type.getQualifier())) {
    ownNames_.insert(nameView(node->getName()));
    if (isVarying(type.getQualifier())) varyingLines_.emplace(nameView(node->getName()), node->getLine());
    return;
  }
  keptNames_.insert(nameView(node->getName()));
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
  PoolVector<const Type*> pending;
  pending.push_back(&type);
  while (!pending.empty()) {
    const Type* next = pending.back();
    pending.pop_back();
    const TypeList* fields = next->getStructure();
    if (!fields || !namedStructures_.insert(fields).second) continue;
    const PoolString& name = next->getTypeName();
    ++structureNameCounts_[std::string_view(name.data(), name.size())];
    ownNames_.insert(nameView(name));
    for (const TypeLine& field : *fields) {
      if (field.type && field.type->getBasicType() == EBasicStruct) pending.push_back(field.type);
    }
  }
}

// Functions (their names without the parameter decoration) and the
// structures they return or construct.
bool TranslationSurvey::visitAggregate(VisitPhase phase, AggregateNode* node) {
  detector_.visitAggregate(phase, node);
  const PoolString& name = node->getName();
  std::string_view text(name.data(), name.size());
  if (!text.empty()) otherNames_.insert(text.substr(0, text.find('(')));
  const Operator op = node->getOp();
  if (op == EOpFunctionDefinition || op == EOpPrototype || (op == EOpFunctionCall && node->isUserDefined())) {
    ownNames_.insert(functionNameOf(text));
    functionNames_.insert(functionNameOf(text));
  }
  if (node->getType().getBasicType() == EBasicStruct) noteStructureNames(node->getType());
  return true;
}

bool TranslationSurvey::sharesName(const Type& structure) const {
  const PoolString& name = structure.getTypeName();
  std::string_view text(name.data(), name.size());
  auto found = structureNameCounts_.find(text);
  return otherNames_.count(text) != 0 || (found != structureNameCounts_.end() && found->second > 1);
}

bool TranslationSurvey::isNameTaken(std::string_view name) const {
  return otherNames_.count(name) != 0 || structureNameCounts_.count(name) != 0;
}

bool TranslationSurvey::isTaken(std::string_view candidate) const {
  if (keptNames_.count(candidate) || ownNames_.count(candidate) || changedNames_.count(candidate)) return true;
  // desktopName gives a name of the shader one more suffix.
  const std::string_view suffix = kRenameSuffix;
  if (candidate.size() <= suffix.size() || candidate.substr(candidate.size() - suffix.size()) != suffix) return false;
  const std::string_view stem = candidate.substr(0, candidate.size() - suffix.size());
  return ownNames_.count(stem) != 0 && takesRenameSuffix(stem, dialect_);
}

void TranslationSurvey::chooseOwnNames(GlslDialect dialect) {
  dialect_ = dialect;
  ownNameChanges_.clear();
  changedNames_.clear();
  // A shader without such a meeting, nearly every one, keeps desktopName's
  // names; the set is walked in order, so the choice is stable.
  for (std::string_view name : ownNames_) {
    std::string desktop = desktopName(name, dialect);
    const bool renamed = desktop.size() != name.size();
    const bool meetsKeptName = renamed && keptNames_.count(desktop) != 0;
    const bool hidesBuiltIns = !renamed && functionNames_.count(name) != 0 && isEsBuiltInFunctionName(name);
    // A varying must keep the name the other shader kind gives it.
    if ((!meetsKeptName && !hidesBuiltIns) || varyingLines_.count(name) != 0) continue;
    do {
      desktop += kRenameSuffix;
    } while (isTaken(desktop));
    auto added = ownNameChanges_.emplace(name, PoolString(desktop.data(), desktop.size()));
    changedNames_.insert(nameView(added.first->second));
  }
}

std::string TranslationSurvey::ownName(std::string_view name) const {
  auto change = ownNameChanges_.find(name);
  if (change != ownNameChanges_.end()) return std::string(change->second.data(), change->second.size());
  return desktopName(name, dialect_);
}

std::string TranslationSurvey::coreOutputName(std::string_view fixedName) const {
  std::string name(fixedName);
  if (keptNames_.count(fixedName) == 0) return name;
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
  if (variable && variable->getName() == "gl_Position") assignsPosition_ = true;
}

bool TranslationSurvey::visitBinary(VisitPhase, BinaryNode* node) {
  if (node->modifiesOperand()) noteWrite(node->getLeft());
  return true;
}

bool TranslationSurvey::visitUnary(VisitPhase, UnaryNode* node) {
  if (node->modifiesOperand()) noteWrite(node->getOperand());
  return true;
}

// The traversal never enters a for loop's initialiser; the writer prints it.
bool TranslationSurvey::visitLoop(VisitPhase, LoopNode* node) {
  if (TreeNode* init = node->getInit()) init->traverse(this);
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
  for (const auto& [name, line] : varyingLines_) {
    if (keptNames_.count(name)) continue;
    const std::string compatibility = desktopName(name, GlslDialect::Compatibility);
    const std::string core = desktopName(name, GlslDialect::Core150);
    if (!(compatibility.size() != name.size() && keptNames_.count(compatibility)) &&
        !(core.size() != name.size() && keptNames_.count(core)))
      continue;
    std::string text = "'" + std::string(name) +
                       "' : the desktop name of this varying is that of an attribute or uniform; "
                       "the desktop driver may refuse it";
    info.message(EMsgWarning, text.c_str(), line);
  }
}

}  // namespace esslc
