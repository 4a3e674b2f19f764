/*
 * Fills a flat array of cells with the value of a constructor tree. Each constant reached appends
 * its cells at a shared write position, index_, so tree order decides where every value lands. A
 * constructor whose only child is a constant first records its own size and matrix shape, and the
 * constant visit reads these to choose between plain copying, repeating, a diagonal or a matrix
 * resize. Nodes of other kinds are reported through the info sink. The entry point at the end runs
 * the walk, then zero-fills from where index_ stopped.
 */
#include "tree/constant_evaluator.h"

#include <string>

#include "tree/tree_builder.h"

namespace esslc {

ConstantEvaluator::ConstantEvaluator(ConstantUnion* cells, const Type& targetType, Operator constructorOp,
                                     bool singleConstantArgument, InfoSink& infoSink)
    : cells_(cells),
      targetType_(targetType),
      constructorOp_(constructorOp),
      singleConstantArgument_(singleConstantArgument),
      infoSink_(infoSink) {}

// Names the type of the whole target, even when the offending node sits inside a nested
// constructor.
void ConstantEvaluator::reportNonConstant(SourceLocation line) {
  const std::string text = "'constructor' : assigning non-constant to " + targetType_.completeDescription();
  infoSink_.info.message(EMsgError, text.c_str(), line);
  failed_ = true;
}

// Walks the children itself and returns false, so a caller using traverse does not visit them a
// second time. The phase is therefore ignored.
bool ConstantEvaluator::visitAggregate(VisitPhase, AggregateNode* node) {
  if (!node->isConstructor() && node->getOp() != EOpComma) {
    reportNonConstant(node->getLine());
    return false;
  }
  TreeNodeList& children = node->getChildren();
  if (children.empty()) {
    failed_ = true;
    return false;
  }
  // evaluate and this visit call each other, so the limit bounds the native stack depth.
  if (nesting_ >= kMaxNesting) {
    infoSink_.info.message(EMsgInternalError, "Constant constructor nested too deeply", node->getLine());
    failed_ = true;
    return false;
  }

  // Only a direct constant child counts. With several arguments, as in vec4(1.0, 2.0, 3.0, 4.0),
  // the flag stays unset and the cells are simply appended.
  const bool single = children.size() == 1 && children[0] && children[0]->asConstant();
  if (single) {
    singleConstantArgument_ = true;
    constructorOp_ = node->getOp();
    // The size of this constructor, not of the whole target: a vec4(2.0) inside a larger
    // constructor must stop after four cells.
    singleSize_ = node->getType().objectSize();
    if (node->isMatrix()) {
      isMatrix_ = true;
      matrixSize_ = node->getNominalSize();
    }
  }

  ++nesting_;
  for (TreeNode* child : children) {
    // In a comma list only the last operand's value remains.
    if (node->getOp() == EOpComma) index_ = 0;
    if (child) evaluate(child);
  }
  --nesting_;

  // Cleared by the constructor that set it; otherwise the next sibling's constants would be
  // repeated or spread over a diagonal too.
  if (single) {
    singleConstantArgument_ = false;
    constructorOp_ = EOpNull;
    singleSize_ = 0;
    isMatrix_ = false;
    matrixSize_ = 0;
  }
  return false;
}

// Constants and constructors, all a folded constructor holds, are visited
// without a traversal of their own: none of the visits descends further.
void ConstantEvaluator::evaluate(TreeNode* node) {
  switch (node->nodeClass()) {
    case NodeClass::Constant: visitConstantUnion(static_cast<ConstantNode*>(node)); return;
    case NodeClass::Aggregate: visitAggregate(VisitPre, static_cast<AggregateNode*>(node)); return;
    default: node->traverse(this); return;
  }
}

// Appends at index_, so successive arguments line up: for vec4(vec2, float, float) they start at
// cells 0, 2 and 3. Cells beyond end are dropped, never written past the target.
void ConstantEvaluator::copyCells(const ConstantUnion* values, int32_t count, int32_t end) {
  for (int32_t i = 0; i < count && index_ < end; ++i) cells_[index_++] = values[i];
}

// A scalar is repeated; a longer argument is copied component by component
// and cut at the constructed size.
void ConstantEvaluator::repeatSingleArgument(const ConstantUnion* values, int32_t count, int32_t end) {
  int32_t source = 0;
  for (int32_t written = 0; written < singleSize_ && index_ < end && source < count; ++written) {
    cells_[index_++] = values[source];
    // A scalar keeps source at 0, so the loop ends on singleSize_ or end; a longer argument also
    // ends when its own cells run out.
    if (count >= 2) ++source;
  }
}

// In column-major order diagonal cells lie matrixSize_ + 1 apart: for mat3, written values 0, 4
// and 8 get the value and the other six get zero.
void ConstantEvaluator::writeDiagonal(const ConstantUnion& value, int32_t end) {
  for (int32_t written = 0; written < singleSize_ && index_ < end; ++written) {
    if (written % (matrixSize_ + 1) == 0) {
      cells_[index_++] = value;
    } else {
      cells_[index_++].setFloat(0.0f);
    }
  }
}

// A matrix from a matrix takes the overlapping columns and rows of the
// argument and the identity elsewhere.
void ConstantEvaluator::writeMatrixFromMatrix(const ConstantUnion* values, int32_t sourceSize, int32_t end) {
  for (int32_t column = 0; column < matrixSize_; ++column) {
    for (int32_t row = 0; row < matrixSize_; ++row) {
      if (index_ >= end || column * matrixSize_ + row >= singleSize_) return;
      if (column < sourceSize && row < sourceSize) {
        // The stride is the source's size, not the target's: for a mat2 from a mat3, column 1 row
        // 0 is read from values[3] but written as the third cell.
        cells_[index_++] = values[column * sourceSize + row];
      } else {
        cells_[index_++].setFloat(column == row ? 1.0f : 0.0f);
      }
    }
  }
}

void ConstantEvaluator::visitConstantUnion(ConstantNode* node) {
  // The limit is the whole target, while singleSize_ limits only the constructor being expanded.
  const int32_t end = targetType_.objectSize();
  if (index_ >= end) return;
  const ConstantUnion* values = node->getValues();
  const int32_t count = node->getType().objectSize();
  if (!values || count <= 0) return;

  if (!singleConstantArgument_) {
    copyCells(values, count, end);
  } else if (!isMatrix_) {
    // Must be tested before the matrix cases, since matrixSize_ is only set for a matrix
    // constructor.
    repeatSingleArgument(values, count, end);
  } else if (count == 1) {
    writeDiagonal(values[0], end);
  } else if (node->isMatrix() && count >= node->getNominalSize() * node->getNominalSize()) {
    // The cell count is checked against the square of the nominal size because the copy indexes
    // values by column and row.
    writeMatrixFromMatrix(values, node->getNominalSize(), end);
  } else {
    // A vector (or a cell list) into a matrix: the cells column by column.
    copyCells(values, count < singleSize_ ? count : singleSize_, end);
  }
}

// Relies on cells being written without gaps, so everything from index_ onwards is still unset.
void ConstantEvaluator::fillUnwrittenCells() {
  const int32_t end = targetType_.objectSize();
  for (; index_ < end; ++index_) {
    switch (targetType_.getBasicType()) {
      case EBasicInt: cells_[index_].setInt(0); break;
      case EBasicBool: cells_[index_].setBool(false); break;
      default: cells_[index_].setFloat(0.0f); break;
    }
  }
}

bool ConstantEvaluator::visitBinary(VisitPhase, BinaryNode* node) {
  if (node->getQualifier() == EQualConst) {
    infoSink_.info.message(EMsgInternalError, "Binary Node found in constant constructor", node->getLine());
  } else {
    reportNonConstant(node->getLine());
  }
  return false;
}

bool ConstantEvaluator::visitUnary(VisitPhase, UnaryNode* node) {
  reportNonConstant(node->getLine());
  return false;
}

void ConstantEvaluator::visitSymbol(SymbolNode* node) {
  // Reported but not failed: the symbol contributes no cells.
  infoSink_.info.message(EMsgInternalError, "Symbol Node found in constant constructor", node->getLine());
}

bool ConstantEvaluator::visitSelection(VisitPhase, SelectionNode* node) {
  infoSink_.info.message(EMsgInternalError, "Selection Node found in constant constructor", node->getLine());
  failed_ = true;
  return false;
}

bool ConstantEvaluator::visitLoop(VisitPhase, LoopNode* node) {
  infoSink_.info.message(EMsgInternalError, "Loop Node found in constant constructor", node->getLine());
  failed_ = true;
  return false;
}

bool ConstantEvaluator::visitBranch(VisitPhase, BranchNode* node) {
  infoSink_.info.message(EMsgInternalError, "Branch Node found in constant constructor", node->getLine());
  failed_ = true;
  return false;
}

// Returns true when evaluation failed, not when it succeeded. The cells must have room for
// type.objectSize() entries, as the zero fill runs up to that size even after a failure.
bool TreeBuilder::evaluateConstructor(SourceLocation, TreeNode* root, ConstantUnion* cells, Operator op,
                                      const Type& type, bool singleConstantArgument) {
  if (!root) return false;
  ConstantEvaluator evaluator(cells, type, op, singleConstantArgument, infoSink_);
  evaluator.evaluate(root);
  evaluator.fillUnwrittenCells();
  return evaluator.failed();
}

}  // namespace esslc
