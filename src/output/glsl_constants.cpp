// Constants: scalars bare, vectors and matrices as constructors, structures
// as nested constructor calls.
#include "output/float_text.h"
#include "output/glsl_type_text.h"
#include "output/glsl_writer.h"

namespace esslc {

void GlslWriter::writeFloat(float value) { output_ << floatText(value); }

const ConstantUnion* GlslWriter::writeConstantUnion(const Type& type, const ConstantUnion* cells,
                                                    const ConstantUnion* end) {
  if (type.getBasicType() != EBasicStruct) return writeCells(type, cells, end);
  structureStack_.clear();
  openStructureConstant(type);
  while (!structureStack_.empty()) {
    StructureCursor& cursor = structureStack_.back();
    if (!cursor.fields || cursor.next >= cursor.fields->size()) {
      output_ << ")";
      structureStack_.pop_back();
      continue;
    }
    if (cursor.next > 0) output_ << ", ";
    const Type* field = (*cursor.fields)[cursor.next++].type;
    if (!field) continue;
    if (field->getBasicType() == EBasicStruct) {
      openStructureConstant(*field);  // invalidates cursor
    } else {
      cells = writeCells(*field, cells, end);
    }
  }
  return cells;
}

void GlslWriter::openStructureConstant(const Type& type) {
  output_ << typeName(type) << "(";
  structureStack_.push_back(StructureCursor{type.getStructure(), 0});
}

// The cells of a non-structure type; cells past end (a malformed constant)
// are not read.
const ConstantUnion* GlslWriter::writeCells(const Type& type, const ConstantUnion* cells, const ConstantUnion* end) {
  int32_t count = type.objectSize();
  if (count > 1) output_ << typeName(type) << "(";
  for (int32_t i = 0; i < count && cells < end; ++i, ++cells) {
    if (i > 0) output_ << ", ";
    switch (cells->getType()) {
      case EBasicFloat: writeFloat(cells->getFloat()); break;
      case EBasicInt: output_ << cells->getInt(); break;
      case EBasicBool: output_ << (cells->getBool() ? "true" : "false"); break;
      case EBasicVoid:
      case EBasicSampler2D:
      case EBasicSamplerCube:
      case EBasicStruct: break;
    }
  }
  if (count > 1) output_ << ")";
  return cells;
}

}  // namespace esslc
