// Constructor calls: checking the arguments against the constructed type,
// converting each argument to the constructor's basic type, and folding
// constructors whose arguments are all constants into one constant.
#include <cstdint>

#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

// A folded constant larger than this is not made: each use of a constant can
// name one of any size, so nested structure constructors over constant
// variables could otherwise ask for cells exponentially in the source length.
constexpr int32_t kMaxFoldedConstantCells = 4096;

// Relies on the matrix constructors being contiguous in the Operator enum, as do the vector ranges
// below.
bool isMatrixConstructor(Operator op) { return op >= EOpConstructMat2 && op <= EOpConstructMat4; }

// The scalar constructor each non-structure constructor converts through.
Operator basicConstructorOperator(Operator op) {
  // A vector constructor shares the operator of its scalar: ivec3 converts through
  // EOpConstructInt. Whatever is neither an int nor a bool form, matrices included, ends up as
  // float.
  if (op == EOpConstructInt || (op >= EOpConstructIVec2 && op <= EOpConstructIVec4)) return EOpConstructInt;
  if (op == EOpConstructBool || (op >= EOpConstructBVec2 && op <= EOpConstructBVec4)) return EOpConstructBool;
  return EOpConstructFloat;
}

// Facts gathered in one pass over the parameters, so that the checks on them can run in a fixed
// order afterwards. The size counts scalar cells in 64 bits, because the sum over many large
// arguments may exceed 32 bits.
struct ArgumentSummary {
  int64_t size = 0;
  bool overFull = false;
  bool matrixInMatrix = false;
  bool arrayArgument = false;
  bool allConst = true;
};

// An argument may overrun the type, but none may start once the type is full. vec3(vec2, vec2)
// reaches 4 of 3 cells with its last argument and passes; vec2(float, float, float) is full after
// the second, so the third sets overFull. Structures and arrays are left out of this test because
// their argument count is checked exactly. Without parameters allConst stays true, so the caller
// has to test the count as well.
ArgumentSummary summarizeArguments(const Function& function, Operator op, const Type& type) {
  ArgumentSummary summary;
  bool trackFull = op != EOpConstructStructure && !type.isArray();
  bool full = false;
  for (std::size_t i = 0; i < function.getParameterCount(); ++i) {
    const Type& argument = *function.getParameter(i).type;
    // Tested before this argument is added, so the argument that fills the type is not itself
    // counted as one too many.
    if (full) summary.overFull = true;
    summary.size += argument.objectSize();
    if (trackFull && summary.size >= type.objectSize()) full = true;
    if (isMatrixConstructor(op) && argument.isMatrix()) summary.matrixInMatrix = true;
    if (argument.isArray()) summary.arrayArgument = true;
    if (argument.getQualifier() != EQualConst) summary.allConst = false;
  }
  return summary;
}

// Returns the text of the first problem found, or null if the arguments are legal. The order
// decides which message the user sees when several rules are broken.
const char* constructorArgumentProblem(TreeNode* arguments, const Function& function, Operator op, const Type& type,
                                       const ArgumentSummary& summary) {
  bool isStruct = op == EOpConstructStructure;
  std::size_t count = function.getParameterCount();
  if (type.isArray() && count != static_cast<std::size_t>(type.getArraySize()))
    return "array constructor needs one argument per array element";
  // A structure may have array fields, so only its constructor accepts whole arrays as arguments.
  if (summary.arrayArgument && !isStruct) return "constructing from a non-dereferenced array";
  if (summary.matrixInMatrix && !type.isArray() && count > 1)
    return "constructing matrix from matrix can only take one argument";
  if (summary.overFull) return "too many arguments";
  if (isStruct && !type.isArray() && (!type.getStructure() || count != type.getStructure()->size()))
    return "Number of constructor parameters does not match the number of structure fields";
  // A single scalar fills a vector or a matrix's diagonal, and a single
  // matrix converts to another size; anything else must provide every
  // component.
  bool singleScalar = !isStruct && summary.size == 1;
  // Lets mat4(mat2) through although it brings 4 cells for 16, just as singleScalar lets vec4(1.0)
  // through with 1 cell for 4. mat3(vec4) is neither and fails with 4 cells for 9.
  bool singleMatrix = type.isMatrix() && summary.matrixInMatrix && count == 1;
  if (!singleScalar && !singleMatrix && summary.size < type.objectSize())
    return "not enough data provided for construction";
  TypedNode* typed = arguments ? arguments->asTyped() : nullptr;
  if (!typed) return "constructor argument does not have a type";
  if (!isStruct && typed->getType().isSampler()) return "cannot convert a sampler";
  if (typed->getBasicType() == EBasicVoid) return "cannot convert a void";
  return nullptr;
}

}  // namespace

// Returns true if an error was reported. The type is an output: it becomes the function's return
// type, made const when the arguments allow it, and it is filled in even when the check fails. The
// size limit for const has to match the one in foldConstructor, or a type could claim to be
// constant while no constant node is made for it.
bool ParseContext::checkConstructorArguments(SourceLocation line, TreeNode* arguments, const Function& function,
                                             Operator op, Type& type) {
  type = function.getReturnType();
  if (function.getParameterCount() == 0) {
    type.setQualifier(EQualConst);
  }
  ArgumentSummary summary = summarizeArguments(function, op, type);
  // Constant arguments make a constant, unless it is too large to be folded.
  if (function.getParameterCount() > 0 && summary.allConst && type.objectSize() <= kMaxFoldedConstantCells)
    type.setQualifier(EQualConst);
  const char* problem = constructorArgumentProblem(arguments, function, op, type, summary);
  if (!problem) return false;
  error(line, problem, "constructor", "");
  return true;
}

// Converts one argument to the scalar basic type of the constructor. With inList set, the bare
// conversion is returned, because addConstructor applies the operator once to the whole list;
// otherwise the single argument is wrapped here.
TypedNode* ParseContext::buildBasicConstructor(const Type& type, Operator op, TypedNode* argument, SourceLocation line,
                                               bool inList) {
  if (op < EOpConstructInt || op > EOpConstructMat4) {
    error(line, "unsupported construction", "", "");
    recover();
    return nullptr;
  }
  TypedNode* converted = treeBuilder.AddUnaryMath(basicConstructorOperator(op), argument, argument->getLine());
  if (!converted) {
    error(line, "can't convert", "constructor", "");
    return nullptr;
  }
  if (inList) return converted;
  // float(2) and float(i) are the conversion alone.
  if (converted != argument && converted->getType() == type) return converted;
  // vec3(2) gets here: the conversion gives a single float, which is not yet a vec3. So does an
  // argument that AddUnaryMath handed back as it was.
  return treeBuilder.SetAggregateOperator(converted, op, line);
}

// Used for structure fields and for array elements alike. Nothing is converted: the argument's
// type has to equal the expected one, so an int for a float field is an error. The parameter
// number counts from 1 and serves only the message.
TypedNode* ParseContext::buildStructConstructor(TypedNode* argument, const Type& expected, int32_t parameterNumber,
                                                SourceLocation line, bool inList) {
  if (argument->getType() != expected) {
    error(line, "", "constructor", "cannot convert parameter %d from '%s' to '%s'", parameterNumber,
          basicTypeText(argument->getBasicType()), basicTypeText(expected.getBasicType()));
    recover();
    return nullptr;
  }
  if (inList) return argument;
  return treeBuilder.SetAggregateOperator(argument, EOpConstructStructure, line);
}

// Builds the constructor in two steps: each argument is converted or checked, then foldConstructor
// tries to turn the whole into a constant. Null means that there were no usable arguments or that
// a single argument failed.
TypedNode* ParseContext::addConstructor(TreeNode* arguments, const Type& type, Operator op, const Function&,
                                        SourceLocation line) {
  TypedNode* typedArguments = arguments ? arguments->asTyped() : nullptr;
  if (!typedArguments) return nullptr;
  Type elementType = type;
  elementType.setArray(false, 0);
  elementType.setMaxArraySize(0);
  const TypeList* fields = type.getStructure();

  AggregateNode* list = arguments->asAggregate();
  TypedNode* result = nullptr;
  // Only an aggregate with EOpNull is an argument list. One with another operator, such as the
  // inner call in vec4(vec4(a, b)), is itself the single argument, and its children must not be
  // taken for arguments.
  if (!list || list->getOp() != EOpNull || list->getChildren().size() == 1) {
    SourceLocation argumentLine = arguments->getLine();
    if (type.isArray()) {
      result = buildStructConstructor(typedArguments, elementType, 1, argumentLine, false);
    } else if (op == EOpConstructStructure) {
      if (!fields || fields->empty()) return nullptr;
      result = buildStructConstructor(typedArguments, *(*fields)[0].type, 1, argumentLine, false);
    } else {
      result = buildBasicConstructor(type, op, typedArguments, argumentLine, false);
    }
    // A plain conversion such as float(i) has no aggregate to fold and is finished here, as is a
    // failure.
    if (!result || !result->asAggregate()) return result;
  } else {
    // Held by reference, so that each converted argument replaces the original in the tree.
    TreeNodeList& children = list->getChildren();
    for (std::size_t i = 0; i < children.size(); ++i) {
      TypedNode* child = children[i] ? children[i]->asTyped() : nullptr;
      if (!child) continue;
      int32_t number = static_cast<int32_t>(i + 1);
      TypedNode* built = nullptr;
      if (type.isArray()) {
        built = buildStructConstructor(child, elementType, number, child->getLine(), true);
      } else if (op == EOpConstructStructure) {
        if (!fields || i >= fields->size()) continue;
        built = buildStructConstructor(child, *(*fields)[i].type, number, child->getLine(), true);
      } else {
        built = buildBasicConstructor(type, op, child, child->getLine(), true);
      }
      // A failed argument stays as it was, so the tree stays whole.
      if (built) children[i] = built;
    }
    result = treeBuilder.SetAggregateOperator(list, op, line);
  }
  // When folding is not possible the constructor node itself is the result, already carrying its
  // type.
  if (ConstantNode* folded = foldConstructor(result->asAggregate(), type)) return folded;
  return result;
}

// Returns null whenever the aggregate has to stay a constructor, which is not an error in itself.
ConstantNode* ParseContext::foldConstructor(AggregateNode* aggregate, const Type& type) {
  if (!aggregate) return nullptr;
  // Set before the first way out, because the unfolded aggregate needs the constructed type too.
  aggregate->setType(type);
  if (!allChildrenConstant(aggregate)) return nullptr;
  // An array of 256 mat4 has 256 * 16 = 4096 cells and is still folded; one more element makes
  // 4112 and is not.
  int32_t cellCount = type.objectSize();
  // Left as a constructor of constants, which is then no constant expression
  // (checkConstructorArguments did not make its type const).
  if (cellCount > kMaxFoldedConstantCells) return nullptr;
  ConstantUnion* cells = newConstantCells(cellCount);
  bool single = aggregate->getChildren().size() == 1;
  // A true result means that the evaluation failed, and the cells are then left unused.
  if (treeBuilder.evaluateConstructor(aggregate->getLine(), aggregate, cells, aggregate->getOp(), type, single))
    return nullptr;
  return treeBuilder.AddConstant(cells, type, aggregate->getLine());
}

// Looks at direct children only: a nested constructor counts as constant only if it was itself
// folded into a ConstantNode before. A null child makes the answer false.
bool ParseContext::allChildrenConstant(const AggregateNode* aggregate) const {
  if (!aggregate->isConstructor()) return false;
  for (TreeNode* child : aggregate->getChildren()) {
    if (!child || !child->asConstant()) return false;
  }
  return true;
}

}  // namespace esslc
