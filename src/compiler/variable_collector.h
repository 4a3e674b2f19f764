// The active attribute and uniform lists of a compile: every attribute and
// uniform declared at global scope, used or not, broken down to its leaf
// members (one entry per struct field, per element of a struct array) with
// the GL type enum and array size that GL's program introspection reports.
//
// Only the global statement list is looked at: a declaration inside a
// function cannot declare an attribute or a uniform, so the collector never
// descends into functions. Entries keep tree order and are never merged or
// sorted; the lists live on the heap because they outlive the compile.
//
// Hostile input can declare a struct whose breakdown grows exponentially
// (fields that are arrays of structs of arrays...), so the expansion has a
// budget; when it runs out the lists are cut short and a warning says so.
#pragma once

#include <cstddef>
#include <string>

#include "compiler/variable_info.h"
#include "runtime/info_sink.h"
#include "tree/tree_visitor.h"

namespace esslc {

class Type;
class TreeNode;

// The GL type enum of a leaf type; GL_NONE_TYPE (0) for structs and void. The
// array flag plays no part.
uint32_t glTypeOf(const Type& type);

class VariableCollector : public TreeVisitor {
 public:
  VariableCollector(VariableInfoList& attributes, VariableInfoList& uniforms);

  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  bool visitBinary(VisitPhase, BinaryNode*) override { return false; }
  bool visitUnary(VisitPhase, UnaryNode*) override { return false; }
  bool visitSelection(VisitPhase, SelectionNode*) override { return false; }
  bool visitLoop(VisitPhase, LoopNode*) override { return false; }
  bool visitBranch(VisitPhase, BranchNode*) override { return false; }

  // Collects from the global statements of root, as root->traverse(this)
  // would.
  void collect(TreeNode* root);

  bool truncated() const { return truncated_; }

 private:
  // Each of these works on the value whose full name is path_ (a variable,
  // a member, an element), which they leave as they found it.
  // Adds the entries of one declared variable or struct member.
  void collectVariable(const Type& type, VariableInfoList& list);
  // Adds the entries of the members of a struct value.
  void expandStructFields(const Type& type, VariableInfoList& list);
  // Appends one leaf entry.
  void addVariableInfo(const Type& type, VariableInfoList& list);
  bool spend(std::size_t cost);

  // One buffer for the names of all entries, grown and cut back as the walk
  // goes down into members and back.
  std::string path_;

  VariableInfoList& attributes_;
  VariableInfoList& uniforms_;
  std::size_t budgetLeft_;
  int structDepth_ = 0;
  bool truncated_ = false;
};

// Fills attributes and uniforms from the tree of root; writes a warning to
// info when the lists had to be cut short.
void collectVariables(TreeNode* root, VariableInfoList& attributes, VariableInfoList& uniforms, InfoText& info);

}  // namespace esslc
