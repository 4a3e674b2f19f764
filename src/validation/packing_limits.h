// The packing limits: the uniforms a shader uses must fit in its kind's
// uniform vectors and its varyings in the varying vectors, counted the way
// every conforming implementation may count them, as rows of four components
// filled in a fixed order:
//
//   1. variables of four columns take whole rows from the top: mat4 (4 rows),
//      mat2 (2 rows), vec4 (1 row);
//   2. variables of three columns (mat3 with 3 rows, vec3) take the next rows
//      in columns 0-2;
//   3. vec2 takes the rows below in columns 0-1, and when none are left,
//      columns 2-3 from the bottom up;
//   4. scalars go, largest array first, into the column whose free space
//      they fill best, at its lowest free rows.
//
// An array takes its element's rows once per element, each in the same
// columns; a structure counts as its fields, one set per array element. Int
// and bool vectors pack like float ones; samplers take no vector (they count
// against the texture units instead), nor do the built-ins.
//
// Only declared variables that some expression uses count. Nothing is laid
// out cell by cell: every step counts free rows per column, so the cost
// follows the number of distinct shapes, not the limits the host sets or the
// sizes of the arrays.
#pragma once

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "runtime/info_sink.h"
#include "tree/tree_visitor.h"

namespace esslc {

class TreeNode;

// The declared uniforms and varyings, in source order, and the names of those
// an expression names. Declarations carry no symbol id, so the names (unique
// at global scope, where alone these are declared) tie uses to them. It needs
// only pre-visits of symbols and aggregates outside for-loop initialisers, so
// it can ride along another walk (the translation survey's).
class InterfaceCollector : public TreeVisitor {
 public:
  struct Declared {
    const SymbolNode* symbol;
    int32_t arraySize;  // the largest size seen, for arrays sized by their uses
    bool used;
  };

  bool visitAggregate(VisitPhase phase, AggregateNode* node) override;
  void visitSymbol(SymbolNode* node) override;

  std::vector<Declared> declared;

 private:
  // Declarators, and the names an invariant declaration makes invariant:
  // neither is a use.
  std::unordered_set<const SymbolNode*> declarationNodes_;
  std::unordered_map<std::string_view, std::size_t> indexByName_;
};

// true when both the uniforms and the varyings the walk collected fit;
// otherwise one error for each that does not, at a variable that did not fit.
bool checkPackingLimits(const InterfaceCollector& collector, int32_t maxUniformVectors, int32_t maxVaryingVectors,
                        InfoText& info);

// The layout itself, for a list of variable shapes: columns (1 to 4) and
// rows of each one, with how many of that shape there are.
struct PackingShape {
  int32_t columns;
  int64_t rows;
  int64_t count;
};

// Index of the first shape that does not fit in maxRows rows, or -1 when all
// fit. The shapes may come in any order.
int64_t firstShapeThatDoesNotFit(const PackingShape* shapes, std::size_t shapeCount, int64_t maxRows);

}  // namespace esslc
