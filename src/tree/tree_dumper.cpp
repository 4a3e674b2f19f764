#include "tree/tree_dumper.h"

#include <array>
#include <cmath>
#include <string>
#include <string_view>

#include "platform/number_chars.h"
#include "tree/intermediate.h"

namespace esslc {

namespace {

enum DumpShape { DUMP_BINARY = 1, DUMP_UNARY = 2, DUMP_AGGREGATE = 4 };

struct DumpText {
  const char* text = nullptr;
  int shapes = 0;
};

const std::array<DumpText, kOperatorCount>& dumpTexts() {
  static const std::array<DumpText, kOperatorCount> table = [] {
    std::array<DumpText, kOperatorCount> texts{};
#define ESSLC_DUMP_TEXT(member, text, shapes) texts[member] = DumpText{text, shapes};
#include "tree/operator_dump.def"
#undef ESSLC_DUMP_TEXT
    return texts;
  }();
  return table;
}

// The dump word of op for a node of the given shape, or null when op has none
// in that shape.
const char* dumpText(Operator op, DumpShape shape) {
  if (op < 0 || op >= kOperatorCount) return nullptr;
  const DumpText& entry = dumpTexts()[op];
  return (entry.shapes & shape) != 0 ? entry.text : nullptr;
}

// The dump stops once it has written this much. Real shaders dump to far less
// (64 KiB of ordinary source dumps to about a megabyte); only pathologically deep
// trees, whose indentation grows quadratically, get near it. The log is held
// in more than one copy on its way to the host, so the cap also bounds the
// compile's memory and the time spent writing it.
constexpr std::size_t kMaxDumpSize = std::size_t{16} << 20;

// A dump that has grown this large is likely to run to the limit. The log
// then takes the room for all of it at once: growing by doubling would step
// from 16 to 32 MiB with both copies held at the step.
constexpr std::size_t kLargeDumpSize = std::size_t{4} << 20;
// Past the limit the dump still finishes the line it is writing.
constexpr std::size_t kDumpOvershoot = std::size_t{1} << 20;

const char* const kCutShortWarning = "tree dump cut short: the dump of this tree is too large";

}  // namespace

std::string formatDumpFloat(float value) {
  double wide = value;
  if (std::isfinite(wide) && std::floor(wide) == wide) return doubleChars(wide, FloatForm::Fixed, 1);
  return doubleChars(wide, FloatForm::General, 8);
}

TreeDumper::TreeDumper(InfoText& info) : info_(info), startSize_(info.size()) {
  preVisit = true;
  inVisit = false;
  // Only selections and loops act in the post-visit: it closes their labels.
  postVisit = true;
  rightToLeft = false;
}

bool TreeDumper::stopped() {
  const std::size_t written = info_.size() - startSize_;
  if (!cutShort_ && written > kMaxDumpSize) cutShort_ = true;
  if (!reserved_ && written > kLargeDumpSize) {
    reserved_ = true;
    info_.reserve(startSize_ + kMaxDumpSize + kDumpOvershoot);
  }
  return cutShort_;
}

void TreeDumper::lineStart(const TreeNode* node) { lineStart(node, depth); }

void TreeDumper::lineStart(const TreeNode* node, int32_t atDepth) {
  info_.appendLocation(node->getLine());
  // Deep trees indent by thousands of levels: append the blanks in runs.
  static const std::string blanks(512, ' ');
  for (std::size_t left = 2 * static_cast<std::size_t>(atDepth < 0 ? 0 : atDepth); left > 0;) {
    std::size_t run = left < blanks.size() ? left : blanks.size();
    info_ << std::string_view(blanks.data(), run);
    left -= run;
  }
}

void TreeDumper::typeText(const TypedNode* node) {
  info_ << " (" << node->getType().completeDescription() << ")";
}

void TreeDumper::writeSlotLabel(const LabelFrame& frame, const LabelSlot& slot) {
  const char* label = slot.child != nullptr ? slot.presentLabel : slot.absentLabel;
  if (label == nullptr) return;
  lineStart(frame.owner, frame.depth);
  info_ << label << "\n";
}

void TreeDumper::writeLabelsBefore(const TreeNode* node) {
  if (frames_.empty()) return;
  LabelFrame& frame = frames_.back();
  int match = frame.next;
  while (match < 3 && frame.slots[match].child != node) ++match;
  if (match == 3) return;  // a deeper node, not one of the frame's children
  for (; frame.next <= match; ++frame.next) writeSlotLabel(frame, frame.slots[frame.next]);
}

void TreeDumper::closeLabelFrame() {
  LabelFrame& frame = frames_.back();
  if (cutShort_) frame.next = 3;
  for (; frame.next < 3; ++frame.next) writeSlotLabel(frame, frame.slots[frame.next]);
  frames_.pop_back();
}

void TreeDumper::visitSymbol(SymbolNode* node) {
  if (stopped()) return;
  writeLabelsBefore(node);
  lineStart(node);
  info_ << "'" << node->getName() << "' (" << node->getType().completeDescription() << ")\n";
}

void TreeDumper::visitConstantUnion(ConstantNode* node) {
  if (stopped()) return;
  writeLabelsBefore(node);
  const ConstantUnion* cells = node->getValues();
  if (cells == nullptr) return;
  int32_t count = node->getType().objectSize();
  if (copyEarlierConstant(node, count)) return;
  const std::size_t start = info_.size();
  for (int32_t i = 0; i < count && !stopped(); ++i) {
    lineStart(node);
    const ConstantUnion& cell = cells[i];
    switch (cell.getType()) {
      case EBasicFloat:
        info_ << formatDumpFloat(cell.getFloat()) << " (const float)\n";
        break;
      case EBasicInt:
        info_ << cell.getInt() << " (const int)\n";
        break;
      case EBasicBool:
        info_ << (cell.getBool() ? "true" : "false") << " (const bool)\n";
        break;
      default:
        info_.message(EMsgInternalError, "Unknown constant", node->getLine());
        break;
    }
  }
  keepConstantLines(node, count, start);
}

namespace {

// Constants of fewer cells are dumped afresh: copying saves nothing there.
constexpr int32_t kKeptConstantCells = 16;

}  // namespace

// A copy is the same text only when the dump would not have stopped inside
// it: the limit is checked before each cell.
bool TreeDumper::copyEarlierConstant(const ConstantNode* node, int32_t count) {
  if (count < kKeptConstantCells || constantLines_.empty()) return false;
  auto found = constantLines_.find(ConstantKey{node->getValues(), node->getLine(), count, depth});
  if (found == constantLines_.end()) return false;
  if (info_.size() - startSize_ + found->second.size > kMaxDumpSize) return false;
  info_.appendOwnText(found->second.position, found->second.size);
  return true;
}

void TreeDumper::keepConstantLines(const ConstantNode* node, int32_t count, std::size_t start) {
  if (count < kKeptConstantCells || cutShort_) return;
  constantLines_.emplace(ConstantKey{node->getValues(), node->getLine(), count, depth},
                         TextSpan{start, info_.size() - start});
}

bool TreeDumper::visitBinary(VisitPhase phase, BinaryNode* node) {
  if (phase != VisitPre) return true;
  if (stopped()) return false;
  writeLabelsBefore(node);
  lineStart(node);
  const char* text = dumpText(node->getOp(), DUMP_BINARY);
  info_ << (text != nullptr ? text : "<unknown op>");
  typeText(node);
  info_ << "\n";
  return true;
}

bool TreeDumper::visitUnary(VisitPhase phase, UnaryNode* node) {
  if (phase != VisitPre) return true;
  if (stopped()) return false;
  writeLabelsBefore(node);
  lineStart(node);
  const char* text = dumpText(node->getOp(), DUMP_UNARY);
  if (text != nullptr) {
    info_ << text;
  } else {
    // The type text then stands at the start of the following line.
    info_.message(EMsgError, "Bad unary op");
  }
  typeText(node);
  info_ << "\n";
  return true;
}

bool TreeDumper::visitAggregate(VisitPhase phase, AggregateNode* node) {
  if (phase != VisitPre) return true;
  if (stopped()) return false;
  writeLabelsBefore(node);
  Operator op = node->getOp();
  if (op == EOpNull) {
    info_.message(EMsgError, "node is still EOpNull!");
    return true;
  }
  lineStart(node);
  switch (op) {
    case EOpSequence:
      info_ << "Sequence\n";
      return true;
    case EOpComma:
      info_ << "Comma\n";
      return true;
    case EOpFunctionParameters:
      info_ << "Function Parameters: \n";
      return true;
    case EOpFunctionCall:
      info_ << "Function Call: " << node->getName();
      break;
    case EOpFunctionDefinition:
      info_ << "Function Definition: " << node->getName();
      break;
    default: {
      const char* text = dumpText(op, DUMP_AGGREGATE);
      if (text != nullptr) {
        info_ << text;
      } else {
        info_.message(EMsgError, "Bad aggregation op");
      }
      break;
    }
  }
  typeText(node);
  info_ << "\n";
  return true;
}

bool TreeDumper::visitSelection(VisitPhase phase, SelectionNode* node) {
  if (phase == VisitPost) {
    closeLabelFrame();
    return true;
  }
  if (phase != VisitPre) return true;
  if (stopped()) return false;
  writeLabelsBefore(node);
  lineStart(node);
  info_ << "Test condition and select";
  typeText(node);
  info_ << "\n";
  frames_.push_back(LabelFrame{node,
                               depth + 1,
                               {{node->getCondition(), "Condition", "Condition"},
                                {node->getTrueBlock(), "true case", "true case is null"},
                                {node->getFalseBlock(), "false case", nullptr}},
                               0});
  return true;
}

bool TreeDumper::visitLoop(VisitPhase phase, LoopNode* node) {
  if (phase == VisitPost) {
    closeLabelFrame();
    return true;
  }
  if (phase != VisitPre) return true;
  if (stopped()) return false;
  writeLabelsBefore(node);
  lineStart(node);
  info_ << "Loop with condition ";
  if (node->getLoopType() == ELoopDoWhile) info_ << "not ";
  info_ << "tested first\n";
  // The initialiser of a for loop is not part of the dump.
  frames_.push_back(LabelFrame{node,
                               depth + 1,
                               {{node->getCondition(), "Loop Condition", "No loop condition"},
                                {node->getBody(), "Loop Body", "No loop body"},
                                {node->getExpression(), "Loop Terminal Expression", nullptr}},
                               0});
  return true;
}

bool TreeDumper::visitBranch(VisitPhase phase, BranchNode* node) {
  if (phase != VisitPre) return true;
  if (stopped()) return false;
  writeLabelsBefore(node);
  lineStart(node);
  switch (node->getOp()) {
    case EOpKill: info_ << "Branch: Kill"; break;
    case EOpReturn: info_ << "Branch: Return"; break;
    case EOpBreak: info_ << "Branch: Break"; break;
    case EOpContinue: info_ << "Branch: Continue"; break;
    default: info_ << "Branch: Unknown Branch"; break;
  }
  // The walk puts the expression one level deeper.
  info_ << (node->getExpression() != nullptr ? " with expression\n" : "\n");
  return true;
}

void dumpTree(TreeNode* root, InfoText& info) {
  if (root == nullptr) return;
  TreeDumper dumper(info);
  root->traverse(&dumper);
  if (dumper.cutShort()) info.message(EMsgWarning, kCutShortWarning);
}

}  // namespace esslc
