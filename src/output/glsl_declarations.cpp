// Declarations: qualifiers, types and the one full definition of each
// structure type, and the parameter lists of functions.
#include "output/desktop_names.h"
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

bool GlslWriter::needsDefinition(const Type& type) const {
  return type.getBasicType() == EBasicStruct && !isBuiltInStruct(type) &&
         declaredStructs_.count(type.getStructure()) == 0;
}

// Core GLSL has no attribute or varying: they are the vertex shader's inputs,
// its outputs and the fragment shader's inputs.
void GlslWriter::writeQualifier(const Type& type) {
  if (!writesQualifier(type)) return;
  const char* text = qualifierText(type.getQualifier());
  if (isCoreDialect(dialect_)) {
    switch (type.getQualifier()) {
      case EQualAttribute: text = "in"; break;
      case EQualVaryingOut: text = "out"; break;
      case EQualVaryingIn: text = "in"; break;
      case EQualInvariantVaryingOut: text = "invariant out"; break;
      case EQualInvariantVaryingIn: text = "invariant in"; break;
      default: break;
    }
  }
  output_ << text << " ";
}

void GlslWriter::writeVariableType(const Type& type) {
  writeQualifier(type);
  if (needsDefinition(type)) {
    writeStructDefinition(type);
    return;
  }
  writeTypeName(type);
}

// A structure declared in a function's return type has no variable before the
// function to carry its definition; it gets a declaration of its own there.
void GlslWriter::defineStructureBefore(const Type& type) {
  if (!needsDefinition(type)) return;
  writeStructDefinition(type);
  output_ << ";\n";
}

// Written inside the first variable declaration of the type met in tree
// order, or inside the definition of the first structure that has a field of
// it; later declarations, parameters, constructors and fields only name it.
void GlslWriter::writeStructDefinition(const Type& type) {
  output_ << "struct ";
  writeTypeName(type);
  output_ << "{\n";
  // The host reaches the fields of a structure an attribute or uniform holds
  // by their names.
  const bool bound = survey_.isBound(type.getStructure());
  if (const TypeList* fields = type.getStructure()) {
    for (const TypeLine& field : *fields) {
      if (!field.type) continue;
      // A structure first met as a field type is defined right there: the
      // fields of a structure may declare one, and nothing else would.
      if (needsDefinition(*field.type)) {
        writeStructDefinition(*field.type);
      } else {
        writeTypeName(*field.type);
      }
      output_ << " ";
      if (bound) {
        output_ << field.type->getFieldName();
      } else {
        const PoolString& name = field.type->getFieldName();
        writeDesktopName(nameView(name));
      }
      if (field.type->isArray()) output_ << arraySizeText(*field.type);
      output_ << ";\n";
    }
  }
  output_ << "}";
  declaredStructs_.insert(type.getStructure());
}

// A structure declared in a parameter is known only to its function, yet
// desktop drivers refuse a definition inside a parameter list: it is defined
// on its own just before the function, as one of the return type is. There
// it would meet whatever else of the shader has its name (a global structure,
// the structure of another parameter list), so then it takes a name of its
// own: its name, "_" and the first number that makes a name nothing else has.
// No ES name becomes that (a renamed one ends in "_es"), and no "__" appears.
void GlslWriter::defineParameterStructures(const TreeNodeList& parameters) {
  for (TreeNode* node : parameters) {
    SymbolNode* parameter = node ? node->asSymbol() : nullptr;
    if (!parameter) continue;
    const Type& type = parameter->getType();
    if (needsDefinition(type) && survey_.sharesName(type)) {
      const std::string base = typeText(type, dialect_);
      const char* separator = !base.empty() && base.back() == '_' ? "" : "_";
      std::string name;
      for (int32_t number = 1;; ++number) {
        name = base + separator + std::to_string(number);
        if (!survey_.isNameTaken(name) && takenParameterStructureNames_.insert(name).second) break;
      }
      parameterStructureNames_[type.getStructure()] = name;
      // Constants of this structure written before spell its old name.
      constantTexts_.clear();
    }
    defineStructureBefore(type);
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
    writeTypeName(type);
    if (!parameter->getName().empty()) {
      output_ << " ";
      writeOwnName(std::string_view(parameter->getName().data(), parameter->getName().size()));
    }
    if (type.isArray()) output_ << arraySizeText(type);
  }
}

}  // namespace esslc
