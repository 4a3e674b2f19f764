// The tree dump: a text rendering of the intermediate tree, one line per node
// plus a few label lines for selections and loops, appended to the info log
// when a compile asks for it. Each line starts with the node's source location
// and two blanks per level of depth. The text is fixed to the byte because
// tests and hosts compare it; the operator words come from
// tree/operator_dump.def.
//
// The dump only reads the tree; it writes no errors of its own except the
// "Bad ... op" and "Unknown constant" lines, which mark operators or constant
// cells that have no text in that node shape.
//
// The label lines ("Condition", "Loop Body", ...) sit between the children of
// a selection or loop. Rather than walking those children itself (which would
// nest machine stack per level of if and for nesting, and shaders control
// that), the dumper lets the ordinary iterative walk visit them and writes
// each label when the walk reaches the child it introduces, or at the node's
// post-visit for children that are absent.
//
// Indentation grows with depth, so a deep tree (a chain of 100000 additions
// is only a few hundred kilobytes of source) would dump quadratically many
// bytes; the dump therefore stops at a size limit and says so.
//
// Floats are formatted without printf so that the process locale (a host may
// set a decimal comma) never changes the text.
#pragma once

#include <cstddef>
#include <string>

#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"
#include "tree/tree_visitor.h"

namespace esslc {

class TreeNode;
class TypedNode;

class TreeDumper : public TreeVisitor {
 public:
  explicit TreeDumper(InfoText& info);

  void visitSymbol(SymbolNode* node) override;
  void visitConstantUnion(ConstantNode* node) override;
  bool visitBinary(VisitPhase phase, BinaryNode* node) override;
  bool visitUnary(VisitPhase phase, UnaryNode* node) override;
  bool visitSelection(VisitPhase phase, SelectionNode* node) override;
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  bool visitLoop(VisitPhase phase, LoopNode* node) override;
  bool visitBranch(VisitPhase phase, BranchNode* node) override;

  // True once the dump reached its size limit and stopped writing.
  bool cutShort() const { return cutShort_; }

 private:
  // One child slot of a selection or loop: the label written before the child,
  // or the one written in its place when it is absent (null: none).
  struct LabelSlot {
    const TreeNode* child;
    const char* presentLabel;
    const char* absentLabel;
  };
  // The labels still to be written for an open selection or loop.
  struct LabelFrame {
    const TreeNode* owner;
    int32_t depth;  // of the label lines: the owner's depth plus one
    LabelSlot slots[3];
    int next;
  };

  // Called first in every pre-visit: writes the labels that come before node
  // when node is a child of the innermost open selection or loop.
  void writeLabelsBefore(const TreeNode* node);
  void writeSlotLabel(const LabelFrame& frame, const LabelSlot& slot);
  // The owner's post-visit: labels of the remaining (absent) children.
  void closeLabelFrame();

  // Latches cutShort_ once the dump has grown past its limit.
  bool stopped();

  void lineStart(const TreeNode* node);
  void lineStart(const TreeNode* node, int32_t atDepth);
  void typeText(const TypedNode* node);

  InfoText& info_;
  std::size_t startSize_;
  bool cutShort_ = false;
  PoolVector<LabelFrame> frames_;
};

// Appends the dump of root to info; nothing when root is null. A dump cut
// short at the size limit ends with a warning line.
void dumpTree(TreeNode* root, InfoText& info);

// A float constant as the dump writes it: integral values in fixed notation
// with one decimal ("2.0", "-0.0"), others as printf's %.8g would, always with
// a '.' as the decimal point.
std::string formatDumpFloat(float value);

}  // namespace esslc
