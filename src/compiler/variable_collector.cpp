#include "compiler/variable_collector.h"

#include "runtime/pool_containers.h"
#include "tree/intermediate.h"
#include "types/type.h"

namespace esslc {

namespace {

// The breakdown of all attributes and uniforms may cost this many bytes, an
// entry or expanded struct value costing its record and its name. Real
// shaders stay far below it: GL itself allows only a few thousand uniform
// vectors.
constexpr std::size_t kMaxCollectionCost = std::size_t{8} << 20;
// Struct members nested deeper than this are not listed.
constexpr int kMaxCollectedStructNesting = 64;
// The room a list gets at its first entry.
constexpr std::size_t kFirstListCapacity = 8;

const char* const kTruncatedWarning = "too many or too deeply nested attribute and uniform members to list; the lists are incomplete";

uint32_t glVectorType(const Type& type, uint32_t scalar, uint32_t vec2, uint32_t vec3, uint32_t vec4) {
  switch (type.getNominalSize()) {
    case 1: return scalar;
    case 2: return vec2;
    case 3: return vec3;
    case 4: return vec4;
    default: return GL_NONE_TYPE;
  }
}

// An array declared without a size has as many elements as its constant
// indexes reach.
int32_t elementCount(const Type& type) {
  return type.getArraySize() > 0 ? type.getArraySize() : type.getMaxArraySize();
}

}  // namespace

uint32_t glTypeOf(const Type& type) {
  switch (type.getBasicType()) {
    case EBasicFloat:
      if (type.isMatrix()) {
        return glVectorType(type, GL_NONE_TYPE, GL_FLOAT_MAT2, GL_FLOAT_MAT3, GL_FLOAT_MAT4);
      }
      return glVectorType(type, GL_FLOAT, GL_FLOAT_VEC2, GL_FLOAT_VEC3, GL_FLOAT_VEC4);
    case EBasicInt:
      if (type.isMatrix()) return GL_NONE_TYPE;
      return glVectorType(type, GL_INT, GL_INT_VEC2, GL_INT_VEC3, GL_INT_VEC4);
    case EBasicBool:
      if (type.isMatrix()) return GL_NONE_TYPE;
      return glVectorType(type, GL_BOOL, GL_BOOL_VEC2, GL_BOOL_VEC3, GL_BOOL_VEC4);
    case EBasicSampler2D:
      return GL_SAMPLER_2D;
    case EBasicSamplerCube:
      return GL_SAMPLER_CUBE;
    case EBasicVoid:
    case EBasicStruct:
      return GL_NONE_TYPE;
  }
  return GL_NONE_TYPE;
}

VariableCollector::VariableCollector(VariableInfoList& attributes, VariableInfoList& uniforms)
    : attributes_(attributes), uniforms_(uniforms), budgetLeft_(kMaxCollectionCost) {
  preVisit = true;
  inVisit = false;
  postVisit = false;
}

bool VariableCollector::spend(std::size_t cost) {
  if (truncated_ || cost > budgetLeft_) {
    truncated_ = true;
    return false;
  }
  budgetLeft_ -= cost;
  return true;
}

// Descends only through statement lists, so declarations inside functions
// are never reached.
bool VariableCollector::visitAggregate(VisitPhase, AggregateNode* node) {
  if (node->getOp() == EOpSequence) return true;
  if (node->getOp() != EOpDeclaration) return false;
  const auto& children = node->getChildren();
  if (children.empty()) return false;
  TypedNode* first = children[0] != nullptr ? children[0]->asTyped() : nullptr;
  if (first == nullptr) return false;
  VariableInfoList* list = nullptr;
  switch (first->getQualifier()) {
    case EQualAttribute: list = &attributes_; break;
    case EQualUniform: list = &uniforms_; break;
    default: return false;
  }
  for (TreeNode* child : children) {
    // Attribute and uniform declarations have no initialisers: each child
    // is the declared symbol.
    SymbolNode* symbol = child != nullptr ? child->asSymbol() : nullptr;
    if (symbol == nullptr) continue;
    path_.assign(symbol->getName().data(), symbol->getName().size());
    collectVariable(symbol->getType(), *list);
  }
  return false;
}

void VariableCollector::collectVariable(const Type& type, VariableInfoList& list) {
  if (!spend(sizeof(VariableInfo) + path_.size())) return;
  if (type.getBasicType() != EBasicStruct) {
    addVariableInfo(type, list);
    return;
  }
  if (!type.isArray()) {
    expandStructFields(type, list);
    return;
  }
  const std::size_t base = path_.size();
  for (int32_t i = 0; i < elementCount(type) && !truncated_; ++i) {
    path_.append("[").append(std::to_string(i)).append("]");
    expandStructFields(type, list);
    path_.resize(base);
  }
}

void VariableCollector::expandStructFields(const Type& type, VariableInfoList& list) {
  const TypeList* fields = type.getStructure();
  if (fields == nullptr) return;
  if (structDepth_ >= kMaxCollectedStructNesting) {
    truncated_ = true;
    return;
  }
  ++structDepth_;
  const std::size_t base = path_.size();
  for (const TypeLine& field : *fields) {
    if (truncated_) break;
    const Type& fieldType = *field.type;
    const PoolString& fieldName = fieldType.getFieldName();
    path_.append(".").append(fieldName.data(), fieldName.size());
    collectVariable(fieldType, list);
    path_.resize(base);
  }
  --structDepth_;
}

void VariableCollector::addVariableInfo(const Type& type, VariableInfoList& list) {
  // A shader that declares one usually declares several.
  if (list.capacity() == 0) list.reserve(kFirstListCapacity);
  VariableInfo& info = list.emplace_back();
  info.type = glTypeOf(type);
  if (type.isArray()) {
    info.name.reserve(path_.size() + 3);
    info.name.append(path_).append("[0]");
    info.size = elementCount(type);
  } else {
    info.name = path_;
    info.size = 1;
  }
}

namespace {

AggregateNode* asAggregate(TreeNode* node) { return node ? node->asAggregate() : nullptr; }

AggregateNode* asStatementList(TreeNode* node) {
  AggregateNode* aggregate = asAggregate(node);
  return aggregate && aggregate->getOp() == EOpSequence ? aggregate : nullptr;
}

}  // namespace

// The walk a traversal with this visitor would take, without its machinery:
// the global statement lists in tree order, each statement visited alone.
// Nested lists are rare, so only they take a frame of the stack.
void VariableCollector::collect(TreeNode* root) {
  AggregateNode* list = asStatementList(root);
  if (!list) {
    if (AggregateNode* aggregate = asAggregate(root)) visitAggregate(VisitPre, aggregate);
    return;
  }
  struct Frame {
    AggregateNode* list;
    std::size_t next;
  };
  PoolVector<Frame> outer;
  Frame frame{list, 0};
  for (;;) {
    const TreeNodeList& statements = frame.list->getChildren();
    if (frame.next == statements.size()) {
      if (outer.empty()) return;
      frame = outer.back();
      outer.pop_back();
      continue;
    }
    TreeNode* statement = statements[frame.next++];
    if (AggregateNode* nested = asStatementList(statement)) {
      outer.push_back(frame);
      frame = Frame{nested, 0};
    } else if (AggregateNode* aggregate = asAggregate(statement)) {
      visitAggregate(VisitPre, aggregate);
    }
  }
}

void collectVariables(TreeNode* root, VariableInfoList& attributes, VariableInfoList& uniforms, InfoText& info) {
  if (root == nullptr) return;
  VariableCollector collector(attributes, uniforms);
  collector.collect(root);
  if (collector.truncated()) info.message(EMsgWarning, kTruncatedWarning);
}

}  // namespace esslc
