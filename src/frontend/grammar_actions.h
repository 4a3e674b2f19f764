// The grammar's actions: what happens when the parser recognises a
// production. glsl.y calls exactly one of these per action so that the rules
// can be read, and tested, here rather than inside the generated parser.
//
// The actions own the grammar's part of the parse context (loop depth, the
// function being defined, the tree root); the checks they call belong to the
// parse context, node making to the tree builder. A production's value starts
// as a copy of its first symbol's value; an action that takes `result` sets
// only the members it names.
//
// A newcomer may ask why expressions carry a depth: the parser's stack bounds
// nesting such as -(-(-x)), but a left-recursive chain (a + a + ... + a,
// v.xy.xy...) reduces as it goes and never deepens that stack, so without a
// limit of its own a long chain would build a tree as deep as the source is
// long, and every recursive walk over it would risk the machine stack.
#pragma once

#include <cstdint>

#include "frontend/semantic_value.h"
#include "runtime/info_sink.h"
#include "tree/operator.h"
#include "types/type.h"

namespace esslc {

class ParseContext;
class TreeNode;
class Function;

// --- Parser glue ----------------------------------------------------------
int grammarNextToken(ParseContext& context, SemanticValue& value);
// "syntax error" and "memory exhausted": at the lexer's current location,
// token "unexpected EOF" at the end of the input, else the last token's text.
void reportSyntaxError(ParseContext& context, const char* reason);
// Runs the parser over the context's lexer: 0 accepted, 1 syntax error or
// aborted action, 2 stacks exhausted.
int parse(ParseContext& context);

// Operators, types and constructors that only vertex and fragment shaders
// have; any other shader kind gets an error naming the token.
void checkShaderKind(ParseContext& context, SourceLocation line, const char* token);

// --- Expressions ----------------------------------------------------------
void variableUse(ParseContext& context, SemanticValue& result, SourceLocation line, const TokenValue& token);
void intConstant(ParseContext& context, SemanticValue& result, SourceLocation line, int32_t value);
void floatConstant(ParseContext& context, SemanticValue& result, SourceLocation line, float value);
void boolConstant(ParseContext& context, SemanticValue& result, SourceLocation line, bool value);

void indexing(ParseContext& context, SemanticValue& result, SourceLocation line, const SemanticValue& base,
              const SemanticValue& index);
void fieldSelection(ParseContext& context, SemanticValue& result, SourceLocation dotLine, const SemanticValue& base,
                    SourceLocation fieldLine, const TokenValue& field);
void integerExpression(ParseContext& context, const SemanticValue& expression);

void incrementOrDecrement(ParseContext& context, SemanticValue& result, Operator op, const char* text,
                          SourceLocation line, const SemanticValue& operand);
void unaryOperator(ParseContext& context, SemanticValue& result, Operator op, SourceLocation line,
                   const SemanticValue& operand);

enum class BinaryFailure { KeepLeft, FalseConstant };
void binaryOperation(ParseContext& context, SemanticValue& result, Operator op, const char* text, SourceLocation line,
                     const SemanticValue& left, const SemanticValue& right, BinaryFailure failure);
void conditional(ParseContext& context, SemanticValue& result, SourceLocation line, const SemanticValue& condition,
                 const SemanticValue& trueExpression, const SemanticValue& falseExpression);
void assignment(ParseContext& context, SemanticValue& result, Operator op, SourceLocation line,
                const SemanticValue& left, const SemanticValue& right);
void comma(ParseContext& context, SemanticValue& result, SourceLocation line, const SemanticValue& left,
           const SemanticValue& right);
void constantExpression(ParseContext& context, const SemanticValue& expression);

// --- Calls and constructors ----------------------------------------------
Function* constructorFunction(ParseContext& context, TypeSpec type);
Function* namedFunction(ParseContext& context, SourceLocation line, const TokenValue& name);
void firstCallArgument(ParseContext& context, SemanticValue& result, const SemanticValue& header,
                       const SemanticValue& argument);
void nextCallArgument(ParseContext& context, SemanticValue& result, const SemanticValue& list, SourceLocation commaLine,
                      const SemanticValue& argument);
// "object.f(...)": reported; the call is then made as if written "f(...)".
void methodCall(ParseContext& context, SourceLocation line);
// false when the parse must end at once (a built-in operator rejected its
// operand).
bool functionCall(ParseContext& context, SemanticValue& result, SourceLocation line, const SemanticValue& call);

// --- Declarations and functions ------------------------------------------
TreeNode* prototypeDeclaration(ParseContext& context, Function* function, SourceLocation line);
// An "invariant a, b;" list becomes an invariant declaration, any other list
// a declaration.
TreeNode* declarationList(TreeNode* list, bool invariantList);
// After a vertex shader with "#pragma STDGL invariant(all)": gl_Position and
// gl_PointSize are declared invariant at the very start of the tree, before
// any use of them.
void declareInvariantBuiltIns(ParseContext& context);
TreeNode* precisionStatement(ParseContext& context, const TypeSpec& type, Precision precision);
void functionPrototype(ParseContext& context, Function* function, SourceLocation line);
void firstParameter(Function* function, const Parameter& parameter);
void nextParameter(ParseContext& context, Function* function, SourceLocation commaLine, const Parameter& parameter);
Function* functionHeader(ParseContext& context, const TypeSpec& returnType, SourceLocation line,
                         const TokenValue& name);
Parameter parameterDeclarator(ParseContext& context, const TypeSpec& type, SourceLocation line,
                              const TokenValue& name);
Parameter arrayParameterDeclarator(ParseContext& context, TypeSpec type, SourceLocation line, const TokenValue& name,
                                   SourceLocation bracketLine, TreeNode* size);
Parameter unnamedParameter(const TypeSpec& type);
void qualifyParameter(ParseContext& context, SourceLocation line, Qualifier outer, Qualifier direction,
                      Parameter& parameter);
void directParameter(ParseContext& context, SourceLocation line, Qualifier direction, Parameter& parameter);
void beginFunctionDefinition(ParseContext& context, SemanticValue& prototype, SourceLocation line);
TreeNode* endFunctionDefinition(ParseContext& context, const SemanticValue& prototype, TreeNode* body,
                                SourceLocation line);

void firstDeclarator(ParseContext& context, SemanticValue& list, SourceLocation line);
void nextDeclarator(ParseContext& context, SemanticValue& list, SourceLocation idLine, const TokenValue& name);
void nextUnsizedArrayDeclarator(ParseContext& context, SemanticValue& list, SourceLocation idLine,
                                const TokenValue& name, SourceLocation bracketLine);
void nextArrayDeclarator(ParseContext& context, SemanticValue& list, SourceLocation idLine, const TokenValue& name,
                         SourceLocation bracketLine, TreeNode* size);
void nextInitializedDeclarator(ParseContext& context, SemanticValue& list, SourceLocation idLine,
                               const TokenValue& name, SourceLocation equalLine, TreeNode* initializer);
TreeNode* typeOnlyDeclaration(ParseContext& context, const TypeSpec& type);
void singleDeclarator(ParseContext& context, SemanticValue& result, SourceLocation idLine, const TokenValue& name);
void singleUnsizedArrayDeclarator(ParseContext& context, SemanticValue& result, SourceLocation idLine,
                                  const TokenValue& name, SourceLocation bracketLine);
void singleArrayDeclarator(ParseContext& context, SemanticValue& result, SourceLocation idLine,
                           const TokenValue& name, SourceLocation bracketLine, TreeNode* size);
void singleInitializedDeclarator(ParseContext& context, SemanticValue& result, SourceLocation idLine,
                                 const TokenValue& name, SourceLocation equalLine, TreeNode* initializer);
void invariantDeclaration(ParseContext& context, SemanticValue& result, SourceLocation line, SourceLocation idLine,
                          const TokenValue& name);

// --- Types, qualifiers and structures --------------------------------------
TypeSpec unqualifiedType(ParseContext& context, TypeSpec type);
TypeSpec qualifiedType(ParseContext& context, Qualifier qualifier, TypeSpec type);
TypeSpec attributeQualifier(ParseContext& context, SourceLocation line);
TypeSpec varyingQualifier(ParseContext& context, SourceLocation line);
TypeSpec invariantVaryingQualifier(ParseContext& context, SourceLocation line);
TypeSpec uniformQualifier(ParseContext& context, SourceLocation line);
void arrayTypeSpecifier(ParseContext& context, TypeSpec& type, SourceLocation bracketLine, TreeNode* size);
TypeSpec basicTypeSpecifier(ParseContext& context, SourceLocation line, BasicType basicType, int size, bool matrix);
// precision_qualifier type: the precision, when the type can have one.
TypeSpec precisionQualifiedType(ParseContext& context, Precision precision, TypeSpec type);
TypeSpec structTypeSpecifier(ParseContext& context, TypeSpec structure);
TypeSpec typeNameSpecifier(ParseContext& context, SourceLocation line, const TokenValue& name);
// After "struct [name] {": one more member list open.
void beginStructure(ParseContext& context, SourceLocation structLine);
TypeSpec namedStructure(ParseContext& context, SourceLocation structLine, SourceLocation nameLine,
                        const TokenValue& name, TypeList* fields);
TypeSpec anonymousStructure(ParseContext& context, SourceLocation structLine, TypeList* fields);
void firstFieldDeclaration(SemanticValue& list);
void nextFieldDeclaration(ParseContext& context, SemanticValue& list, TypeList* fields);
void fieldDeclaration(ParseContext& context, const TypeSpec& type, TypeList* declarators);
TypeList* newFieldList(const TypeLine& field);
TypeLine fieldDeclarator(ParseContext& context, SourceLocation line, const TokenValue& name);
TypeLine arrayFieldDeclarator(ParseContext& context, SourceLocation line, const TokenValue& name,
                              SourceLocation bracketLine, TreeNode* size);

// --- Statements -----------------------------------------------------------
TreeNode* blockSequence(TreeNode* statements, SourceLocation closeLine);
TreeNode* ifStatement(ParseContext& context, SourceLocation line, TreeNode* condition, TreeNode* trueBlock,
                      TreeNode* falseBlock);
TreeNode* expressionCondition(ParseContext& context, TreeNode* expression);
TreeNode* declarationCondition(ParseContext& context, TypeSpec type, SourceLocation idLine, const TokenValue& name,
                               TreeNode* initializer, TreeNode*& declaration);
// The condition a while loop keeps: the declaration when the condition declares a variable.
TreeNode* whileCondition(const SemanticValue& condition);
// Opens the scope of a block or of a while or for loop. Past the nesting
// limit it reports the error and returns false, and the parse stops: every
// name lookup walks all open scopes, so thousands of them would make the
// parse quadratic.
bool enterScope(ParseContext& context, SourceLocation line, const char* token);
// The scope of an if, else or do body that is not a block; statementBegins
// drops it early when the body is itself an if or a loop.
bool enterBodyScope(ParseContext& context);
void leaveBodyScope(ParseContext& context);
void statementBegins(ParseContext& context);
// Entering a loop body: one loop deeper, and for while and for a scope of
// their own.
void beginLoop(ParseContext& context, bool newScope);
TreeNode* endLoop(ParseContext& context, LoopType loopType, TreeNode* init, TreeNode* condition,
                  TreeNode* expression, TreeNode* body, SourceLocation line, bool newScope);
TreeNode* doWhileLoop(ParseContext& context, SourceLocation semicolonLine, TreeNode* condition, TreeNode* body,
                      SourceLocation whileLine);
TreeNode* continueStatement(ParseContext& context, SourceLocation line);
TreeNode* breakStatement(ParseContext& context, SourceLocation line);
TreeNode* returnStatement(ParseContext& context, SourceLocation line);
TreeNode* returnValueStatement(ParseContext& context, SourceLocation line, TreeNode* value);
TreeNode* discardStatement(ParseContext& context, SourceLocation line);

}  // namespace esslc
