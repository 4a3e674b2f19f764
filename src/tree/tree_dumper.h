// The tree dump: one line per node (plus label lines for selections and
// loops) appended to the info log on request, each starting with the node's
// location and two blanks per level. The text is fixed to the byte because
// tests and hosts compare it; operator words come from tree/operator_dump.def.
// It only reads the tree: its "Bad ... op" and "Unknown constant" lines mark
// operators or cells that have no text in that node shape.
//
// The labels sit between a selection's or loop's children. Instead of walking
// those children itself (machine stack per nesting level, which shaders
// control), the dumper lets the iterative walk visit them and writes each
// label when the walk reaches its child, or at the post-visit when absent.
// Indentation makes deep trees dump quadratically many bytes, so the dump
// stops at a size limit and says so. Floats never follow the process locale.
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

  // Latches cutShort_ once the dump has grown past its limit; takes the room
  // for a dump up to the limit once it has grown large.
  bool stopped();

  void lineStart(const TreeNode* node);
  void lineStart(const TreeNode* node, int32_t atDepth);
  void typeText(const TypedNode* node);

  // A large constant dumped again at the same line and depth (a constant
  // variable is the same storage at every use) copies its earlier lines.
  bool copyEarlierConstant(const ConstantNode* node, int32_t count);
  void keepConstantLines(const ConstantNode* node, int32_t count, std::size_t start);

  InfoText& info_;
  std::size_t startSize_;
  bool cutShort_ = false;
  bool reserved_ = false;
  PoolVector<LabelFrame> frames_;
  struct ConstantKey {
    const void* cells;
    int64_t line;
    int32_t count;
    int32_t depth;
    bool operator==(const ConstantKey& other) const {
      return cells == other.cells && line == other.line && count == other.count && depth == other.depth;
    }
  };
  struct ConstantKeyHash {
    std::size_t operator()(const ConstantKey& key) const {
      return std::hash<const void*>()(key.cells) ^ (static_cast<std::size_t>(key.line) * 0x9E3779B97F4A7C15ull) ^
             (static_cast<std::size_t>(key.count) << 11) ^ static_cast<std::size_t>(key.depth);
    }
  };
  struct TextSpan {
    std::size_t position;
    std::size_t size;
  };
  PoolHashMap<ConstantKey, TextSpan, ConstantKeyHash> constantLines_;
};

// Appends the dump of root to info; nothing when root is null. A dump cut
// short at the size limit ends with a warning line.
void dumpTree(TreeNode* root, InfoText& info);

// A float constant as the dump writes it: integral values in fixed notation
// with one decimal ("2.0", "-0.0"), others as printf's %.8g would, always with
// a '.' as the decimal point.
std::string formatDumpFloat(float value);

}  // namespace esslc
