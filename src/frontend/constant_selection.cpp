// Selecting from constants at parse time: vector components, a matrix column,
// an array element or a structure field of a ConstantNode become a new
// ConstantNode over the selected cells. An index out of range is reported and
// replaced by 0, so a selection never reads outside the constant's cells.
#include <cstdint>

#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/swizzle_fields.h"
#include "tree/tree_builder.h"

namespace esslc {

namespace {

// Valid indices run from 0 to count - 1, so a count of 0 rejects every index.
bool outOfRange(int64_t index, int64_t count) { return index < 0 || index >= count; }

}  // namespace

// Copies the cells a swizzle names, in swizzle order and with repeats allowed: zx on a vec3
// constant copies cells 2 and 0. Null means the node is not a constant, while a constant without
// values comes back unchanged. The new node is given the type of the whole source vector, not of
// the selection.
TypedNode* ParseContext::addConstVectorNode(const SwizzleFields& fields, TypedNode* node, SourceLocation line) {
  ConstantNode* constant = node->asConstant();
  if (!constant) {
    error(line, "Cannot offset into the vector", "Error", "");
    recover();
    return nullptr;
  }
  const ConstantUnion* values = constant->getValues();
  if (!values) {
    infoSink.info.message(EMsgInternalError, "ConstantUnion not initialized in addConstVectorNode function", line);
    recover();
    return node;
  }
  int32_t cellCount = node->getType().objectSize();
  // parseSwizzle leaves a count of 5 for text it rejects as too long; the clamp holds the loop to
  // four offsets.
  int32_t count = fields.count < 0 ? 0 : (fields.count > 4 ? 4 : fields.count);
  ConstantUnion* cells = newConstantCells(count);
  for (int32_t i = 0; i < count; ++i) {
    int32_t offset = fields.offsets[i];
    if (outOfRange(offset, cellCount)) {
      error(line, "", "[", "vector field selection out of range '%d'", offset);
      recover();
      offset = 0;
    }
    cells[i] = values[offset];
  }
  return treeBuilder.AddConstant(cells, node->getType(), line);
}

// A column takes size cells and the columns follow one another, so column 2 of a mat3 starts at
// cell 2 * 3 = 6. The new node keeps the matrix type.
TypedNode* ParseContext::addConstMatrixNode(int32_t index, TypedNode* node, SourceLocation line) {
  int32_t size = node->getType().getNominalSize();
  if (outOfRange(index, size)) {
    error(line, "", "[", "matrix field selection out of range '%d'", index);
    recover();
    index = 0;
  }
  ConstantNode* constant = node->asConstant();
  if (!constant) {
    error(line, "Cannot offset into the matrix", "Error", "");
    recover();
    return nullptr;
  }
  // The column's cells are shared with the matrix, not copied.
  return treeBuilder.AddConstant(constant->getValues() + static_cast<int64_t>(index) * size, node->getType(), line);
}

TypedNode* ParseContext::addConstArrayNode(int32_t index, TypedNode* node, SourceLocation line) {
  const Type& type = node->getType();
  if (outOfRange(index, type.getArraySize())) {
    error(line, "", "[", "array field selection out of range '%d'", index);
    recover();
    index = 0;
  }
  // This copy without the array part serves only to measure one element: for an array of vec3 it
  // has 3 cells, so element 2 starts at cell 6. The returned node still carries the array type.
  Type element = type;
  element.setArray(false, 0);
  element.setMaxArraySize(0);
  ConstantNode* constant = node->asConstant();
  if (!constant) {
    error(line, "Cannot offset into the array", "Error", "");
    recover();
    return nullptr;
  }
  return treeBuilder.AddConstant(constant->getValues() + static_cast<int64_t>(index) * element.objectSize(), type, line);
}

// A field starts after the cells of all fields declared before it. With a float, a vec3 and a mat2
// in that order, the mat2 is found at offset 1 + 3 = 4. As with a matrix column, the cells are
// shared with the source constant.
TypedNode* ParseContext::addConstStructNode(const PoolString& fieldName, TypedNode* node, SourceLocation line) {
  int64_t offset = 0;
  if (const TypeList* fields = node->getType().getStructure()) {
    for (const TypeLine& field : *fields) {
      if (field.type->getFieldName() == fieldName) break;
      offset += field.type->objectSize();
    }
  }
  ConstantNode* constant = node->asConstant();
  if (!constant) {
    error(line, "Cannot offset into the structure", "Error", "");
    recover();
    return nullptr;
  }
  return treeBuilder.AddConstant(constant->getValues() + offset, node->getType(), line);
}

}  // namespace esslc
