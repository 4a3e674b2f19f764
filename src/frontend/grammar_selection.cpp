// Actions for indexing with "[]" and selection with ".": vectors, matrices,
// arrays and structures, constant or not.
#include <algorithm>

#include "frontend/expression_support.h"
#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/swizzle_fields.h"
#include "tree/tree_builder.h"

namespace esslc {

namespace {

bool isConst(const TypedNode* node) { return node->getQualifier() == EQualConst; }

// A part of a constant is itself constant. With any other base the part becomes temporary,
// whatever qualifier the base was declared with.
Qualifier constOrTemporary(const TypedNode* node) { return isConst(node) ? EQualConst : EQualTemporary; }

// The type of one element, column or component of base.
Type indexedType(const TypedNode* base) {
  // The array test has to come first, because an index takes away the array before it touches the
  // element. For an array of mat3 the first index gives a mat3, the second a vec3 column, the
  // third a scalar.
  const Type& type = base->getType();
  if (type.isArray()) {
    Type element = type.getStructure()
                       ? Type(type.getStructure(), type.getTypeName(), EPrecNone)
                       : Type(type.getBasicType(), type.getPrecision(), EQualTemporary, type.getNominalSize(),
                              type.isMatrix());
    // The structure form of the constructor takes no qualifier, so const is added afterwards for
    // both kinds of element.
    if (isConst(base)) element.setQualifier(EQualConst);
    return element;
  }
  if (type.isMatrix())
    return Type(type.getBasicType(), type.getPrecision(), constOrTemporary(base), type.getNominalSize());
  if (type.isVector()) return Type(type.getBasicType(), type.getPrecision(), constOrTemporary(base), 1);
  return type;
}

// A constant index into a constant vector, matrix or array selects cells at
// once.
TypedNode* constantIndexIntoConstant(ParseContext& context, TypedNode* base, int32_t index, SourceLocation line) {
  if (base->isArray()) return context.addConstArrayNode(index, base, line);
  if (base->isVector()) {
    // One offset and a count of 1, the same form a single-letter selection takes: v[2] picks the
    // cell that v.z does.
    SwizzleFields fields = {{index, 0, 0, 0}, 1};
    return context.addConstVectorNode(fields, base, line);
  }
  if (base->isMatrix()) return context.addConstMatrixNode(index, base, line);
  // Reached when base cannot be indexed, which indexing has already reported.
  return base;
}

// A constant index into a value that is not constant. Out-of-range indices are
// reported; a negative one counts as out of range (it would otherwise reach
// the output and constant selection as a negative offset).
TypedNode* constantIndex(ParseContext& context, TypedNode* base, TypedNode* index, int32_t i, SourceLocation line) {
  const Type& type = base->getType();
  // For a vec3 the indices 0 to 2 pass and 3 is reported. A matrix is measured in columns by the
  // same size. Arrays are left to the test below, since here the size would be that of an element.
  if ((base->isVector() || base->isMatrix()) && !base->isArray() && (i < 0 || i >= type.getNominalSize())) {
    context.error(line, "", "[", "field selection out of range '%d'", i);
    context.recover();
    return base;
  }
  if (base->isArray()) {
    // Size 0 marks an array declared without one, so only the lower bound applies to it. With size
    // 4, index 4 is reported. Unlike the vector case, the index node is still built after the
    // error.
    if ((type.getArraySize() != 0 && i >= type.getArraySize()) || i < 0) {
      context.error(line, "", "[", "array index out of range '%d'", i);
      context.recover();
    } else if (type.getArraySize() == 0 && base->asSymbol()) {
      // Keeps track of how large an unsized array has to be. With a recorded maximum of 4, index 6
      // is passed on with update true, while index 2 is passed as 0 with update false.
      bool update = i >= type.getMaxArraySize();
      if (context.noteArrayIndex(base->asSymbol(), &base->getType(), update ? i : 0, update, line)) context.recover();
    }
  }
  return context.treeBuilder.AddIndex(EOpDirectIndex, base, index, line);
}

}  // namespace

// Chooses among three routes: constant index into constant base, constant index into another base,
// and an index known only at run time. All of them end in the same setType call, except where no
// node came back.
void indexing(ParseContext& context, SemanticValue& result, SourceLocation line, const SemanticValue& baseValue,
              const SemanticValue& indexValue) {
  TypedNode* base = expressionNode(context, baseValue.node, line);
  TypedNode* index = expressionNode(context, indexValue.node, line);
  result.node = base;
  if (exceedsDepth(context, result, line, "[", std::max(baseValue.depth, indexValue.depth) + 1)) return;

  if (!base->isArray() && !base->isMatrix() && !base->isVector()) {
    const char* name = base->asSymbol() ? base->asSymbol()->getName().c_str() : "expression";
    context.error(line, " left of '[' is not of type array, matrix, or vector ", name, "");
    context.recover();
  }

  // Both tests are needed. A const variable whose value never arrived is a symbol node with a
  // const qualifier; asConstant gives null for it, and it is treated as a run-time index.
  ConstantNode* constant = isConst(index) ? index->asConstant() : nullptr;
  TypedNode* node = nullptr;
  if (constant && isConst(base)) {
    // The first cell is read as an int. That the index is an integer is checked in
    // integerExpression, not here.
    node = constantIndexIntoConstant(context, base, constant->getValues()[0].getInt(), line);
  } else if (constant) {
    node = constantIndex(context, base, index, constant->getValues()[0].getInt(), line);
  } else {
    // A run-time index offers no number to record as a maximum, so the size must already be
    // declared.
    if (base->isArray() && base->getType().getArraySize() == 0) {
      context.error(line, "", "[", "array must be redeclared with a size before being indexed with a variable");
      context.recover();
    }
    node = context.treeBuilder.AddIndex(EOpIndirectIndex, base, index, line);
  }

  if (!node) {
    // Returns before setType, which would otherwise be called on a null node.
    result.node = floatZero(context, line, EPrecHigh);
    return;
  }
  // indexedType is worked out completely before the type is set. That matters when node is base
  // itself, as after an out-of-range vector index.
  node->setType(indexedType(base));
  result.node = node;
}

namespace {

TypedNode* vectorSelection(ParseContext& context, TypedNode* base, const PoolString& name, SourceLocation dotLine,
                           SourceLocation fieldLine) {
  const Type& type = base->getType();
  SwizzleFields fields;
  if (!context.parseSwizzle(name, type.getNominalSize(), fields, fieldLine)) {
    // A rejected selection continues as the first component alone, so offsets and count agree in
    // everything that follows.
    fields = {{0, 0, 0, 0}, 1};
    context.recover();
  }
  BasicType basicType = type.getBasicType();
  Precision precision = type.getPrecision();
  if (isConst(base)) {
    TypedNode* node = context.addConstVectorNode(fields, base, fieldLine);
    if (!node) {
      context.recover();
      return base;
    }
    // The selected components, counted from the offsets actually used: after
    // a rejected selection that is the one offset 0, never the letters typed.
    node->setType(Type(basicType, precision, EQualConst, fields.count));
    return node;
  }
  BinaryNode* node;
  // A single component becomes an ordinary index, so v.y gives the same kind of node as v[1]. Two
  // or more need a swizzle node holding the offsets in the order written.
  if (fields.count == 1) {
    node = context.treeBuilder.AddIndex(EOpDirectIndex, base, intConstantNode(context, fieldLine, fields.offsets[0]),
                                        dotLine);
  } else {
    node = context.treeBuilder.AddIndex(EOpVectorSwizzle, base, context.treeBuilder.AddSwizzle(fields, fieldLine),
                                        dotLine);
  }
  node->setType(Type(basicType, precision, EQualTemporary, fields.count));
  return node;
}

TypedNode* matrixSelection(ParseContext& context, TypedNode* base, const PoolString& name, SourceLocation dotLine,
                           SourceLocation fieldLine) {
  const Type& type = base->getType();
  int32_t size = type.getNominalSize();
  MatrixFields fields;
  if (!context.parseMatrixSelection(name, size, fields, fieldLine)) {
    fields = MatrixFields{false, false, 0, 0};
    context.recover();
  }
  BasicType basicType = type.getBasicType();
  Precision precision = type.getPrecision();
  BinaryNode* node;
  if (fields.wholeRow || fields.wholeCol) {
    context.error(dotLine, " non-scalar fields not implemented yet", ".", "");
    context.recover();
    node = context.treeBuilder.AddIndex(EOpDirectIndex, base, intConstantNode(context, fieldLine, 0), dotLine);
    node->setType(Type(basicType, precision, EQualTemporary, size));
    return node;
  }
  // Cells are numbered column by column: in a 3x3 matrix, column 2 and row 1 give 2 * 3 + 1 = 7.
  int32_t offset = fields.col * size + fields.row;
  node = context.treeBuilder.AddIndex(EOpDirectIndex, base, intConstantNode(context, fieldLine, offset), dotLine);
  node->setType(Type(basicType, precision, EQualTemporary, 1));
  return node;
}

TypedNode* structureSelection(ParseContext& context, TypedNode* base, const PoolString& name,
                              SourceLocation dotLine, SourceLocation fieldLine) {
  const TypeList* fields = base->getType().getStructure();
  if (!fields) {
    context.error(dotLine, "structure has no fields", "Internal Error", "");
    context.recover();
    return base;
  }
  // Counts the fields ahead of the match. Without a match it ends at the number of fields, so in a
  // structure of three a miss gives 3.
  int32_t number = 0;
  for (const TypeLine& field : *fields) {
    if (field.type->getFieldName() == name) break;
    ++number;
  }
  // Must stay ahead of the access below, which would read past the end of the list for a miss.
  if (number == static_cast<int32_t>(fields->size())) {
    context.error(dotLine, " no such field in structure", name.c_str(), "");
    context.recover();
    return base;
  }
  const Type& fieldType = *(*fields)[number].type;
  if (!isConst(base)) {
    // The field is addressed by its position, and the node takes the field's declared type
    // unchanged, be it an array or another structure.
    BinaryNode* node = context.treeBuilder.AddIndex(EOpDirectIndexForStructure, base,
                                                    intConstantNode(context, fieldLine, number), dotLine);
    node->setType(fieldType);
    return node;
  }
  TypedNode* node = context.addConstStructNode(name, base, dotLine);
  if (!node) {
    context.recover();
    return base;
  }
  // A copy, because fieldType refers to the structure's own declaration and must not become const
  // there. The const qualifier lets a further selection on this node stay constant.
  Type constType = fieldType;
  constType.setQualifier(EQualConst);
  node->setType(constType);
  return node;
}

}  // namespace

void fieldSelection(ParseContext& context, SemanticValue& result, SourceLocation dotLine,
                    const SemanticValue& baseValue, SourceLocation fieldLine, const TokenValue& field) {
  TypedNode* base = expressionNode(context, baseValue.node, dotLine);
  const PoolString& name = *field.text;
  // The base remains the result if the depth limit is passed or none of the kinds below applies,
  // so the expression has a node after an error too.
  result.node = base;
  if (exceedsDepth(context, result, dotLine, ".", baseValue.depth + 1)) return;

  if (base->isArray()) {
    context.error(fieldLine, "cannot apply dot operator to an array", ".", "");
    context.recover();
  }
  if (base->isVector()) {
    result.node = vectorSelection(context, base, name, dotLine, fieldLine);
  } else if (base->isMatrix()) {
    result.node = matrixSelection(context, base, name, dotLine, fieldLine);
  } else if (base->getBasicType() == EBasicStruct) {
    result.node = structureSelection(context, base, name, dotLine, fieldLine);
  } else {
    context.error(dotLine, " field selection requires structure, vector, or matrix on left hand side", name.c_str(),
                  "");
    context.recover();
  }
}

}  // namespace esslc
