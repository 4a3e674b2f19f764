/* The grammar of the OpenGL ES Shading Language 1.00 with its actions.
 *
 * A pure LALR(1) parser over the lexer's tokens. Every action is one call into
 * a named operation (grammar_actions.h, the parse context or the tree builder)
 * so the logic can be read and tested in C++. There is no error token: the
 * first syntax error ends the parse, so a compile reports at most one. */

%code requires {
#include "frontend/semantic_value.h"
namespace esslc { class ParseContext; }
}

%code {
#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/tree_builder.h"
#include "types/symbol_table.h"

using namespace esslc;

// The stacks start with room for 200 entries and double up to 10000; a
// parse that needs more ends with "memory exhausted".
#define YYINITDEPTH 200
#define YYMAXDEPTH 10000

static int glsl_lex(GLSL_STYPE* value, ParseContext& context) { return grammarNextToken(context, *value); }

static void glsl_error(ParseContext& context, const char* reason) {
  reportSyntaxError(context, reason);
}
}

%define api.pure full
%define api.prefix {glsl_}
%define api.token.prefix {TOK_}
%define api.token.raw
%define api.value.type {esslc::SemanticValue}
%parse-param {esslc::ParseContext& context}
%lex-param {esslc::ParseContext& context}
%expect 1

%token INVARIANT "invariant" HIGH_PRECISION "highp" MEDIUM_PRECISION "mediump" LOW_PRECISION "lowp"
%token PRECISION "precision"
%token ATTRIBUTE "attribute" CONST_QUAL "const" BOOL_TYPE "bool" FLOAT_TYPE "float" INT_TYPE "int"
%token BREAK "break" CONTINUE "continue" DO "do" ELSE "else" FOR "for" IF "if" DISCARD "discard"
%token RETURN "return"
%token BVEC2 "bvec2" BVEC3 "bvec3" BVEC4 "bvec4" IVEC2 "ivec2" IVEC3 "ivec3" IVEC4 "ivec4"
%token VEC2 "vec2" VEC3 "vec3" VEC4 "vec4"
%token MATRIX2 "mat2" MATRIX3 "mat3" MATRIX4 "mat4" IN_QUAL "in" OUT_QUAL "out" INOUT_QUAL "inout"
%token UNIFORM "uniform" VARYING "varying"
%token STRUCT "struct" VOID_TYPE "void" WHILE "while"
%token SAMPLER2D "sampler2D" SAMPLERCUBE "samplerCube"

%token IDENTIFIER TYPE_NAME FLOATCONSTANT INTCONSTANT BOOLCONSTANT FIELD_SELECTION
%token LEFT_OP "<<" RIGHT_OP ">>"
%token INC_OP "++" DEC_OP "--" LE_OP "<=" GE_OP ">=" EQ_OP "==" NE_OP "!="
%token AND_OP "&&" OR_OP "||" XOR_OP "^^"
%token MUL_ASSIGN "*=" DIV_ASSIGN "/=" ADD_ASSIGN "+=" MOD_ASSIGN "%=" LEFT_ASSIGN "<<="
%token RIGHT_ASSIGN ">>=" AND_ASSIGN "&=" XOR_ASSIGN "^=" OR_ASSIGN "|=" SUB_ASSIGN "-="

%token LEFT_PAREN "(" RIGHT_PAREN ")" LEFT_BRACKET "[" RIGHT_BRACKET "]" LEFT_BRACE "{"
%token RIGHT_BRACE "}" DOT "."
%token COMMA "," COLON ":" EQUAL "=" SEMICOLON ";" BANG "!" DASH "-" TILDE "~" PLUS "+" STAR "*"
%token SLASH "/" PERCENT "%"
%token LEFT_ANGLE "<" RIGHT_ANGLE ">" VERTICAL_BAR "|" CARET "^" AMPERSAND "&" QUESTION "?"

%left OR_OP
%left XOR_OP
%left AND_OP
%left EQ_OP NE_OP
%left LEFT_ANGLE RIGHT_ANGLE LE_OP GE_OP
%left PLUS DASH
%left STAR SLASH

%start translation_unit

%%

// The leaves and calls are alternatives of postfix_expression itself rather
// than of nonterminals of their own, and the conditional operator is an
// alternative of assignment_expression (and of constant_expression): each
// chain step that only passes a value up costs the parser a reduction, and
// every operand would otherwise take them.
postfix_expression
    : IDENTIFIER { variableUse(context, $$, $1.line, $1.token); }
    | INTCONSTANT { intConstant(context, $$, $1.line, $1.token.intValue); }
    | FLOATCONSTANT { floatConstant(context, $$, $1.line, $1.token.floatValue); }
    | BOOLCONSTANT { boolConstant(context, $$, $1.line, $1.token.boolValue); }
    | LEFT_PAREN expression RIGHT_PAREN { $$.node = $2.node; $$.depth = $2.depth; }
    | postfix_expression LEFT_BRACKET integer_expression RIGHT_BRACKET { indexing(context, $$, $2.line, $1, $3); }
    | function_call_generic { if (!functionCall(context, $$, $1.line, $1)) YYABORT; }
    | postfix_expression DOT function_call_generic
        { methodCall(context, $3.line); $$.line = $3.line; if (!functionCall(context, $$, $3.line, $3)) YYABORT; }
    | postfix_expression DOT FIELD_SELECTION { fieldSelection(context, $$, $2.line, $1, $3.line, $3.token); }
    | postfix_expression INC_OP { incrementOrDecrement(context, $$, EOpPostIncrement, "++", $2.line, $1); }
    | postfix_expression DEC_OP { incrementOrDecrement(context, $$, EOpPostDecrement, "--", $2.line, $1); }
    ;

integer_expression
    : expression { integerExpression(context, $1); }
    ;

function_call_generic
    : function_call_header_with_parameters RIGHT_PAREN { $$.line = $2.line; }
    | function_call_header_no_parameters RIGHT_PAREN { $$.line = $2.line; }
    ;

function_call_header_no_parameters
    : function_call_header VOID_TYPE { $$.node = nullptr; $$.depth = 0; }
    | function_call_header { $$.node = nullptr; $$.depth = 0; }
    ;

function_call_header_with_parameters
    : function_call_header assignment_expression { firstCallArgument(context, $$, $1, $2); }
    | function_call_header_with_parameters COMMA assignment_expression { nextCallArgument(context, $$, $1, $2.line, $3); }
    ;

function_call_header
    : function_identifier LEFT_PAREN
    ;

function_identifier
    : type_specifier { $$.function = constructorFunction(context, $1.type); }
    | IDENTIFIER { $$.function = namedFunction(context, $1.line, $1.token); }
    | FIELD_SELECTION { $$.function = namedFunction(context, $1.line, $1.token); }
    ;

unary_expression
    : postfix_expression
    | INC_OP unary_expression { incrementOrDecrement(context, $$, EOpPreIncrement, "++", $1.line, $2); }
    | DEC_OP unary_expression { incrementOrDecrement(context, $$, EOpPreDecrement, "--", $1.line, $2); }
    | unary_operator unary_expression { unaryOperator(context, $$, $1.op, $1.line, $2); }
    ;

unary_operator
    : PLUS { $$.op = EOpNull; }
    | DASH { $$.op = EOpNegateValue; }
    | BANG { $$.op = EOpNegateConditional; }
    ;

// The binary operators, one level: their precedence and grouping come from
// the %left declarations rather than from a chain of nonterminals, so an
// operand is reduced once instead of once for every level. The shift and
// bitwise operators are reserved and so have no level. An operand is any
// unary expression; its alternatives are repeated here so that it reaches
// this level in one reduction (unary_expression itself is what an
// assignment's left side and a prefix operator take, and the token after it
// tells the two apart).
binary_expression
    : postfix_expression
    | INC_OP unary_expression { incrementOrDecrement(context, $$, EOpPreIncrement, "++", $1.line, $2); }
    | DEC_OP unary_expression { incrementOrDecrement(context, $$, EOpPreDecrement, "--", $1.line, $2); }
    | unary_operator unary_expression { unaryOperator(context, $$, $1.op, $1.line, $2); }
    | binary_expression STAR binary_expression { binaryOperation(context, $$, EOpComponentWiseMultiply, "*", $2.line, $1, $3, BinaryFailure::KeepLeft); }
    | binary_expression SLASH binary_expression { binaryOperation(context, $$, EOpDivide, "/", $2.line, $1, $3, BinaryFailure::KeepLeft); }
    | binary_expression PLUS binary_expression { binaryOperation(context, $$, EOpAdd, "+", $2.line, $1, $3, BinaryFailure::KeepLeft); }
    | binary_expression DASH binary_expression { binaryOperation(context, $$, EOpSubtract, "-", $2.line, $1, $3, BinaryFailure::KeepLeft); }
    | binary_expression LEFT_ANGLE binary_expression { binaryOperation(context, $$, EOpCompareLessThan, "<", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    | binary_expression RIGHT_ANGLE binary_expression { binaryOperation(context, $$, EOpCompareGreaterThan, ">", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    | binary_expression LE_OP binary_expression { binaryOperation(context, $$, EOpCompareLessThanOrEqual, "<=", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    | binary_expression GE_OP binary_expression { binaryOperation(context, $$, EOpCompareGreaterThanOrEqual, ">=", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    | binary_expression EQ_OP binary_expression { binaryOperation(context, $$, EOpCompareEqual, "==", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    | binary_expression NE_OP binary_expression { binaryOperation(context, $$, EOpCompareNotEqual, "!=", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    | binary_expression AND_OP binary_expression { binaryOperation(context, $$, EOpLogicalAnd, "&&", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    | binary_expression XOR_OP binary_expression { binaryOperation(context, $$, EOpLogicalXor, "^^", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    | binary_expression OR_OP binary_expression { binaryOperation(context, $$, EOpLogicalOr, "||", $2.line, $1, $3, BinaryFailure::FalseConstant); }
    ;

assignment_expression
    : binary_expression
    | binary_expression QUESTION expression COLON assignment_expression { conditional(context, $$, $2.line, $1, $3, $5); }
    | unary_expression assignment_operator assignment_expression { assignment(context, $$, $2.op, $2.line, $1, $3); }
    ;

assignment_operator
    : EQUAL { $$.op = EOpMove; }
    | MUL_ASSIGN { checkShaderKind(context, $1.line, "*="); $$.op = EOpMultiplyInto; }
    | DIV_ASSIGN { checkShaderKind(context, $1.line, "/="); $$.op = EOpDivideInto; }
    | ADD_ASSIGN { $$.op = EOpAddInto; }
    | SUB_ASSIGN { $$.op = EOpSubtractInto; }
    ;

expression
    : assignment_expression
    | expression COMMA assignment_expression { comma(context, $$, $2.line, $1, $3); }
    ;

constant_expression
    : binary_expression { constantExpression(context, $1); }
    | binary_expression QUESTION expression COLON assignment_expression
        { conditional(context, $$, $2.line, $1, $3, $5); constantExpression(context, $$); }
    ;

declaration
    : function_prototype SEMICOLON { $$.node = prototypeDeclaration(context, $1.function, $1.line); }
    | init_declarator_list SEMICOLON { $$.node = declarationList($1.node, $1.invariantList); }
    | PRECISION precision_qualifier type_specifier_no_prec SEMICOLON { $$.node = precisionStatement(context, $3.type, $2.precision); }
    ;

function_prototype
    : function_declarator RIGHT_PAREN { functionPrototype(context, $1.function, $2.line); $$.line = $2.line; }
    ;

function_declarator
    : function_header
    | function_header_with_parameters
    ;

function_header_with_parameters
    : function_header parameter_declaration { firstParameter($1.function, $2.parameter); }
    | function_header_with_parameters COMMA parameter_declaration { nextParameter(context, $1.function, $2.line, $3.parameter); }
    ;

function_header
    : fully_specified_type IDENTIFIER LEFT_PAREN { $$.function = functionHeader(context, $1.type, $2.line, $2.token); }
    ;

parameter_declarator
    : type_specifier IDENTIFIER { $$.parameter = parameterDeclarator(context, $1.type, $2.line, $2.token); $$.line = $2.line; }
    | type_specifier IDENTIFIER LEFT_BRACKET constant_expression RIGHT_BRACKET
        { $$.parameter = arrayParameterDeclarator(context, $1.type, $2.line, $2.token, $3.line, $4.node); $$.line = $2.line; }
    ;

parameter_declaration
    : type_qualifier parameter_qualifier parameter_declarator { $$ = $3; qualifyParameter(context, $3.line, $1.type.qualifier, $2.qualifier, $$.parameter); }
    | parameter_qualifier parameter_declarator { $$ = $2; directParameter(context, $2.line, $1.qualifier, $$.parameter); }
    | type_qualifier parameter_qualifier parameter_type_specifier { $$ = $3; qualifyParameter(context, $3.line, $1.type.qualifier, $2.qualifier, $$.parameter); }
    | parameter_qualifier parameter_type_specifier { $$ = $2; directParameter(context, $2.line, $1.qualifier, $$.parameter); }
    ;

parameter_qualifier
    : %empty { $$.qualifier = EQualIn; }
    | IN_QUAL { $$.qualifier = EQualIn; }
    | OUT_QUAL { $$.qualifier = EQualOut; }
    | INOUT_QUAL { $$.qualifier = EQualInOut; }
    ;

parameter_type_specifier
    : type_specifier { $$.parameter = unnamedParameter($1.type); }
    ;

init_declarator_list
    : single_declaration { firstDeclarator(context, $$, $1.line); }
    | init_declarator_list COMMA IDENTIFIER { nextDeclarator(context, $$, $3.line, $3.token); }
    | init_declarator_list COMMA IDENTIFIER LEFT_BRACKET RIGHT_BRACKET { nextUnsizedArrayDeclarator(context, $$, $3.line, $3.token, $4.line); }
    | init_declarator_list COMMA IDENTIFIER LEFT_BRACKET constant_expression RIGHT_BRACKET
        { nextArrayDeclarator(context, $$, $3.line, $3.token, $4.line, $5.node); }
    | init_declarator_list COMMA IDENTIFIER EQUAL assignment_expression { nextInitializedDeclarator(context, $$, $3.line, $3.token, $4.line, $5.node); }
    ;

single_declaration
    : fully_specified_type { $$.node = typeOnlyDeclaration(context, $1.type); $$.invariantList = false; }
    | fully_specified_type IDENTIFIER { singleDeclarator(context, $$, $2.line, $2.token); }
    | fully_specified_type IDENTIFIER LEFT_BRACKET RIGHT_BRACKET { singleUnsizedArrayDeclarator(context, $$, $2.line, $2.token, $3.line); }
    | fully_specified_type IDENTIFIER LEFT_BRACKET constant_expression RIGHT_BRACKET
        { singleArrayDeclarator(context, $$, $2.line, $2.token, $3.line, $4.node); }
    | fully_specified_type IDENTIFIER EQUAL assignment_expression { singleInitializedDeclarator(context, $$, $2.line, $2.token, $3.line, $4.node); }
    | INVARIANT IDENTIFIER { invariantDeclaration(context, $$, $1.line, $2.line, $2.token); }
    ;

fully_specified_type
    : type_specifier { $$.type = unqualifiedType(context, $1.type); $$.invariantList = false; }
    | type_qualifier type_specifier { $$.type = qualifiedType(context, $1.type.qualifier, $2.type); $$.invariantList = false; }
    ;

type_qualifier
    : CONST_QUAL { $$.type.setBasic(EBasicVoid, EQualConst, $1.line); }
    | ATTRIBUTE { $$.type = attributeQualifier(context, $1.line); }
    | VARYING { $$.type = varyingQualifier(context, $1.line); }
    | INVARIANT VARYING { $$.type = invariantVaryingQualifier(context, $1.line); }
    | UNIFORM { $$.type = uniformQualifier(context, $1.line); }
    ;

// type_specifier_no_prec's alternatives are repeated here, so that the
// common type reaches type_specifier in one reduction. (The basic types are
// not: telling them from an array type would read the next token before
// their action runs, and the action's messages would then follow that
// token's preprocessor messages.)
type_specifier
    : type_specifier_nonarray
    | type_specifier_nonarray LEFT_BRACKET constant_expression RIGHT_BRACKET { arrayTypeSpecifier(context, $$.type, $2.line, $3.node); }
    | precision_qualifier type_specifier_no_prec { $$.type = precisionQualifiedType(context, $1.precision, $2.type); }
    ;

precision_qualifier
    : HIGH_PRECISION { $$.precision = EPrecHigh; }
    | MEDIUM_PRECISION { $$.precision = EPrecMedium; }
    | LOW_PRECISION { $$.precision = EPrecLow; }
    ;

type_specifier_no_prec
    : type_specifier_nonarray
    | type_specifier_nonarray LEFT_BRACKET constant_expression RIGHT_BRACKET { arrayTypeSpecifier(context, $$.type, $2.line, $3.node); }
    ;

type_specifier_nonarray
    : VOID_TYPE { $$.type = basicTypeSpecifier(context, $1.line, EBasicVoid, 1, false); }
    | FLOAT_TYPE { $$.type = basicTypeSpecifier(context, $1.line, EBasicFloat, 1, false); }
    | INT_TYPE { $$.type = basicTypeSpecifier(context, $1.line, EBasicInt, 1, false); }
    | BOOL_TYPE { $$.type = basicTypeSpecifier(context, $1.line, EBasicBool, 1, false); }
    | VEC2 { $$.type = basicTypeSpecifier(context, $1.line, EBasicFloat, 2, false); }
    | VEC3 { $$.type = basicTypeSpecifier(context, $1.line, EBasicFloat, 3, false); }
    | VEC4 { $$.type = basicTypeSpecifier(context, $1.line, EBasicFloat, 4, false); }
    | BVEC2 { $$.type = basicTypeSpecifier(context, $1.line, EBasicBool, 2, false); }
    | BVEC3 { $$.type = basicTypeSpecifier(context, $1.line, EBasicBool, 3, false); }
    | BVEC4 { $$.type = basicTypeSpecifier(context, $1.line, EBasicBool, 4, false); }
    | IVEC2 { $$.type = basicTypeSpecifier(context, $1.line, EBasicInt, 2, false); }
    | IVEC3 { $$.type = basicTypeSpecifier(context, $1.line, EBasicInt, 3, false); }
    | IVEC4 { $$.type = basicTypeSpecifier(context, $1.line, EBasicInt, 4, false); }
    | MATRIX2 { checkShaderKind(context, $1.line, "mat2"); $$.type = basicTypeSpecifier(context, $1.line, EBasicFloat, 2, true); }
    | MATRIX3 { checkShaderKind(context, $1.line, "mat3"); $$.type = basicTypeSpecifier(context, $1.line, EBasicFloat, 3, true); }
    | MATRIX4 { checkShaderKind(context, $1.line, "mat4"); $$.type = basicTypeSpecifier(context, $1.line, EBasicFloat, 4, true); }
    | SAMPLER2D { checkShaderKind(context, $1.line, "sampler2D"); $$.type = basicTypeSpecifier(context, $1.line, EBasicSampler2D, 1, false); }
    | SAMPLERCUBE { checkShaderKind(context, $1.line, "samplerCube"); $$.type = basicTypeSpecifier(context, $1.line, EBasicSamplerCube, 1, false); }
    | struct_specifier { checkShaderKind(context, $1.type.line, "struct"); $$.type = structTypeSpecifier(context, $1.type); }
    | TYPE_NAME { $$.type = typeNameSpecifier(context, $1.line, $1.token); }
    ;

struct_specifier
    : STRUCT IDENTIFIER LEFT_BRACE { beginStructure(context, $1.line); } struct_declaration_list RIGHT_BRACE
        { $$.type = namedStructure(context, $1.line, $2.line, $2.token, $5.typeList); }
    | STRUCT LEFT_BRACE { beginStructure(context, $1.line); } struct_declaration_list RIGHT_BRACE
        { $$.type = anonymousStructure(context, $1.line, $4.typeList); }
    ;

struct_declaration_list
    : struct_declaration { firstFieldDeclaration($$); }
    | struct_declaration_list struct_declaration { nextFieldDeclaration(context, $$, $2.typeList); }
    ;

struct_declaration
    : type_specifier struct_declarator_list SEMICOLON { fieldDeclaration(context, $1.type, $2.typeList); $$.typeList = $2.typeList; }
    ;

struct_declarator_list
    : struct_declarator { $$.typeList = newFieldList($1.typeLine); }
    | struct_declarator_list COMMA struct_declarator { $$.typeList->push_back($3.typeLine); }
    ;

struct_declarator
    : IDENTIFIER { $$.typeLine = fieldDeclarator(context, $1.line, $1.token); }
    | IDENTIFIER LEFT_BRACKET constant_expression RIGHT_BRACKET { $$.typeLine = arrayFieldDeclarator(context, $1.line, $1.token, $2.line, $3.node); }
    ;

// statement repeats simple_statement's alternatives, and expression_statement's,
// so that a statement in a list takes one or two reductions less;
// simple_statement is what a body that is not a block takes.
statement
    : compound_statement
    | declaration
    | SEMICOLON { $$.node = nullptr; }
    | expression SEMICOLON { $$.node = $1.node; }
    | selection_statement
    | iteration_statement
    | jump_statement
    ;

simple_statement
    : declaration
    | expression_statement
    | selection_statement
    | iteration_statement
    | jump_statement
    ;

compound_statement
    : LEFT_BRACE RIGHT_BRACE { $$.node = nullptr; }
    | LEFT_BRACE { if (!enterScope(context, $1.line, "{")) YYABORT; } statement_list { context.symbolTable.popLevel(); } RIGHT_BRACE
        { $$.node = blockSequence($3.node, $5.line); }
    ;

statement_no_new_scope
    : compound_statement_no_new_scope
    | simple_statement
    ;

// The body of an if, else or do that is not a block is a scope of its own:
// "if (c) int g = 1; else int g = 2;" declares two g, and neither is visible
// after the statement. (A while or for body already lies in the loop's scope,
// which it shares with the loop's own declarations, block or not.)
scoped_statement
    : compound_statement
    | { if (!enterBodyScope(context)) YYABORT; } simple_statement { leaveBodyScope(context); $$ = $2; }
    ;

compound_statement_no_new_scope
    : LEFT_BRACE RIGHT_BRACE { $$.node = nullptr; }
    | LEFT_BRACE statement_list RIGHT_BRACE { $$.node = blockSequence($2.node, $3.line); }
    ;

statement_list
    : statement { $$.node = context.treeBuilder.WrapInAggregate($1.node, 0); }
    | statement_list statement { $$.node = context.treeBuilder.AppendToAggregate($1.node, $2.node, 0); }
    ;

expression_statement
    : SEMICOLON { $$.node = nullptr; }
    | expression SEMICOLON { $$.node = $1.node; }
    ;

selection_statement
    : IF { statementBegins(context); } LEFT_PAREN expression RIGHT_PAREN selection_rest_statement
        { $$.node = ifStatement(context, $1.line, $4.node, $6.node, $6.secondNode); }
    ;

selection_rest_statement
    : scoped_statement ELSE scoped_statement { $$.node = $1.node; $$.secondNode = $3.node; }
    | scoped_statement { $$.node = $1.node; $$.secondNode = nullptr; }
    ;

condition
    : expression { $$.node = expressionCondition(context, $1.node); $$.secondNode = nullptr; }
    | fully_specified_type IDENTIFIER EQUAL assignment_expression { $$.node = declarationCondition(context, $1.type, $2.line, $2.token, $4.node, $$.secondNode); }
    ;

iteration_statement
    : WHILE LEFT_PAREN { statementBegins(context); if (!enterScope(context, $1.line, "while")) YYABORT; beginLoop(context, false); } condition RIGHT_PAREN statement_no_new_scope
        { $$.node = endLoop(context, ELoopWhile, nullptr, whileCondition($4), nullptr, $6.node, $1.line, true); }
    | DO { statementBegins(context); beginLoop(context, false); } scoped_statement WHILE LEFT_PAREN expression RIGHT_PAREN SEMICOLON
        { $$.node = doWhileLoop(context, $8.line, $6.node, $3.node, $4.line); }
    | FOR LEFT_PAREN { statementBegins(context); if (!enterScope(context, $1.line, "for")) YYABORT; beginLoop(context, false); } for_init_statement for_rest_statement RIGHT_PAREN statement_no_new_scope
        { $$.node = endLoop(context, ELoopFor, $4.node, $5.node, $5.secondNode, $7.node, $1.line, true); }
    ;

for_init_statement
    : expression_statement
    | declaration
    ;

conditionopt
    : condition
    | %empty { $$.node = nullptr; }
    ;

for_rest_statement
    : conditionopt SEMICOLON { $$.node = $1.node; $$.secondNode = nullptr; }
    | conditionopt SEMICOLON expression { $$.node = $1.node; $$.secondNode = $3.node; }
    ;

jump_statement
    : CONTINUE SEMICOLON { $$.node = continueStatement(context, $1.line); }
    | BREAK SEMICOLON { $$.node = breakStatement(context, $1.line); }
    | RETURN SEMICOLON { $$.node = returnStatement(context, $1.line); }
    | RETURN expression SEMICOLON { $$.node = returnValueStatement(context, $1.line, $2.node); }
    | DISCARD SEMICOLON { $$.node = discardStatement(context, $1.line); }
    ;

translation_unit
    : external_declaration { context.treeRoot = $1.node; }
    | translation_unit external_declaration { $$.node = context.treeBuilder.AppendToAggregate($1.node, $2.node, 0); context.treeRoot = $$.node; }
    ;

external_declaration
    : function_definition
    | declaration
    ;

function_definition
    : function_prototype { beginFunctionDefinition(context, $1, $1.line); } compound_statement_no_new_scope
        { $$.node = endFunctionDefinition(context, $1, $3.node, $1.line); }
    ;

%%

int esslc::parse(ParseContext& context) { return glsl_parse(context); }
