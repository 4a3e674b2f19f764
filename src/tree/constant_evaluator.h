// Evaluation of a constructor whose arguments are all constants into the
// cells of the constructed value.
//
// The evaluator walks the constructor aggregate and copies argument cells in
// order, repeating a single scalar argument (vec4(2.0)) and putting a single
// scalar on the diagonal of a matrix (mat3(1.0)). Anything that is not a
// constant or a constructor is reported and fails the evaluation, so that the
// caller keeps the constructor node. Cells the arguments leave unsupplied
// (matrices are exempt from the not-enough-data rule) are filled with zeros,
// so a successful result never holds an unset cell.
#pragma once

#include <cstdint>

#include "runtime/info_sink.h"
#include "tree/intermediate.h"
#include "tree/tree_visitor.h"
#include "types/type.h"

namespace esslc {

class ConstantEvaluator : public TreeVisitor {
 public:
  ConstantEvaluator(ConstantUnion* cells, const Type& targetType, Operator constructorOp, bool singleConstantArgument,
                    InfoSink& infoSink);

  void visitSymbol(SymbolNode* node) override;
  void visitConstantUnion(ConstantNode* node) override;
  bool visitBinary(VisitPhase phase, BinaryNode* node) override;
  bool visitUnary(VisitPhase phase, UnaryNode* node) override;
  bool visitSelection(VisitPhase phase, SelectionNode* node) override;
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  bool visitLoop(VisitPhase phase, LoopNode* node) override;
  bool visitBranch(VisitPhase phase, BranchNode* node) override;

  // What traverse does for node, without its frame stack.
  void evaluate(TreeNode* node);
  bool failed() const { return failed_; }
  // Writes zeros of the target's basic type into the cells not written yet.
  void fillUnwrittenCells();

  // Constructors nested inside the walked constructor deeper than this are
  // not evaluated; folding evaluates inner constructors first, so real trees
  // stay far below it.
  static constexpr int32_t kMaxNesting = 64;

 private:
  void reportNonConstant(SourceLocation line);
  void copyCells(const ConstantUnion* values, int32_t count, int32_t end);
  void repeatSingleArgument(const ConstantUnion* values, int32_t count, int32_t end);
  void writeDiagonal(const ConstantUnion& value, int32_t end);
  void writeMatrixFromMatrix(const ConstantUnion* values, int32_t sourceSize, int32_t end);

  bool failed_ = false;
  int32_t index_ = 0;
  ConstantUnion* cells_;
  Type targetType_;
  Operator constructorOp_;
  bool singleConstantArgument_;
  InfoSink& infoSink_;
  int32_t singleSize_ = 0;
  bool isMatrix_ = false;
  int32_t matrixSize_ = 0;
  int32_t nesting_ = 0;
};

}  // namespace esslc
