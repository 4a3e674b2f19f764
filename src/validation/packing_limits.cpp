#include "validation/packing_limits.h"

#include <algorithm>
#include <map>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "tree/intermediate.h"
#include "tree/tree_visitor.h"
#include "types/type.h"

namespace esslc {

namespace {

// Row and count figures saturate here: a structure array of arrays, nested
// a few levels, would otherwise overflow; nothing this large fits anyway.
constexpr int64_t kSaturated = int64_t{1} << 40;

int64_t saturatingProduct(int64_t a, int64_t b) {
  if (a == 0 || b == 0) return 0;
  return a > kSaturated / b ? kSaturated : a * b;
}

int64_t saturatingSum(int64_t a, int64_t b) { return std::min(a + b, kSaturated); }

// (columns, rows) of one shape, with how many variables have it.
using ShapeKey = std::pair<int32_t, int64_t>;
using ShapeCounts = std::map<ShapeKey, int64_t>;

void addShapes(ShapeCounts& into, const ShapeCounts& shapes, int64_t times) {
  for (const auto& [key, count] : shapes) {
    int64_t& total = into[key];
    total = saturatingSum(total, saturatingProduct(count, times));
  }
}

// A variable of type seen through its shapes. Structures are summed once per
// field list, so fields shared at every level of a deep nesting cost once.
class ShapeCounter {
 public:
  ShapeCounts shapesOf(const Type& type, int64_t elements) {
    ShapeCounts shapes;
    if (const TypeList* fields = type.getStructure()) {
      addShapes(shapes, fieldShapes(fields), elements);
      return shapes;
    }
    if (type.isSampler() || type.getBasicType() == EBasicVoid) return shapes;
    int32_t columns = type.getNominalSize();
    int64_t rowsPerElement = 1;
    if (type.isMatrix()) {
      // A mat2 takes two whole rows; mat3 and mat4 one row per column.
      rowsPerElement = type.getNominalSize();
      if (columns == 2) columns = 4;
    }
    shapes[{columns, saturatingProduct(rowsPerElement, elements)}] = 1;
    return shapes;
  }

 private:
  const ShapeCounts& fieldShapes(const TypeList* fields) {
    auto found = memo_.find(fields);
    if (found != memo_.end()) return found->second;
    ShapeCounts shapes;
    for (const TypeLine& field : *fields) {
      if (field.type == nullptr) continue;
      const Type& fieldType = *field.type;
      int64_t elements = fieldType.isArray() ? std::max(fieldType.getArraySize(), 1) : 1;
      if (fieldType.getStructure()) {
        addShapes(shapes, fieldShapes(fieldType.getStructure()), elements);
      } else {
        addShapes(shapes, shapesOf(fieldType, elements), 1);
      }
    }
    return memo_.emplace(fields, std::move(shapes)).first->second;
  }

  std::unordered_map<const TypeList*, ShapeCounts> memo_;
};

// Counts one kind of variable against its rows; true when it fits.
bool checkOneKind(const std::vector<InterfaceCollector::Declared>& variables, int64_t maxRows, const char* reason,
                  InfoText& info) {
  if (variables.empty()) return true;
  ShapeCounter counter;
  ShapeCounts total;
  // The variable last declared with each shape, to name when that shape
  // fails: laid out in order, it is the one left over.
  std::map<ShapeKey, const SymbolNode*> lastOfShape;
  for (const InterfaceCollector::Declared& variable : variables) {
    const Type& type = variable.symbol->getType();
    int64_t elements = type.isArray() || variable.arraySize > 0 ? std::max(variable.arraySize, 1) : 1;
    ShapeCounts shapes = counter.shapesOf(type, elements);
    for (const auto& entry : shapes) lastOfShape[entry.first] = variable.symbol;
    addShapes(total, shapes, 1);
  }
  std::vector<PackingShape> shapes;
  std::vector<const SymbolNode*> owners;
  for (const auto& [key, count] : total) {
    shapes.push_back(PackingShape{key.first, key.second, count});
    owners.push_back(lastOfShape[key]);
  }
  int64_t failed = firstShapeThatDoesNotFit(shapes.data(), shapes.size(), maxRows);
  if (failed < 0) return true;
  const SymbolNode* owner = owners[static_cast<std::size_t>(failed)];
  info.appendPrefix(EMsgError);
  info.appendLocation(owner->getLine());
  info << "'" << owner->getName().c_str() << "' : " << reason << "\n";
  return false;
}

}  // namespace

bool InterfaceCollector::visitAggregate(VisitPhase, AggregateNode* node) {
  // Making a varying invariant is no use of it.
  if (node->getOp() == EOpInvariantDeclaration) {
    for (TreeNode* child : node->getChildren()) {
      if (SymbolNode* symbol = child != nullptr ? child->asSymbol() : nullptr) declarationNodes_.insert(symbol);
    }
    return false;
  }
  if (node->getOp() != EOpDeclaration) return true;
  for (TreeNode* child : node->getChildren()) {
    SymbolNode* symbol = child != nullptr ? child->asSymbol() : nullptr;
    if (symbol == nullptr) continue;
    Qualifier qualifier = symbol->getQualifier();
    if (qualifier != EQualUniform && !isVarying(qualifier)) continue;
    declarationNodes_.insert(symbol);
    const PoolString& name = symbol->getName();
    if (indexByName_.emplace(std::string_view(name.data(), name.size()), declared.size()).second)
      declared.push_back(Declared{symbol, symbol->getType().getArraySize(), false});
  }
  return true;
}

void InterfaceCollector::visitSymbol(SymbolNode* node) {
  if (declarationNodes_.count(node) != 0) return;
  Qualifier qualifier = node->getQualifier();
  if (qualifier != EQualUniform && !isVarying(qualifier)) return;
  const PoolString& name = node->getName();
  auto found = indexByName_.find(std::string_view(name.data(), name.size()));
  if (found == indexByName_.end()) return;
  declared[found->second].used = true;
  int32_t& size = declared[found->second].arraySize;
  size = std::max(size, node->getType().getArraySize());
}

int64_t firstShapeThatDoesNotFit(const PackingShape* shapes, std::size_t shapeCount, int64_t maxRows) {
  std::vector<std::size_t> order(shapeCount);
  for (std::size_t i = 0; i < shapeCount; ++i) order[i] = i;
  // Wider first; within a width, taller first.
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
    if (shapes[a].columns != shapes[b].columns) return shapes[a].columns > shapes[b].columns;
    return shapes[a].rows > shapes[b].rows;
  });
  maxRows = std::max<int64_t>(maxRows, 0);

  int64_t fullRows = 0;   // rows taken by four-column variables
  int64_t threeRows = 0;  // rows below them taken in columns 0-2
  int64_t pairRows[2] = {0, 0};  // rows taken in columns 0-1 and 2-3 below those
  int64_t freeInColumn[4] = {0, 0, 0, 0};
  bool scalarsStarted = false;
  for (std::size_t index : order) {
    const PackingShape& shape = shapes[index];
    const int64_t rows = std::max<int64_t>(shape.rows, 1);
    const int64_t needed = saturatingProduct(rows, shape.count);
    const int64_t below = maxRows - fullRows - threeRows;
    switch (shape.columns) {
      case 4:
        fullRows = saturatingSum(fullRows, needed);
        if (fullRows > maxRows) return static_cast<int64_t>(index);
        break;
      case 3:
        threeRows = saturatingSum(threeRows, needed);
        if (fullRows + threeRows > maxRows) return static_cast<int64_t>(index);
        break;
      case 2: {
        // Columns 0-1 first, then 2-3; each variable keeps its rows together.
        int64_t left = shape.count;
        for (int64_t& taken : pairRows) {
          const int64_t fitting = std::min(left, (below - taken) / rows);
          if (fitting <= 0) continue;
          taken += fitting * rows;
          left -= fitting;
        }
        if (left > 0) return static_cast<int64_t>(index);
        break;
      }
      default: {
        if (!scalarsStarted) {
          scalarsStarted = true;
          freeInColumn[0] = freeInColumn[1] = below - pairRows[0];
          freeInColumn[2] = below - pairRows[1];
          freeInColumn[3] = maxRows - fullRows - pairRows[1];
        }
        int64_t left = shape.count;
        while (left > 0) {
          // The column that the array leaves least space in.
          int best = -1;
          for (int column = 0; column < 4; ++column) {
            if (freeInColumn[column] < rows) continue;
            if (best < 0 || freeInColumn[column] < freeInColumn[best]) best = column;
          }
          if (best < 0) return static_cast<int64_t>(index);
          const int64_t fitting = std::min(left, freeInColumn[best] / rows);
          freeInColumn[best] -= fitting * rows;
          left -= fitting;
        }
        break;
      }
    }
  }
  return -1;
}

bool checkPackingLimits(const InterfaceCollector& collector, int32_t maxUniformVectors, int32_t maxVaryingVectors,
                        InfoText& info) {
  std::vector<InterfaceCollector::Declared> uniforms;
  std::vector<InterfaceCollector::Declared> varyings;
  for (const InterfaceCollector::Declared& variable : collector.declared) {
    if (!variable.used) continue;
    (variable.symbol->getQualifier() == EQualUniform ? uniforms : varyings).push_back(variable);
  }
  bool uniformsFit = checkOneKind(uniforms, maxUniformVectors, "too many uniforms", info);
  bool varyingsFit = checkOneKind(varyings, maxVaryingVectors, "too many varyings", info);
  return uniformsFit && varyingsFit;
}

}  // namespace esslc
