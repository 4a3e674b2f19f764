// Actions for type specifiers, qualifiers and structure declarations.
#include <algorithm>
#include <string>

#include "esslc.h"
#include "frontend/grammar_actions.h"
#include "frontend/parse_context.h"
#include "tree/intermediate.h"
#include "types/symbol_table.h"

namespace esslc {

namespace {

Qualifier scopeQualifier(const ParseContext& context) {
  return context.symbolTable.atGlobalLevel() ? EQualGlobal : EQualTemporary;
}

TypeSpec qualifierOnly(Qualifier qualifier, SourceLocation line) {
  TypeSpec type;
  type.setBasic(EBasicVoid, qualifier, line);
  return type;
}

void checkGlobal(ParseContext& context, SourceLocation line, const char* token) {
  if (context.checkGlobalScope(line, context.symbolTable.atGlobalLevel(), token)) context.recover();
}

// Arrays are declared with brackets after the name; "float[2] a" is not.
void rejectArrayType(ParseContext& context, TypeSpec& type) {
  if (!type.array) return;
  context.error(type.line, "not supported", "first-class array", "");
  context.recover();
  type.array = false;
  type.arraySize = 0;
}

TypeSpec structureSpecifier(Type* structure, SourceLocation structLine) {
  TypeSpec type;
  type.setBasic(EBasicStruct, EQualTemporary, structLine);
  type.userDef = structure;
  return type;
}

void countFieldNames(FieldNameCounts& counts, const TypeList& fields) {
  for (const TypeLine& field : fields) ++counts[field.type->getFieldName()];
}

// Structures with up to this many fields look for a duplicate name by
// walking their fields; larger ones count names in a table.
constexpr std::size_t kFieldsWithoutCounts = 16;

int32_t countIn(const TypeList& fields, std::string_view name) {
  int32_t count = 0;
  for (const TypeLine& field : fields) count += field.type->getFieldName() == name;
  return count;
}

}  // namespace

TypeSpec unqualifiedType(ParseContext& context, TypeSpec type) {
  rejectArrayType(context, type);
  return type;
}

TypeSpec qualifiedType(ParseContext& context, Qualifier qualifier, TypeSpec type) {
  rejectArrayType(context, type);
  bool vertexInputOrVarying = qualifier == EQualAttribute || isVarying(qualifier);
  if (vertexInputOrVarying && (type.basicType == EBasicBool || type.basicType == EBasicInt)) {
    context.error(type.line, "cannot be bool or int", qualifierText(qualifier), "");
    context.recover();
  }
  type.qualifier = qualifier;
  return type;
}

TypeSpec attributeQualifier(ParseContext& context, SourceLocation line) {
  if (context.shaderKind != GL_VERTEX_SHADER) {
    context.error(line, " supported in vertex shaders only ", "attribute", "");
    context.recover();
  }
  checkGlobal(context, line, "attribute");
  return qualifierOnly(EQualAttribute, line);
}

TypeSpec varyingQualifier(ParseContext& context, SourceLocation line) {
  checkGlobal(context, line, "varying");
  if (context.shaderKind != GL_VERTEX_SHADER) return qualifierOnly(EQualVaryingIn, line);
  return qualifierOnly(context.invariantAll ? EQualInvariantVaryingOut : EQualVaryingOut, line);
}

TypeSpec invariantVaryingQualifier(ParseContext& context, SourceLocation line) {
  checkGlobal(context, line, "invariant varying");
  return qualifierOnly(
      context.shaderKind == GL_VERTEX_SHADER ? EQualInvariantVaryingOut : EQualInvariantVaryingIn, line);
}

TypeSpec uniformQualifier(ParseContext& context, SourceLocation line) {
  checkGlobal(context, line, "uniform");
  return qualifierOnly(EQualUniform, line);
}

void arrayTypeSpecifier(ParseContext& context, TypeSpec& type, SourceLocation bracketLine, TreeNode* size) {
  if (context.checkArrayOfArrays(bracketLine, type)) {
    context.recover();
    return;
  }
  int32_t elementCount = 1;
  if (context.checkArraySize(bracketLine, size ? size->asTyped() : nullptr, elementCount)) context.recover();
  type.setArray(true, elementCount);
}

TypeSpec basicTypeSpecifier(ParseContext& context, SourceLocation line, BasicType basicType, int size, bool matrix) {
  TypeSpec type;
  type.setBasic(basicType, scopeQualifier(context), line);
  type.setAggregate(size, matrix);
  return type;
}

TypeSpec precisionQualifiedType(ParseContext& context, Precision precision, TypeSpec type) {
  if (context.checkPrecisionQualifiable(type)) {
    context.recover();
    return type;
  }
  type.precision = precision;
  return type;
}

TypeSpec structTypeSpecifier(ParseContext& context, TypeSpec structure) {
  structure.qualifier = scopeQualifier(context);
  return structure;
}

TypeSpec typeNameSpecifier(ParseContext& context, SourceLocation line, const TokenValue& name) {
  TypeSpec type;
  type.setBasic(EBasicStruct, scopeQualifier(context), line);
  Variable* variable = name.symbol ? name.symbol->asVariable() : nullptr;
  type.userDef = variable ? &variable->getType() : nullptr;
  return type;
}

// Structures nested deeper than this, written inside one another or through
// member types named by earlier declarations, end the parse: operations on
// types (sizes, copies, comparisons) walk the nesting recursively. Real
// shaders nest a few levels.
constexpr int32_t kMaxStructureNesting = 64;
// WebGL allows four levels: a structure whose member is a structure whose
// member is a structure whose member is a structure of basic types.
constexpr int32_t kMaxWebGLStructureNesting = 4;

// Records the depth of the structure with these fields from the depths of
// the structures made before it; reports and stops the parse past the limit.
void checkStructureNesting(ParseContext& context, SourceLocation line, TypeList* fields) {
  int32_t depth = 1;
  for (const TypeLine& field : *fields) {
    const TypeList* inner = field.type != nullptr ? field.type->getStructure() : nullptr;
    if (inner == nullptr) continue;
    // A built-in structure holds basic types only.
    depth = std::max(depth, std::max(inner->nestingDepth(), 1) + 1);
  }
  fields->setNestingDepth(depth);
  if (context.spec == SPEC_WEBGL && depth > kMaxWebGLStructureNesting && depth <= kMaxStructureNesting) {
    static const std::string webglReason =
        "structures nest too deeply (limit is " + std::to_string(kMaxWebGLStructureNesting) + " levels)";
    context.error(line, webglReason.c_str(), "struct", "");
    context.recover();
  }
  if (depth <= kMaxStructureNesting || context.parseStopped) return;
  static const std::string reason =
      "too many nested structures (limit is " + std::to_string(kMaxStructureNesting) + ")";
  context.error(line, reason.c_str(), "struct", "");
  context.recover();
  context.parseStopped = true;
}

// A structure is defined at the level of a declaration, never inside the
// member list of another: struct A { struct B { float x; } b; } is an error.
// Definitions inside an embedded one are not reported again, so a deep
// nesting costs one error, not one per level.
void beginStructure(ParseContext& context, SourceLocation structLine) {
  if (++context.openStructures != 2) return;
  context.error(structLine, "embedded structure definitions are not allowed", "struct", "");
  context.recover();
}

namespace {

// A structure declared in a parameter belongs to the function's own scope,
// which the header has not opened yet: while the header lasts it hides what
// the enclosing scope calls by that name (functionPrototype gives that back),
// and only another structure of the same header is a redefinition.
bool declareParameterStructure(ParseContext& context, Variable* typeName) {
  for (const Variable* earlier : context.parameterStructures) {
    if (earlier->getName() == typeName->getName()) return false;
  }
  if (Symbol* outer = context.symbolTable.removeFromTopLevel(typeName->getName())) {
    context.hiddenByParameterStructures.push_back(outer);
  }
  // A function of the enclosing scope keeps its name there, not here.
  if (!context.symbolTable.insertBesideFunctions(typeName)) return false;
  context.parameterStructures.push_back(typeName);
  return true;
}

}  // namespace

TypeSpec namedStructure(ParseContext& context, SourceLocation structLine, SourceLocation nameLine,
                        const TokenValue& name, TypeList* fields) {
  checkStructureNesting(context, structLine, fields);
  if (context.checkReservedName(nameLine, *name.text)) context.recover();
  Type* structure = new Type(fields, name.text);
  Variable* typeName = new Variable(name.text, *structure, true);
  if (context.inFunctionHeader ? !declareParameterStructure(context, typeName) : !context.symbolTable.insert(typeName)) {
    context.error(nameLine, "redefinition", name.text->c_str(), "struct");
    context.recover();
  }
  context.openStructures = std::max(context.openStructures - 1, 0);
  return structureSpecifier(structure, structLine);
}

TypeSpec anonymousStructure(ParseContext& context, SourceLocation structLine, TypeList* fields) {
  checkStructureNesting(context, structLine, fields);
  context.openStructures = std::max(context.openStructures - 1, 0);
  return structureSpecifier(new Type(fields, ""), structLine);
}

void firstFieldDeclaration(SemanticValue& list) { list.fieldNames = nullptr; }

void nextFieldDeclaration(ParseContext& context, SemanticValue& list, TypeList* fields) {
  // Each later field is compared with every field before it: by walking a
  // short list, by counting names in a long one.
  for (const TypeLine& field : *fields) {
    const PoolString& name = field.type->getFieldName();
    TypeList& earlierFields = *list.typeList;
    if (!list.fieldNames && earlierFields.size() >= kFieldsWithoutCounts) {
      list.fieldNames = new (newFromCurrentPool(sizeof(FieldNameCounts))) FieldNameCounts();
      countFieldNames(*list.fieldNames, earlierFields);
    }
    int32_t earlier = list.fieldNames ? (*list.fieldNames)[name]++ : countIn(earlierFields, name);
    for (int32_t i = 0; i < earlier; ++i) {
      context.error(field.line, "duplicate field name in structure:", "struct", "%s", name.c_str());
      context.recover();
    }
    earlierFields.push_back(field);
  }
}

void fieldDeclaration(ParseContext& context, const TypeSpec& type, TypeList* declarators) {
  if (!declarators->empty()) {
    if (context.checkVoid(type.line, (*declarators)[0].type->getFieldName(), type)) context.recover();
  }
  for (TypeLine& declarator : *declarators) {
    Type* field = declarator.type;
    field->setBasicType(type.basicType);
    field->setNominalSize(type.size);
    field->setMatrix(type.matrix);
    if (field->isArray() && context.checkArrayOfArrays(type.line, type)) context.recover();
    if (type.array) field->setArray(true, type.arraySize);
    if (type.userDef) {
      // The name is the structure's own, shared by every field of its type.
      const Type& structure = *type.userDef;
      field->setStructure(structure.getStructure(),
                          structure.hasTypeName() ? &structure.getTypeName() : &emptyPoolString());
    }
  }
}

TypeList* newFieldList(const TypeLine& field) {
  TypeList* list = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
  list->push_back(field);
  return list;
}

TypeLine fieldDeclarator(ParseContext& context, SourceLocation line, const TokenValue& name) {
  if (context.checkReservedName(line, *name.text)) context.recover();
  Type* type = new Type(EBasicVoid, EPrecNone, EQualTemporary, 1);
  type->setFieldName(name.text);
  return TypeLine{type, line};
}

TypeLine arrayFieldDeclarator(ParseContext& context, SourceLocation line, const TokenValue& name,
                              SourceLocation bracketLine, TreeNode* size) {
  TypeLine field = fieldDeclarator(context, line, name);
  int32_t elementCount = 1;
  if (context.checkArraySize(bracketLine, size ? size->asTyped() : nullptr, elementCount)) context.recover();
  field.type->setArray(true, elementCount);
  return field;
}

}  // namespace esslc
