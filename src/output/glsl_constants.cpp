// Constants: scalars bare, vectors and matrices as constructors, structures
// as nested constructor calls.
#include "output/float_text.h"
#include "output/glsl_type_text.h"
#include "output/glsl_writer.h"

namespace esslc {

namespace {

// Constants of fewer cells are written afresh: copying saves nothing there.
constexpr int32_t kKeptConstantCells = 16;

}  // namespace

void GlslWriter::writeFloat(float value) { output_ << floatTexts_.text(value); }

bool GlslWriter::copyEarlierConstant(const ConstantNode* node, std::size_t* keepFrom) {
  *keepFrom = output_.size();
  const Type& type = node->getType();
  if (type.objectSize() < kKeptConstantCells) return false;
  const ConstantKey key{node->getValues(), type.getStructure(), type.objectSize(),
                        static_cast<uint8_t>(type.getBasicType()), static_cast<uint8_t>(type.getNominalSize()),
                        type.isMatrix()};
  auto found = constantTexts_.find(key);
  if (found == constantTexts_.end()) return false;
  output_.appendOwnText(found->second.position, found->second.size);
  return true;
}

// The output only grows while the writer runs, so a span of it stays valid.
void GlslWriter::keepConstantText(const ConstantNode* node, std::size_t start) {
  const Type& type = node->getType();
  if (type.objectSize() < kKeptConstantCells) return;
  const ConstantKey key{node->getValues(), type.getStructure(), type.objectSize(),
                        static_cast<uint8_t>(type.getBasicType()), static_cast<uint8_t>(type.getNominalSize()),
                        type.isMatrix()};
  constantTexts_.emplace(key, TextSpan{start, output_.size() - start});
}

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
  writeTypeName(type);
  output_ << "(";
  structureStack_.push_back(StructureCursor{type.getStructure(), 0});
}

// The cells of a non-structure type; cells past end (a malformed constant)
// are not read.
const ConstantUnion* GlslWriter::writeCells(const Type& type, const ConstantUnion* cells, const ConstantUnion* end) {
  int32_t count = type.objectSize();
  if (count > 1) {
    writeTypeName(type);
    output_ << "(";
  }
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
