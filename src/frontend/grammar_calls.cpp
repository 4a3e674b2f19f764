// Actions for calls: constructor and function headers, argument lists, and the
// call itself (constructor, built-in operator or function call).
#include <algorithm>
#include <string>

#include "frontend/expression_support.h"
#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/builtin_folding.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

// Maps a parsed type to its constructor operator, or to EOpNull when no constructor exists, which
// constructorFunction then reports. The array flag is not looked at here; the caller deals with
// it.
Operator constructorOperator(const TypeSpec& type) {
  // Must come before the switch: a structure has no operator chosen by basic type and size, and
  // EBasicStruct there gives EOpNull.
  if (type.userDef) return EOpConstructStructure;
  switch (type.basicType) {
    case EBasicFloat:
      // For a matrix, size picks the matrix operator, so a float type of size 3 gives mat3 when
      // matrix is set and vec3 when it is not. A matrix of size 1 has no constructor.
      if (type.matrix) {
        if (type.size == 2) return EOpConstructMat2;
        if (type.size == 3) return EOpConstructMat3;
        if (type.size == 4) return EOpConstructMat4;
        return EOpNull;
      }
      if (type.size == 1) return EOpConstructFloat;
      if (type.size == 2) return EOpConstructVec2;
      if (type.size == 3) return EOpConstructVec3;
      if (type.size == 4) return EOpConstructVec4;
      return EOpNull;
    case EBasicInt:
      if (type.size == 1) return EOpConstructInt;
      if (type.size == 2) return EOpConstructIVec2;
      if (type.size == 3) return EOpConstructIVec3;
      if (type.size == 4) return EOpConstructIVec4;
      return EOpNull;
    case EBasicBool:
      if (type.size == 1) return EOpConstructBool;
      if (type.size == 2) return EOpConstructBVec2;
      if (type.size == 3) return EOpConstructBVec3;
      if (type.size == 4) return EOpConstructBVec4;
      return EOpNull;
    case EBasicVoid:
    case EBasicSampler2D:
    case EBasicSamplerCube:
    case EBasicStruct:
      return EOpNull;
  }
  return EOpNull;
}

// The vector constructors of int and bool exist only in vertex and fragment
// shaders.
const char* limitedConstructorName(Operator op) {
  // The text returned is also the token named in the shader kind error; null means the constructor
  // is allowed everywhere.
  switch (op) {
    case EOpConstructIVec2: return "ivec2";
    case EOpConstructIVec3: return "ivec3";
    case EOpConstructIVec4: return "ivec4";
    case EOpConstructBVec2: return "bvec2";
    case EOpConstructBVec3: return "bvec3";
    case EOpConstructBVec4: return "bvec4";
    default: return nullptr;
  }
}

// The argument types gathered here become part of the key that functionCall looks up, so each
// argument must be added in source order before the call is made.
void appendArgumentType(Function* function, TypedNode* argument) { function->addArgument(argument->getType()); }

// Whatever the constructor became (a constant, a conversion, an aggregate, or
// the empty aggregate that stands in for a failed one), it has the
// constructed type.
TypedNode* constructorCall(ParseContext& context, SourceLocation line, const Function& call, TreeNode* arguments) {
  Operator op = call.getBuiltInOp();
  // Only a starting value: the argument check receives this object, and the same object then goes
  // to addConstructor and setType, so the three steps must keep this order.
  Type type(EBasicVoid, EPrecNone, EQualTemporary, 1);
  TypedNode* node = nullptr;
  // The check returns true when it rejects the arguments. The node then stays null, and so shares
  // the fallback below with a constructor that could not be built.
  if (!context.checkConstructorArguments(line, arguments, call, op, type))
    node = context.addConstructor(arguments, type, op, call, line);
  if (!node) {
    context.recover();
    node = context.treeBuilder.SetAggregateOperator(nullptr, op, line);
  }
  node->setType(type);
  return node;
}

// Arguments for out and inout parameters must be writable.
void checkOutArguments(ParseContext& context, const Function& function, AggregateNode* call, TreeNode* arguments) {
  // Stops at the shorter of the two lists, so a call with fewer children than parameters is not
  // read past its end.
  for (std::size_t i = 0; i < function.getParameterCount() && i < call->getChildren().size(); ++i) {
    Qualifier qualifier = function.getParameter(i).type->getQualifier();
    if (qualifier != EQualOut && qualifier != EQualInOut) continue;
    TypedNode* argument = expressionNode(context, call->getChildren()[i], call->getLine());
    if (context.checkLValue(call->getLine(), "assign", argument)) {
      context.error(arguments->getLine(), "Constant value cannot be passed for 'out' or 'inout' parameters.", "Error",
                    "");
      context.recover();
    }
  }
}

}  // namespace

// Always returns a record with a real operator, even after an error, because functionCall tells
// constructors from named functions by that operator alone.
Function* constructorFunction(ParseContext& context, TypeSpec type) {
  // The shader kind is checked before anything else about the constructor;
  // the brackets of an array type do not change which constructor it is.
  Operator op = constructorOperator(type);
  if (const char* name = limitedConstructorName(op)) checkShaderKind(context, type.line, name);
  if (type.array) {
    context.error(type.line, "cannot construct this type", "array", "");
    context.recover();
    type.array = false;
    type.arraySize = 0;
  }
  // A sampler, for example, arrives here with EOpNull; after the error it goes on as a float
  // constructor, so the parse can continue.
  if (op == EOpNull) {
    context.error(type.line, "cannot construct this type", basicTypeText(type.basicType), "");
    context.recover();
    type.basicType = EBasicFloat;
    op = EOpConstructFloat;
  }
  return context.newCallRecord(&emptyPoolString(), Type(type), op);
}

Function* namedFunction(ParseContext& context, SourceLocation line, const TokenValue& name) {
  if (context.checkReservedName(line, *name.text)) context.recover();
  // The void return type is a placeholder. EOpNull sends functionCall to the symbol table, and the
  // function found there supplies the real type.
  return context.newCallRecord(name.text, Type(EBasicVoid, EPrecNone, EQualTemporary, 1), EOpNull);
}

void firstCallArgument(ParseContext& context, SemanticValue& result, const SemanticValue& header,
                       const SemanticValue& argument) {
  TypedNode* node = expressionNode(context, argument.node, 0);
  appendArgumentType(header.function, node);
  result.function = header.function;
  // A single argument is stored bare, not wrapped in a list; foldedBuiltInCall and the unary path
  // of functionCall rely on this.
  result.node = node;
  result.depth = argument.depth;
}

void nextCallArgument(ParseContext& context, SemanticValue& result, const SemanticValue& list, SourceLocation commaLine,
                      const SemanticValue& argument) {
  TypedNode* node = expressionNode(context, argument.node, commaLine);
  appendArgumentType(list.function, node);
  result.function = list.function;
  result.node = context.treeBuilder.AppendToAggregate(list.node, node, commaLine);
  // The list is as deep as its deepest argument: depths 2 and 5 give 5, and functionCall then
  // tests 6 for the call itself.
  result.depth = std::max(list.depth, argument.depth);
}

void methodCall(ParseContext& context, SourceLocation line) {
  context.error(line, "methods are not supported", "", "");
  context.recover();
}

// Every call builds its signature (the name and the decorations of its
// argument types, up to 64 KiB for structures with many fields) to find its
// function, so a few thousand calls of a function over large structures
// would hash and compare gigabytes. Real shaders stay below a few megabytes
// of signatures even at 64 KiB of source.
constexpr std::size_t kMaxCallSignatureBytes = std::size_t{8} << 20;

// A built-in call on constants is a constant of the call's type, so that it
// may initialise a constant, size an array or fold further.
static ConstantNode* foldedBuiltInCall(ParseContext& context, Operator op, std::size_t parameterCount, TreeNode* arguments,
                                TypedNode* call) {
  ConstantNode* constants[3] = {};
  // One argument is the node itself, while several are the children of an aggregate built by
  // nextCallArgument.
  if (parameterCount == 1) {
    constants[0] = arguments ? arguments->asConstant() : nullptr;
  } else {
    AggregateNode* list = arguments ? arguments->asAggregate() : nullptr;
    // The limit of 3 matches the size of constants and must be tested before the loop writes to
    // it. A call with no arguments has no list, so it is not folded.
    if (!list || list->getChildren().size() != parameterCount || parameterCount > 3) return nullptr;
    for (std::size_t i = 0; i < parameterCount; ++i) {
      constants[i] = list->getChildren()[i] ? list->getChildren()[i]->asConstant() : nullptr;
    }
  }
  // One argument that is not constant is enough to leave the call unfolded.
  for (std::size_t i = 0; i < parameterCount; ++i) {
    if (!constants[i]) return nullptr;
  }
  Type type = call->getType();
  ConstantUnion* cells = foldBuiltInCall(op, constants, parameterCount, type);
  if (!cells) return nullptr;
  // Changes only the local copy of the type; the call node keeps its own qualifier.
  type.setQualifier(EQualConst);
  return context.treeBuilder.AddConstant(cells, type, call->getLine());
}

bool functionCall(ParseContext& context, SemanticValue& result, SourceLocation line, const SemanticValue& callValue) {
  Function* call = callValue.function;
  TreeNode* arguments = callValue.node;
  call->writeCallKey(context.callKey);
  // The sum runs over the whole parse, constructors included. With keys of 64 KiB, 128 calls reach
  // the limit of 8388608 bytes exactly and the 129th exceeds it.
  context.callSignatureBytes += context.callKey.size();
  // Testing parseStopped keeps the error from being repeated. The call is still completed below,
  // so the production gets a value.
  if (context.callSignatureBytes > kMaxCallSignatureBytes && !context.parseStopped) {
    static const std::string reason =
        "too many bytes in function call signatures (limit is " + std::to_string(kMaxCallSignatureBytes) + ")";
    context.error(line, reason.c_str(), "(", "");
    context.recover();
    context.parseStopped = true;
  }
  // A call that is too deep is replaced by a constant zero, which drops the deep argument tree
  // from the result. Parsing goes on, hence the return of true.
  if (exceedsDepth(context, result, line, "(", callValue.depth + 1)) {
    result.node = floatZero(context, line, EPrecNone);
    context.recycleCallRecord(call);
    return true;
  }

  if (call->getBuiltInOp() != EOpNull) {
    result.node = constructorCall(context, line, *call, arguments);
    context.recycleCallRecord(call);
    return true;
  }

  bool isBuiltIn = false;
  Function* function = context.lookUpFunction(line, *call, context.callKey, &isBuiltIn);
  // The lookup still reads the name from the record, so it is recycled only now; call must not be
  // used after this. Every way out of this function recycles the record once.
  context.recycleCallRecord(call);
  if (!function) {
    result.node = floatZero(context, line, EPrecNone);
    context.recover();
    return true;
  }
  if (isBuiltIn && !function->getExtensionName().empty()) {
    if (context.checkExtension(line, function->getExtensionName())) context.recover();
  }

  TypedNode* node = nullptr;
  Operator op = function->getBuiltInOp();
  // A built-in without an operator of its own takes the else branch and is called by name, like a
  // user function but without the user-defined mark.
  if (isBuiltIn && op != EOpNull) {
    if (function->getParameterCount() == 1) {
      node = context.treeBuilder.AddUnaryMath(op, arguments, 0);
      if (!node) {
        TypedNode* argument = expressionNode(context, arguments, line);
        context.error(argument->getLine(), " wrong operand type", "Internal Error",
                      "built in unary operator function.  Type: %s", argument->getType().completeDescription().c_str());
        // The only exit that returns false; result.node has not been set here.
        return false;
      }
    } else {
      node = context.treeBuilder.SetAggregateOperator(arguments, op, line);
    }
  } else {
    AggregateNode* aggregate = context.treeBuilder.SetAggregateOperator(arguments, EOpFunctionCall, line);
    if (!isBuiltIn) {
      aggregate->setUserDefined();
      context.madeUserCall = true;
    }
    // The decorated name, unlike the plain one, tells overloads apart.
    aggregate->setName(context.treeBuilder.keptName(function->decoratedName()));
    checkOutArguments(context, *function, aggregate, arguments);
    node = aggregate;
  }
  // Must precede folding, which copies the type of the constant from this node.
  node->setType(function->getReturnType());
  if (isBuiltIn && op != EOpNull) {
    if (ConstantNode* folded = foldedBuiltInCall(context, op, function->getParameterCount(), arguments, node)) {
      node = folded;
    }
  }
  result.node = node;
  return true;
}

}  // namespace esslc
