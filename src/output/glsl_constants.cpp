// Constants: scalars bare, vectors and matrices as constructors, structures
// as nested constructor calls.
#include "output/float_text.h"
#include "output/glsl_type_text.h"
#include "output/glsl_writer.h"

#include <algorithm>

namespace esslc {

void GlslWriter::writeFloat(float value) { output_ << floatTexts_.text(value); }

// The output only grows while the writer runs, so a span of it stays valid.
void GlslWriter::writeLargeConstant(const ConstantNode* node, int32_t count) {
  const Type& type = node->getType();
  const ConstantKey key{node->getValues(), type.getStructure(), count, static_cast<uint8_t>(type.getBasicType()),
                        static_cast<uint8_t>(type.getNominalSize()), type.isMatrix()};
  auto [entry, fresh] = constantTexts_.try_emplace(key, TextSpan{output_.size(), 0});
  if (!fresh) {
    output_.appendOwnText(entry->second.position, entry->second.size);
    return;
  }
  writeConstantUnion(type, node->getValues(), node->getValues() + count);
  entry->second.size = output_.size() - entry->second.position;
}

// A small constant's text follows from its shape and its cells alone: the
// same vec4(0.25, 0.5, 0.75, 1.0) folded afresh at every use is looked up by
// value. The key packs the shape and each cell's kind into one word.
void GlslWriter::writeSmallConstant(const Type& type, const ConstantUnion* cells, int32_t count) {
  uint64_t shape = static_cast<uint64_t>(type.getBasicType()) | static_cast<uint64_t>(type.getNominalSize() & 0xFF) << 8 |
                   static_cast<uint64_t>(type.isMatrix()) << 16 | static_cast<uint64_t>(count) << 20;
  uint32_t values[kSmallConstantCells] = {};
  uint64_t hash = shape * 0x9E3779B97F4A7C15ull;
  for (int32_t i = 0; i < count; ++i) {
    shape |= static_cast<uint64_t>(cells[i].getType()) << (32 + 8 * i);
    values[i] = static_cast<uint32_t>(cells[i].getInt());
    hash = (hash ^ values[i] ^ (static_cast<uint64_t>(cells[i].getType()) << 40)) * 0x9E3779B97F4A7C15ull;
  }
  const std::size_t index = (hash >> 32) % kSmallConstantTexts;
  SmallConstantText& entry = smallConstantTexts_[index];
  if ((smallConstantsKept_ >> index & 1) && entry.shape == shape &&
      std::equal(values, values + kSmallConstantCells, entry.values)) {
    output_ << std::string_view(entry.text, entry.size);
    return;
  }
  const std::size_t start = output_.size();
  writeCells(type, cells, cells + count);
  const std::size_t size = output_.size() - start;
  if (size == 0 || size > kSmallConstantTextLength) return;
  entry.shape = shape;
  std::copy(values, values + kSmallConstantCells, entry.values);
  entry.size = static_cast<uint8_t>(size);
  output_.copyOut(entry.text, size, start);
  smallConstantsKept_ |= uint64_t{1} << index;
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
