// The tree builder: the only maker of expression and statement nodes while a
// shader is parsed.
//
// It applies the operator type rules (choosing the vector and matrix forms of
// `*` and `*=`), inserts the conversions constructors need, folds operations
// on constants at once, prunes `if` and `?:` with constant conditions, and
// assembles lists. When an operation is not allowed it returns null and
// writes nothing: the caller knows the user's terms and reports the error
// itself. The builder only writes internal-error lines, for states the
// grammar cannot produce from correct input.
//
// Why not report errors here? One operation (say AddBinaryMath) serves many
// constructs, and the message must name the token the user wrote; only the
// grammar action knows it.
#pragma once

#include <cstdint>
#include <string_view>

#include "runtime/info_sink.h"
#include "tree/constant_union.h"
#include "tree/equality_memo.h"
#include "tree/intermediate.h"
#include "tree/operator.h"
#include "tree/swizzle_fields.h"
#include "types/type.h"

namespace esslc {

class TreeBuilder {
 public:
  explicit TreeBuilder(InfoSink& infoSink) : infoSink_(infoSink) {}

  // Line arguments of 0 take the default named at each operation.

  // Arithmetic, comparison or logical node; folded to a constant when both
  // operands are constants. Line 0: the right operand's line.
  TypedNode* AddBinaryMath(Operator op, TypedNode* left, TypedNode* right, SourceLocation line);
  // Assignment-family node, never folded. Line 0: the left operand's line.
  BinaryNode* AddAssign(Operator op, TypedNode* left, TypedNode* right, SourceLocation line);
  // Index and selection node (EOpDirectIndex to EOpVectorSwizzle) without
  // checks; the caller sets its type. Line 0: the index's line.
  BinaryNode* AddIndex(Operator op, TypedNode* base, TypedNode* index, SourceLocation line);
  // Unary node, a conversion (for the scalar constructors) or a folded
  // constant. Line 0: the operand's line.
  TypedNode* AddUnaryMath(Operator op, TreeNode* operand, SourceLocation line);

  // node itself when it already fits type for op, a conversion of it (only
  // for EOpConstructInt/Bool/Float), or null.
  TypedNode* AddConversion(Operator op, const Type& type, TypedNode* node);
  // A new constant with node's cells converted to target.
  ConstantNode* PromoteConstant(BasicType target, ConstantNode* node);

  // With a copy of name, shared through keptName with the last copy made of
  // the same text at the same place.
  SymbolNode* AddSymbol(int32_t id, std::string_view name, const Type& type, SourceLocation line);
  // Keeps name itself, which must outlive the tree and never change: a
  // symbol-table entry's name.
  SymbolNode* AddSymbol(int32_t id, const PoolString* name, const Type& type, SourceLocation line);
  // A copy of name for a node to keep, shared with the last copy made of the
  // same text at the same place: every call of a function names its key, which
  // for structure arguments runs to kilobytes.
  const PoolString* keptName(std::string_view name);
  // Takes values (objectSize(type) cells) without copying them.
  ConstantNode* AddConstant(ConstantUnion* values, const Type& type, SourceLocation line);
  // A constant of one cell (type must have objectSize 1), made together with
  // its cell in one allocation: literals and offsets are most of a tree's
  // constants.
  ConstantNode* AddScalarConstant(const ConstantUnion& value, const Type& type, SourceLocation line);

  // A void selection; with a constant condition, the chosen block instead
  // (null for a false condition without else).
  TreeNode* AddIfElse(TypedNode* condition, TreeNode* trueBlock, TreeNode* falseBlock, SourceLocation line);
  // A ?: selection typed like its branches; with all three constant, the
  // chosen branch. Null when the branch types do not match.
  TypedNode* AddConditional(TypedNode* condition, TypedNode* trueExpr, TypedNode* falseExpr, SourceLocation line);
  // An EOpComma aggregate, or right when both operands are const.
  TypedNode* AddComma(TypedNode* left, TypedNode* right, SourceLocation line);

  // Appends right (and left, when left is not already an EOpNull list) to an
  // EOpNull list; null when both are null.
  AggregateNode* AppendToAggregate(TreeNode* left, TreeNode* right, SourceLocation line);
  // A new EOpNull list holding node; null when node is null. Line 0: node's.
  AggregateNode* WrapInAggregate(TreeNode* node, SourceLocation line);
  // node as an aggregate with op: an EOpNull list is reused, anything else is
  // wrapped (null gives an empty aggregate).
  AggregateNode* SetAggregateOperator(TreeNode* node, Operator op, SourceLocation line);
  // The EOpSequence of int constants a swizzle's right operand is.
  AggregateNode* AddSwizzle(const SwizzleFields& fields, SourceLocation line);

  LoopNode* AddLoop(LoopType loopType, TreeNode* init, TreeNode* condition, TreeNode* expression, TreeNode* body,
                    SourceLocation line);
  // expression is null for discard, break, continue and a bare return.
  BranchNode* AddBranch(Operator op, TreeNode* expression, SourceLocation line);

  // Marks a root list as the translation unit's sequence. Always true.
  bool postProcess(TreeNode* root);
  // Runs the destructors of every node of the tree, children first. The
  // memory itself goes with the compile's pool scope.
  void removeTree(TreeNode* root);
  // Appends the tree dump to the info log (tree/tree_dumper.h).
  void dumpTree(TreeNode* root);

  // Fills cells (objectSize(type) of them) from the constructor tree root;
  // true when the evaluation failed (tree/constant_evaluator.h).
  bool evaluateConstructor(SourceLocation line, TreeNode* root, ConstantUnion* cells, Operator op, const Type& type,
                           bool singleConstantArgument);

  InfoSink& infoSink() { return infoSink_; }

 private:
  void internalError(const char* text, SourceLocation line);

  InfoSink& infoSink_;
  EqualityMemo equalities_;
  // Recent names by the address of the text they were copied from,
  // direct-mapped: a collision only costs another copy. Made in the pool
  // current at the first name.
  struct KeptName {
    const char* source;
    const PoolString* name;
  };
  static constexpr int32_t kKeptNames = 64;
  KeptName* keptNames_ = nullptr;
};

// objectSize(type) fresh, unset cells in the current pool.
ConstantUnion* newConstantCells(int32_t count);

}  // namespace esslc
