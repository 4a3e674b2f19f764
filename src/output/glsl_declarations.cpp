// Declarations: qualifiers, types and the one full definition of each
// structure type, and the parameter lists of functions.
#include "output/glsl_type_text.h"
#include "output/glsl_writer.h"

namespace esslc {

namespace {

// The built-in structs (gl_DepthRangeParameters) exist in the desktop
// language too, and desktop drivers reject a definition of a reserved gl_
// name. User names never start with gl_, so the prefix tells them apart.
bool isBuiltInStruct(const Type& type) {
  const PoolString& name = type.getTypeName();
  return name.compare(0, 3, "gl_") == 0;
}

}  // namespace

void GlslWriter::writeVariableType(const Type& type) {
  if (writesQualifier(type)) output_ << qualifierText(type.getQualifier()) << " ";
  if (type.getBasicType() == EBasicStruct && !isBuiltInStruct(type) &&
      declaredStructs_.count(type.getStructure()) == 0) {
    writeStructDefinition(type);
    return;
  }
  output_ << typeText(type);
}

// Written inside the first variable declaration of the type met in tree
// order, or inside the definition of the first structure that has a field of
// it; later declarations, parameters, constructors and fields only name it.
void GlslWriter::writeStructDefinition(const Type& type) {
  output_ << "struct " << type.getTypeName() << "{\n";
  if (const TypeList* fields = type.getStructure()) {
    for (const TypeLine& field : *fields) {
      if (!field.type) continue;
      // A structure first met as a field type is defined right there: the
      // fields of a structure may declare one, and nothing else would.
      if (field.type->getBasicType() == EBasicStruct && !isBuiltInStruct(*field.type) &&
          declaredStructs_.count(field.type->getStructure()) == 0) {
        writeStructDefinition(*field.type);
      } else {
        output_ << typeText(*field.type);
      }
      output_ << " " << field.type->getFieldName();
      if (field.type->isArray()) output_ << arraySizeText(*field.type);
      output_ << ";\n";
    }
  }
  output_ << "}";
  declaredStructs_.insert(type.getStructure());
}

// A structure declared in a function's return type or parameters has no
// declaration of its own, and desktop drivers refuse a definition inside a
// parameter list: it is defined on its own just before the function.
void GlslWriter::writeSignatureStructures(const Type& returnType, const TreeNodeList& parameters) {
  auto defineIfNew = [this](const Type& type) {
    if (type.getBasicType() != EBasicStruct || isBuiltInStruct(type) || declaredStructs_.count(type.getStructure()))
      return;
    writeStructDefinition(type);
    output_ << ";\n";
  };
  defineIfNew(returnType);
  for (TreeNode* node : parameters) {
    if (SymbolNode* parameter = node ? node->asSymbol() : nullptr) defineIfNew(parameter->getType());
  }
}

// Parameters spell out their qualifier: "in ", "out ", "inout " or "const ".
void GlslWriter::writeFunctionParameters(const TreeNodeList& parameters) {
  bool first = true;
  for (TreeNode* node : parameters) {
    SymbolNode* parameter = node ? node->asSymbol() : nullptr;
    if (!parameter) continue;
    const Type& type = parameter->getType();
    if (!first) output_ << ", ";
    first = false;
    if (writesQualifier(type)) output_ << qualifierText(type.getQualifier()) << " ";
    output_ << typeText(type);
    if (!parameter->getName().empty()) output_ << " " << parameter->getName();
    if (type.isArray()) output_ << arraySizeText(type);
  }
}

}  // namespace esslc
