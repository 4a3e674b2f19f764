// The front end's state for one compile, and the home of the language rules
// that the grammar cannot express.
//
// The grammar actions call the checks below; each check writes its own
// diagnostic and returns true when it reported an error. The caller then calls
// recover() and goes on with a neutral value, so that one compile reports as
// many errors as it can. The tree itself is built by the TreeBuilder; the
// symbols by the SymbolTable. The lexer, the grammar and the constructor and
// field-selection operations live in their own files but keep their state here,
// so that one record carries a whole parse.
//
// A newcomer may wonder why the context also answers the preprocessor: the
// preprocessor knows no front-end objects and reaches the compile only through
// PreprocessorServices, which this record implements over its own location,
// info sink and extension map.
#pragma once

#include <cstdarg>
#include <cstdint>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "esslc.h"
#include "frontend/extension_behavior.h"
#include "preprocessor/preprocessor_services.h"
#include "runtime/info_sink.h"
#include "runtime/pool_containers.h"
#include "tree/intermediate.h"
#include "tree/operator.h"
#include "tree/swizzle_fields.h"
#include "types/type.h"

namespace esslc {

class Lexer;
class TreeBuilder;
class SymbolTable;
class Symbol;
class Variable;
class Function;
class TreeNode;
class TypedNode;
class ConstantNode;
class SymbolNode;
class AggregateNode;

// What the text after "." selects from a matrix: a whole row, a whole column,
// or one element. row and col are -1 when not given.
struct MatrixFields {
  bool wholeRow = false;
  bool wholeCol = false;
  int32_t row = -1;
  int32_t col = -1;
};

// WebGL refuses longer names, the names of macros among them.
constexpr std::size_t kMaxWebGlNameLength = 256;

class ParseContext : public PreprocessorServices {
 public:
  ParseContext(SymbolTable& symbolTable, const ExtensionBehavior& extensionBehavior, TreeBuilder& treeBuilder,
               int shaderKind, ShaderSpec spec, int compileOptions, const char* sourcePath, InfoSink& infoSink);
  ~ParseContext() override = default;
  ParseContext(const ParseContext&) = delete;
  ParseContext& operator=(const ParseContext&) = delete;

  // --- Message writers ---------------------------------------------------
  // One diagnostic line: prefix, location, 'token' : reason, a blank and the
  // printf-style further text (cut to 511 characters). error counts.
  void error(SourceLocation line, const char* reason, const char* token, const char* extraFormat, ...);
  void warning(SourceLocation line, const char* reason, const char* token, const char* extraFormat, ...);
  void recover() { errorRecoveryUsed = true; }

  // Reports for tree-building operations that returned nothing.
  void reportAssignError(SourceLocation line, const char* op, const Type& leftType, const Type& rightType);
  void reportUnaryError(SourceLocation line, const char* op, const Type& operandType);
  void reportBinaryError(SourceLocation line, const char* op, const Type& leftType, const Type& rightType);

  // --- Checks: true when an error was reported --------------------------
  bool checkPrecision(SourceLocation line, Precision precision, BasicType basicType);
  bool checkDefaultPrecisionType(const TypeSpec& typeSpec);
  bool checkPrecisionQualifiable(const TypeSpec& typeSpec);
  bool checkConstant(TypedNode* node);
  bool checkInteger(TypedNode* node, const char* token);
  bool checkGlobalScope(SourceLocation line, bool isGlobal, const char* token);
  bool checkBoolean(SourceLocation line, TypedNode* node);
  bool checkBoolean(SourceLocation line, const TypeSpec& typeSpec);
  bool checkSamplerParameter(SourceLocation line, Qualifier qualifier, const Type& type);
  bool checkArraySize(SourceLocation line, TypedNode* expression, int32_t& size);
  bool checkParameterQualifier(SourceLocation line, Qualifier outer, Qualifier direction, Type& type);
  bool checkVoid(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec);
  bool checkSamplerUse(SourceLocation line, const TypeSpec& typeSpec, const char* reason);
  bool checkStructQualifier(SourceLocation line, const TypeSpec& typeSpec);
  bool checkConstInitialized(SourceLocation line, const PoolString& identifier, TypeSpec& typeSpec);
  bool checkArrayQualifier(SourceLocation line, const TypeSpec& typeSpec);
  bool checkArrayOfArrays(SourceLocation line, const TypeSpec& typeSpec);
  bool checkLValue(SourceLocation line, const char* op, TypedNode* node);
  // Part of checkLValue: a write to gl_FragColor or gl_FragData.
  bool checkFragmentOutputWrite(SourceLocation line, const Type& type, const PoolString& name);
  bool checkReservedName(SourceLocation line, const PoolString& identifier);
  bool checkExtension(SourceLocation line, const PoolString& extensionName);

  // --- Declarations and calls --------------------------------------------
  // The function a call with this key (see Function::writeCallKey) resolves
  // to, or null after reporting. isBuiltIn tells whether it was found among
  // the built-ins.
  Function* lookUpFunction(SourceLocation line, const Function& call, std::string_view key, bool* isBuiltIn);
  // The identifier of the declarations below becomes the new variable's
  // name as it is (see Symbol): the lexer's text, which lasts the compile.
  // A declaration without initialiser.
  bool declareVariable(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec);
  // A declaration or redeclaration of an array; typeSpec's arraySize is 0 for
  // "[]". variable receives the declared or redeclared variable.
  bool declareArray(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec, Variable*& variable);
  // A constant index into an array declared without a size: type (the
  // indexed use's) joins the variable's list and, with update, the count of
  // the variable and of type rises to index + 1. Built-ins are left alone.
  bool noteArrayIndex(SymbolNode* symbolNode, Type* type, int32_t index, bool update, SourceLocation line);
  // A declaration with initialiser. result receives the EOpInitialize node,
  // or null (a constant lives in the symbol table only). variable is null
  // unless the caller has declared it already.
  bool initializeVariable(SourceLocation line, const PoolString& identifier, const TypeSpec& typeSpec,
                          TypedNode* initializer, TreeNode*& result, Variable* variable);

  // --- Constructors, field selection, constant selection ----------------
  bool checkConstructorArguments(SourceLocation line, TreeNode* arguments, const Function& function, Operator op,
                                 Type& type);
  TypedNode* addConstructor(TreeNode* arguments, const Type& type, Operator op, const Function& function,
                            SourceLocation line);
  TypedNode* buildBasicConstructor(const Type& type, Operator op, TypedNode* argument, SourceLocation line,
                                   bool inList);
  TypedNode* buildStructConstructor(TypedNode* argument, const Type& expected, int32_t parameterNumber,
                                    SourceLocation line, bool inList);
  ConstantNode* foldConstructor(AggregateNode* aggregate, const Type& type);
  bool allChildrenConstant(const AggregateNode* aggregate) const;
  // true on success.
  bool parseSwizzle(const PoolString& text, int32_t vectorSize, SwizzleFields& fields, SourceLocation line);
  bool parseMatrixSelection(const PoolString& text, int32_t matrixSize, MatrixFields& fields, SourceLocation line);
  TypedNode* addConstVectorNode(const SwizzleFields& fields, TypedNode* node, SourceLocation line);
  TypedNode* addConstMatrixNode(int32_t index, TypedNode* node, SourceLocation line);
  TypedNode* addConstArrayNode(int32_t index, TypedNode* node, SourceLocation line);
  TypedNode* addConstStructNode(const PoolString& fieldName, TypedNode* node, SourceLocation line);

  // --- Extension directives and pragmas ----------------------------------
  // The behaviour a directive word names; an unknown word is reported and
  // gives BehaviorDisable.
  ExtensionBehaviorKind behaviorFromWord(const char* word);

  // --- Preprocessor services (act on the current location) --------------
  void preprocessorError(const char* text) override;
  void preprocessorWarning(const char* text) override;
  void setLineNumber(int line) override;
  void setStringNumber(int string) override;
  int32_t stringNumber() const override;
  uint32_t lineNumber() const override;
  void nextLine() override;
  void previousLine() override;
  void appendPendingMessage(const char* text) override;
  const char* pendingMessageText() const override;
  void clearPendingMessage() override;
  void handlePragma(const char* const* texts, int count) override;
  void handleExtension(const char* name, const char* behavior) override;
  std::size_t maxMacroNameLength() const override { return spec == SPEC_WEBGL ? kMaxWebGlNameLength : 0; }

  // --- The record ---------------------------------------------------------
  TreeBuilder& treeBuilder;
  SymbolTable& symbolTable;
  ExtensionBehavior extensionBehavior;  // this compile's own copy
  InfoSink& infoSink;
  int shaderKind;  // GL_VERTEX_SHADER or GL_FRAGMENT_SHADER
  ShaderSpec spec;
  int compileOptions;
  const char* sourcePath;  // first source string under OPT_SOURCE_PATH, else null
  TreeNode* treeRoot = nullptr;
  bool errorRecoveryUsed = false;
  int32_t errorCount = 0;
  // Errors and warnings written so far. Past the limit the rest are dropped,
  // one error says so, and the lexer ends the input.
  int32_t diagnosticCount = 0;
  bool diagnosticsCut = false;
  // A warning line without token ("WARNING: S:L: text"), within the same limit.
  void plainWarning(SourceLocation line, const char* text);
  // Characters of call signatures built so far (see functionCall); past
  // their limit the parse stops.
  std::size_t callSignatureBytes = 0;
  // The key of the call being resolved, kept from call to call so that its
  // storage is reused.
  PoolString callKey;
  // The record of a call being read (see Function::resetForCall): one a
  // finished call gave back, else a new one. Calls nest, so the records
  // given back form a stack.
  Function* newCallRecord(const PoolString* name, const Type& returnType, Operator op);
  void recycleCallRecord(Function* call) { spareCallRecords.push_back(call); }
  PoolVector<Function*> spareCallRecords;
  bool parseStopped = false;
  // Some call of the shader reaches a function the shader defines or
  // declares: without one there is no recursion to look for.
  bool madeUserCall = false;

  // Structures declared in the parameter list being read. They are visible
  // to the later parameters, and then only inside the function's body: the
  // prototype takes them out of the global scope and the definition puts
  // them into its own.
  bool inFunctionHeader = false;
  std::vector<Variable*> parameterStructures;
  // What those structures hide in the enclosing scope until the header ends.
  std::vector<Symbol*> hiddenByParameterStructures;
  // One entry per open non-block statement body: the scope level it opened,
  // or 0 once that scope was dropped (the body is an if or a loop).
  std::vector<std::size_t> bodyScopes;
  // Structure member lists open around the current token (see
  // beginStructure).
  int32_t openStructures = 0;

  // Which fragment outputs the shader writes (see checkFragmentOutputWrite).
  bool fragColorWritten = false;
  bool fragDataWritten = false;
  bool fragmentOutputsReported = false;

  // Lexer state.
  bool typeSeen = false;       // a type keyword or type name came last
  bool inParentheses = false;  // a flag, not a depth count
  // Grammar state.
  int32_t loopDepth = 0;
  const Type* currentReturnType = nullptr;
  bool valueReturned = false;
  // The running lexer, made and destroyed by parseStrings.
  Lexer* scanner = nullptr;
  // The message the preprocessor composes before reporting it.
  PoolString pendingMessage;
  bool reachedEnd = false;
  // The lexer's current source position (string 0, line 1 at the start of a
  // parse). The lexer keeps it here so that the preprocessor services can
  // read and move it without knowing the lexer.
  SourceLocation currentLocation = 1;

  // Pragma state, copied into every function definition.
  bool optimize = true;
  bool debug = false;
  PragmaTable pragmaTable;
  // "#pragma STDGL invariant(all)" in a vertex shader: every varying declared
  // after it is invariant, and so are gl_Position and gl_PointSize.
  bool invariantAll = false;
  // Varyings and built-in inputs and outputs used so far: an invariant
  // declaration must come before every use of what it names.
  std::unordered_set<const Variable*> usedInterfaceVariables;

 private:
  bool initializeConstant(SourceLocation line, Variable& variable, TypedNode* initializer);
  bool initializeNonConstant(SourceLocation line, Variable& variable, TypedNode* initializer, TreeNode*& result);
  void writeDiagnostic(int kind, SourceLocation line, const char* reason, const char* token, const char* extraFormat,
                       va_list arguments);
  void countError();
};

// The parse context that the calling thread is parsing with, or null.
ParseContext* currentParseContext();
// Makes context the calling thread's current parse context (null clears it).
void setCurrentParseContext(ParseContext* context);

}  // namespace esslc
