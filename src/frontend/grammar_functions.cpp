// Actions for function prototypes, parameters and definitions.
#include "esslc.h"
#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

// Parameters become symbol nodes of the prototype or the definition's
// parameter list; an unnamed one gets id 0 and an empty name.
void appendParameterSymbol(ParseContext& context, AggregateNode* list, int32_t id, const Parameter& parameter,
                           SourceLocation line) {
  TreeBuilder& builder = context.treeBuilder;
  SymbolNode* symbol = parameter.name ? builder.AddSymbol(id, parameter.name, *parameter.type, line)
                                      : builder.AddSymbol(0, "", *parameter.type, line);
  // Callers go on using their own list pointer, so the node has to be appended in place.
  builder.AppendToAggregate(list, symbol, line);
}

}  // namespace

// Has to run after functionPrototype, whose loop reads parameterStructures to take those
// structures out of the top level. They are dropped here because a prototype has no body scope for
// beginFunctionDefinition to put them in.
TreeNode* prototypeDeclaration(ParseContext& context, Function* function, SourceLocation line) {
  context.parameterStructures.clear();
  AggregateNode* prototype = new AggregateNode();
  prototype->setType(function->getReturnType());
  // This is the plain name; the node made by endFunctionDefinition carries the decorated one.
  prototype->setName(&function->getName());
  // The parameters of a prototype enter no scope, so they have no ids.
  for (std::size_t i = 0; i < function->getParameterCount(); ++i)
    appendParameterSymbol(context, prototype, 0, function->getParameter(i), line);
  prototype->setOp(EOpPrototype);
  return prototype;
}

void functionPrototype(ParseContext& context, Function* function, SourceLocation line) {
  // The lookup uses the decorated name, so the new header is compared only with an earlier
  // declaration under that same decorated name.
  Symbol* found = context.symbolTable.find(function->decoratedName());
  if (Function* previous = found ? found->asFunction() : nullptr) {
    if (previous->getReturnType() != function->getReturnType()) {
      context.error(line, "overloaded functions must have the same return type",
                    basicTypeText(function->getReturnType().getBasicType()), "");
      context.recover();
    }
    // Bounded by both counts, so neither parameter list is read past its end. Each differing
    // position is reported with the new qualifier: "in" declared first and "out" now names "out".
    for (std::size_t i = 0; i < previous->getParameterCount() && i < function->getParameterCount(); ++i) {
      Qualifier qualifier = function->getParameter(i).type->getQualifier();
      if (previous->getParameter(i).type->getQualifier() == qualifier) continue;
      context.error(line, "overloaded functions must have the same parameter qualifiers", qualifierText(qualifier), "");
      context.recover();
    }
  }
  context.inFunctionHeader = false;
  // Structures declared in the parameter list are removed before the symbols they hid come back,
  // so that each name is free again. Both loops precede the lookup of the function's own name,
  // which would otherwise find such a structure and call it a redefinition. The structure list
  // itself is kept for beginFunctionDefinition.
  for (Variable* structure : context.parameterStructures) context.symbolTable.removeFromTopLevel(structure->getName());
  for (Symbol* hidden : context.hiddenByParameterStructures) context.symbolTable.restoreToTopLevel(hidden);
  context.hiddenByParameterStructures.clear();
  // Variables, structures and functions share one name space.
  Symbol* sameName = context.symbolTable.findInTopLevel(function->getName());
  // The earlier symbol keeps the name and the function is not inserted; beginFunctionDefinition
  // allows for that.
  if (sameName && !sameName->isFunction()) {
    context.error(line, "redefinition", function->getName().c_str(), "");
    context.recover();
    return;
  }
  // A repeated prototype, or the prototype before a definition, is already
  // there; that is not an error.
  context.symbolTable.insert(function);
}

void firstParameter(Function* function, const Parameter& parameter) {
  // f(void) declares no parameters.
  if (parameter.type->getBasicType() != EBasicVoid) function->addParameter(parameter);
}

// Only firstParameter accepts a void. In a later position it is reported and left out, so f(float
// a, void) goes on with one parameter.
void nextParameter(ParseContext& context, Function* function, SourceLocation commaLine, const Parameter& parameter) {
  if (parameter.type->getBasicType() == EBasicVoid) {
    context.error(commaLine, "cannot be an argument type except for '(void)'", "void", "");
    context.recover();
    return;
  }
  function->addParameter(parameter);
}

Function* functionHeader(ParseContext& context, const TypeSpec& returnType, SourceLocation line,
                         const TokenValue& name) {
  // A return type written without a qualifier carries one of these two values, so any other, such
  // as const, was written out.
  if (returnType.qualifier != EQualTemporary && returnType.qualifier != EQualGlobal) {
    context.error(line, "no qualifiers allowed for function return", qualifierText(returnType.qualifier), "");
    context.recover();
  }
  if (context.checkStructQualifier(line, returnType)) context.recover();
  // Starts the state of one header. The flag stays set until functionPrototype clears it, and both
  // lists are emptied so that structures of an earlier function do not leak into this one.
  context.inFunctionHeader = true;
  context.parameterStructures.clear();
  context.hiddenByParameterStructures.clear();
  return new Function(name.text, Type(returnType), EOpNull);
}

Parameter parameterDeclarator(ParseContext& context, const TypeSpec& type, SourceLocation line,
                              const TokenValue& name) {
  // A void with a name is an error. The bare void of f(void) comes through unnamedParameter, which
  // has no such test, and is then dropped by firstParameter.
  if (type.basicType == EBasicVoid) {
    context.error(line, "illegal use of type 'void'", name.text->c_str(), "");
    context.recover();
  }
  if (context.checkReservedName(line, *name.text)) context.recover();
  return Parameter{name.text, new Type(type)};
}

Parameter arrayParameterDeclarator(ParseContext& context, TypeSpec type, SourceLocation line, const TokenValue& name,
                                   SourceLocation bracketLine, TreeNode* size) {
  // Must come before setArray below, which marks the type as an array and would make a plain
  // parameter look like an array of arrays.
  if (context.checkArrayOfArrays(bracketLine, type)) context.recover();
  if (context.checkReservedName(line, *name.text)) context.recover();
  // Starts at 1 so that the parameter still becomes an array of one element if the size check
  // fails without storing a count.
  int32_t elementCount = 1;
  if (context.checkArraySize(bracketLine, size ? size->asTyped() : nullptr, elementCount)) context.recover();
  type.setArray(true, elementCount);
  return Parameter{name.text, new Type(type)};
}

Parameter unnamedParameter(const TypeSpec& type) { return Parameter{nullptr, new Type(type)}; }

void qualifyParameter(ParseContext& context, SourceLocation line, Qualifier outer, Qualifier direction,
                      Parameter& parameter) {
  if (context.checkParameterQualifier(line, outer, direction, *parameter.type)) context.recover();
}

void directParameter(ParseContext& context, SourceLocation line, Qualifier direction, Parameter& parameter) {
  if (context.checkSamplerParameter(line, direction, *parameter.type)) context.recover();
  // EQualTemporary stands for "no outer qualifier", where qualifyParameter passes the one that was
  // written.
  if (context.checkParameterQualifier(line, EQualTemporary, direction, *parameter.type)) context.recover();
}

// Runs after functionPrototype and before the body is parsed; endFunctionDefinition closes the
// scope opened here.
void beginFunctionDefinition(ParseContext& context, SemanticValue& prototype, SourceLocation line) {
  Function* function = prototype.function;
  Symbol* found = context.symbolTable.find(function->decoratedName());
  // An earlier prototype is a different object from this header, and the one in the table is used.
  // The header itself serves when nothing was found, as after functionPrototype rejected the name.
  Function* previous = found && found->asFunction() ? found->asFunction() : function;

  if (previous->hasBody()) {
    context.error(line, "function already has a body", function->getName().c_str(), "");
    context.recover();
  }
  // Set on the object in the table, so a second definition with the same decorated name finds the
  // flag.
  previous->setHasBody();

  if (function->getName() == "main") {
    if (function->getParameterCount() > 0) {
      context.error(line, "function cannot take any parameter(s)", "main", "");
      context.recover();
    }
    BasicType returned = function->getReturnType().getBasicType();
    if (returned != EBasicVoid) {
      context.error(line, "", basicTypeText(returned), "main function cannot return a value");
      context.recover();
    }
  }

  // The parameters and the body share one scope.
  context.symbolTable.pushLevel();
  // This points into the function object, so that object must live until the body is done.
  // endFunctionDefinition reads it together with valueReturned.
  context.currentReturnType = &previous->getReturnType();
  context.valueReturned = false;

  // Structures enter the new scope ahead of the parameters, so a parameter that reuses a
  // structure's name fails its own insert and is reported.
  for (Variable* structure : context.parameterStructures) {
    if (!context.symbolTable.insert(structure)) {
      context.error(line, "redefinition", structure->getName().c_str(), "struct");
      context.recover();
    }
  }
  context.parameterStructures.clear();

  AggregateNode* parameters = new AggregateNode();
  for (std::size_t i = 0; i < function->getParameterCount(); ++i) {
    const Parameter& parameter = function->getParameter(i);
    int32_t id = 0;
    if (parameter.name) {
      Variable* variable = new Variable(parameter.name, *parameter.type);
      if (!context.symbolTable.insert(variable)) {
        context.error(line, "redefinition", parameter.name->c_str(), "");
        context.recover();
      }
      // Taken even when the insert failed: for f(float a, float a) the second is reported, yet the
      // list still gets two symbols.
      id = variable->getUniqueId();
    }
    appendParameterSymbol(context, parameters, id, parameter, line);
  }
  // The parameter list waits in prototype.node until endFunctionDefinition adds the body to it.
  prototype.node = context.treeBuilder.SetAggregateOperator(parameters, EOpFunctionParameters, line);
  context.loopDepth = 0;
}

TreeNode* endFunctionDefinition(ParseContext& context, const SemanticValue& prototype, TreeNode* body,
                                SourceLocation line) {
  Function* function = prototype.function;
  const Type* returnType = context.currentReturnType;
  // One flag covers the whole body, so this asks whether a value was returned at all, not whether
  // every path returns one.
  if (returnType && returnType->getBasicType() != EBasicVoid && !context.valueReturned) {
    context.error(line, "function does not return a value:", "", "%s", function->getName().c_str());
    context.recover();
  }
  // Matches the pushLevel of beginFunctionDefinition and ends the scope of the parameters and the
  // body.
  context.symbolTable.popLevel();

  TreeBuilder& builder = context.treeBuilder;
  AggregateNode* definition = builder.AppendToAggregate(prototype.node, body, 0);
  definition = builder.SetAggregateOperator(definition, EOpFunctionDefinition, line);
  definition->setName(function->decoratedName());
  definition->setType(function->getReturnType());
  // The settings are read from the context as they stand once the body has been parsed.
  definition->setOptimize(context.optimize);
  definition->setDebug(context.debug);
  definition->addToPragmaTable(context.pragmaTable);
  // The body may be null or not an aggregate; the end line is then left as it was.
  if (AggregateNode* block = body ? body->asAggregate() : nullptr) definition->setEndLine(block->getEndLine());
  return definition;
}

}  // namespace esslc
