// Writes a tree as desktop GLSL: declarations, function definitions and
// statements in tree order, each operator expression in parentheses, each
// user structure type written out in full at the first variable declared
// with it (the built-in ones are only named), and every name the host does
// not bind written through desktopName.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"
#include "output/buffered_text.h"
#include "output/float_text.h"
#include "output/translation_survey.h"
#include "output/translation_target.h"
#include "tree/intermediate.h"
#include "tree/subtree_prefetch.h"

namespace esslc {

class GlslWriter : public TreeVisitor {
 public:
  // maxBytes: the most text write may append (see kMaxObjectCodeBytes).
  // survey: what the tree holds, surveyed before; target: the shader kind and
  // the dialect to write.
  GlslWriter(InfoText& output, std::size_t maxBytes, const TranslationSurvey& survey, const TranslationTarget& target);

  // Appends the GLSL text of root to the output. False when the text grew
  // past the size limit; the writer then stopped at once, leaving the text
  // unfinished.
  bool write(TreeNode* root);

  void visitSymbol(SymbolNode* node) override;
  void visitConstantUnion(ConstantNode* node) override;
  bool visitBinary(VisitPhase phase, BinaryNode* node) override;
  bool visitUnary(VisitPhase phase, UnaryNode* node) override;
  bool visitSelection(VisitPhase phase, SelectionNode* node) override;
  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  bool visitLoop(VisitPhase phase, LoopNode* node) override;
  bool visitBranch(VisitPhase phase, BranchNode* node) override;

  // Whether a statement is followed by ";": blocks, function definitions,
  // if statements and loops are not.
  static bool needsSemicolon(TreeNode* node);

 private:
  // One pending piece of the walk. The writer walks the tree with a stack of
  // these instead of recursing, so statements nested thousands deep cost
  // heap, not machine stack; a visit that writes its children itself
  // (blocks, if, loops, ?:) pushes their pieces instead of descending.
  enum class Step : uint8_t {
    Visit,            // enter node
    Text,             // append text
    RaiseDepth,
    LowerDepth,
    BinaryBetween,    // node's left operand is done
    BinaryEnd,        // node's operands are done; flag: post-visit wanted
    UnaryEnd,
    BranchEnd,        // flag: the branch had an expression
    AggregateChild,   // walk child index of node; flag: in- and post-visits wanted
    AggregateBetween, // child index of node is done; flag as above
    Statement,        // statement index of the translation unit node begins
    Substitute,       // flag set: node (a sampler array index) reads element
                      // index from here on; clear: no longer
  };
  struct Task {
    Step step;
    bool flag;
    int32_t index;
    TreeNode* node;
    std::string_view text;
  };

  // False when the output passed maxBytes_ above its size at start.
  bool run(std::size_t startSize);
  void perform(const Task& task);
  void enter(TreeNode* node);
  // enter for a node isLeaf says is one, and present.
  void enterLeaf(TreeNode* node);
  void continueAggregate(AggregateNode* node, int32_t index, bool visit);
  void finishAggregateChild(AggregateNode* node, int32_t index, bool visit);
  bool childVisited(AggregateNode* node, TreeNode* child, bool visit);
  void binaryBetween(BinaryNode* node);
  void binaryEnd(BinaryNode* node, bool visit);
  void unaryEnd(UnaryNode* node);
  // Symbols and constants (and absent children) have no children of their
  // own: the walk writes them on the spot instead of pushing a task.
  static bool isLeaf(const TreeNode* node) {
    return !node || node->nodeClass() == NodeClass::Symbol || node->nodeClass() == NodeClass::Constant;
  }
  bool overLimit() const { return output_.size() - startSize_ > maxBytes_; }

  // Pieces pushed between beginPieces and endPieces run in the order they
  // were pushed, before anything pushed earlier.
  std::size_t beginPieces() const { return tasks_.size(); }
  void endPieces(std::size_t mark);
  void pushText(std::string_view text) { tasks_.push_back(Task{Step::Text, false, 0, nullptr, text}); }
  void pushNode(TreeNode* node) { tasks_.push_back(Task{Step::Visit, false, 0, node, {}}); }
  void pushStep(Step step, TreeNode* node = nullptr, bool flag = false, int32_t index = 0) {
    tasks_.push_back(Task{step, flag, index, node, {}});
  }
  // A statement body: the node and its ";", or "{\n}\n" when there is none.
  void pushBlock(TreeNode* node);

  void writeIfStatement(SelectionNode* node);
  void writeConditional(SelectionNode* node);
  void writeSequence(AggregateNode* node);
  void writeFunctionDefinition(AggregateNode* node);
  void writePrototype(AggregateNode* node);
  void writeDeclarationPart(VisitPhase phase, AggregateNode* node);
  void writeSwizzleLetters(BinaryNode* node);
  // "." and the name of the field a structure index selects.
  void writeFieldSelection(BinaryNode* node);
  // When node is a sampler array index being written as one element, that
  // element's pieces in place of the index, and true.
  bool writesSamplerElement(VisitPhase phase, BinaryNode* node);
  // Core GLSL indexes sampler arrays with constant expressions only, where ES
  // also takes loop indices: a call with such an argument is written once for
  // each element, chosen by ?: on the index.
  BinaryNode* variableSamplerIndex(AggregateNode* call) const;
  void writeSamplerSelection(AggregateNode* call, BinaryNode* index);
  std::string_view keepText(const std::string& text);

  void writeTriplet(VisitPhase phase, std::string_view before, std::string_view between, std::string_view after);
  void writeVariableType(const Type& type);
  void writeQualifier(const Type& type);
  // typeText in the writer's dialect, appended to the output.
  void writeTypeName(const Type& type);
  void writeStructDefinition(const Type& type);
  // Whether type is a user structure not yet written out in full.
  bool needsDefinition(const Type& type) const;
  void defineStructureBefore(const Type& type);
  void defineParameterStructures(const TreeNodeList& parameters);
  void writeFunctionParameters(const TreeNodeList& parameters);
  // Writes the constant of type held in cells, reading no cell at or past
  // end, and returns the position after the cells used. Nested structures
  // print as nested constructor calls, walked with structureStack_ rather
  // than by recursion.
  const ConstantUnion* writeConstantUnion(const Type& type, const ConstantUnion* cells, const ConstantUnion* end);
  const ConstantUnion* writeCells(const Type& type, const ConstantUnion* cells, const ConstantUnion* end);
  void openStructureConstant(const Type& type);
  void writeFloat(float value);
  // A large constant whose cells and type were written before is copied from
  // its first text (a constant variable is the same storage at every use).
  static constexpr int32_t kKeptConstantCells = 16;
  void writeLargeConstant(const ConstantNode* node, int32_t count);
  static constexpr int32_t kSmallConstantCells = 4;
  void writeSmallConstant(const Type& type, const ConstantUnion* cells, int32_t count);
  // A name the host never binds, as the translation spells it: a variable,
  // function or structure type, or a field of a structure no attribute or
  // uniform holds.
  void writeOwnName(std::string_view name);
  // writeOwnName for the name of a symbol node: the uses of one variable
  // usually share one name string, so its text is kept by the string's
  // address.
  void writeSymbolName(const PoolString& name);
  // desktopName(name), the spelling of fields and of built-in functions.
  void writeDesktopName(std::string_view name);

  BufferedText output_;
  std::size_t maxBytes_;
  std::size_t startSize_ = 0;
  const TranslationSurvey& survey_;
  GlslDialect dialect_;
  // main starts by giving gl_Position a value: a vertex shader that never
  // assigns it.
  bool definePosition_;
  // Set while the declarators of a declaration are written, so that array
  // symbols print their size.
  bool declaring_ = false;
  // The names given to structures declared in parameters whose ES name
  // something else of the shader takes too: defined at global level, they
  // would meet it there.
  PoolMap<const TypeList*, std::string> parameterStructureNames_;
  PoolSet<std::string> takenParameterStructureNames_;
  // Structure types already written out in full, known by their field list:
  // struct declarations in different scopes may share a name, and each is a
  // type of its own that needs its own definition.
  PoolSet<const TypeList*> declaredStructs_;
  static constexpr std::size_t kFirstTaskCapacity = 32;
  PoolVector<Task> tasks_;
  // Fetches the memory of each statement at global level while the one
  // before it is written.
  SubtreePrefetcher prefetcher_;
  // The sampler array indexes being written as one element; the texts of
  // those pieces are kept in the compile's pool, where they stay put.
  PoolMap<const BinaryNode*, int32_t> samplerElements_;
  // Structure constants being written: their fields and the next field.
  struct StructureCursor {
    const TypeList* fields;
    std::size_t next;
  };
  PoolVector<StructureCursor> structureStack_;
  FloatTexts floatTexts_;
  // Texts of recent small constants (up to four cells), by shape and value.
  static constexpr std::size_t kSmallConstantTexts = 64;
  static constexpr std::size_t kSmallConstantTextLength = 64;
  // The entries of these caches are left unset until kept (a writer is made
  // for every compile); a bit for each tells which are.
  struct SmallConstantText {
    uint64_t shape;
    uint32_t values[kSmallConstantCells];
    uint8_t size;
    char text[kSmallConstantTextLength];
  };
  SmallConstantText smallConstantTexts_[kSmallConstantTexts];
  uint64_t smallConstantsKept_ = 0;
  static_assert(kSmallConstantTexts <= 64, "one bit for each entry");
  struct SymbolNameText {
    const PoolString* name;
    std::string_view text;
  };
  static constexpr std::size_t kSymbolNameTexts = 64;
  SymbolNameText symbolNameTexts_[kSymbolNameTexts];
  uint64_t symbolNamesKept_ = 0;
  static_assert(kSymbolNameTexts <= 64, "one bit for each entry");
  // Where the text of each large constant written so far lies in the output.
  struct ConstantKey {
    const ConstantUnion* cells;
    const TypeList* structure;
    int32_t count;
    uint8_t basicType;
    uint8_t size;
    bool matrix;
    bool operator==(const ConstantKey& other) const {
      return cells == other.cells && structure == other.structure && count == other.count &&
             basicType == other.basicType && size == other.size && matrix == other.matrix;
    }
  };
  struct ConstantKeyHash {
    std::size_t operator()(const ConstantKey& key) const {
      return std::hash<const void*>()(key.cells) ^ (static_cast<std::size_t>(key.count) << 7) ^
             std::hash<const void*>()(key.structure) ^ (static_cast<std::size_t>(key.size) << 3);
    }
  };
  struct TextSpan {
    std::size_t position;
    std::size_t size;
  };
  PoolHashMap<ConstantKey, TextSpan, ConstantKeyHash> constantTexts_;
};

}  // namespace esslc
