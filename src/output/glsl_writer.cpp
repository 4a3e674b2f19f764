#include "output/glsl_writer.h"

#include "output/desktop_names.h"
#include "output/glsl_type_text.h"
#include "output/operator_output.h"
#include "platform/inlining.h"

namespace esslc {

namespace {

constexpr std::string_view kDefaultPosition = "(gl_Position = vec4(0.0, 0.0, 0.0, 1.0));\n";

bool keepsName(const Type& type) {
  return type.getQualifier() == EQualAttribute || type.getQualifier() == EQualUniform;
}

// The core names of the ES texture lookups; null for any other function.
const char* coreTextureFunction(std::string_view name) {
  if (name == "texture2D" || name == "textureCube") return "texture";
  if (name == "texture2DProj") return "textureProj";
  if (name == "texture2DLod" || name == "textureCubeLod") return "textureLod";
  if (name == "texture2DProjLod") return "textureProjLod";
  return nullptr;
}

// Whether evaluating an expression may change anything: an assignment, an
// increment or a call of the shader's own functions in it.
class SideEffectFinder : public TreeVisitor {
 public:
  bool found = false;
  bool visitBinary(VisitPhase, BinaryNode* node) override { return note(node->modifiesOperand()); }
  bool visitUnary(VisitPhase, UnaryNode* node) override { return note(node->modifiesOperand()); }
  bool visitAggregate(VisitPhase, AggregateNode* node) override {
    return note(node->getOp() == EOpFunctionCall && node->isUserDefined());
  }

 private:
  bool note(bool effect) {
    found = found || effect;
    return !found;
  }
};

bool hasSideEffects(TreeNode* expression) {
  SideEffectFinder finder;
  if (expression) expression->traverse(&finder);
  return finder.found;
}

}  // namespace

GlslWriter::GlslWriter(InfoText& output, std::size_t maxBytes, const TranslationSurvey& survey,
                       const TranslationTarget& target)
    : output_(output),
      maxBytes_(maxBytes),
      survey_(survey),
      dialect_(target.dialect),
      definePosition_(target.stage == ShaderStage::Vertex && !survey.assignsPosition()) {
  preVisit = true;
  inVisit = true;
  postVisit = true;
  rightToLeft = false;
  // Room for the pieces of a few nested statements: even the smallest
  // shader's walk would otherwise grow the stack several times.
  tasks_.reserve(kFirstTaskCapacity);
}

bool GlslWriter::needsSemicolon(TreeNode* node) {
  if (AggregateNode* aggregate = node->asAggregate()) {
    return aggregate->getOp() != EOpSequence && aggregate->getOp() != EOpFunctionDefinition;
  }
  if (SelectionNode* selection = node->asSelection()) return selection->getType().getBasicType() != EBasicVoid;
  return node->asLoop() == nullptr;
}

void GlslWriter::writeTriplet(VisitPhase phase, std::string_view before, std::string_view between,
                              std::string_view after) {
  switch (phase) {
    case VisitPre: output_ << before; return;
    case VisitIn: output_ << between; return;
    case VisitPost: output_ << after; return;
  }
}

void GlslWriter::writeOwnName(std::string_view name) {
  std::string_view text;
  if (survey_.ownNameText(name, &text)) {
    output_ << text;
  } else {
    output_ << survey_.ownName(name);
  }
}

void GlslWriter::writeSymbolName(const PoolString& name) {
  const std::size_t index = (reinterpret_cast<uintptr_t>(&name) >> 4) % kSymbolNameTexts;
  SymbolNameText& entry = symbolNameTexts_[index];
  if (!(symbolNamesKept_ >> index & 1) || entry.name != &name) {
    std::string_view text;
    if (!survey_.ownNameText(nameView(name), &text)) {
      output_ << survey_.ownName(nameView(name));
      return;
    }
    entry = SymbolNameText{&name, text};
    symbolNamesKept_ |= uint64_t{1} << index;
  }
  output_ << entry.text;
}

void GlslWriter::writeDesktopName(std::string_view name) {
  output_ << name;
  if (takesRenameSuffix(name, dialect_)) output_ << kRenameSuffix;
}

void GlslWriter::writeTypeName(const Type& type) {
  if (type.getBasicType() == EBasicStruct && !parameterStructureNames_.empty()) {
    auto renamed = parameterStructureNames_.find(type.getStructure());
    if (renamed != parameterStructureNames_.end()) {
      output_ << renamed->second;
      return;
    }
  }
  if (type.getBasicType() == EBasicStruct && !type.isMatrix() && !type.isVector()) {
    writeOwnName(nameView(type.getTypeName()));
    return;
  }
  if (const char* text = builtInTypeText(type)) {
    output_ << text;
    return;
  }
  output_ << typeText(type, dialect_);
}

// Attributes and uniforms keep their source names, the host binds them; only
// in a declarator does an array show its size.
void GlslWriter::visitSymbol(SymbolNode* node) {
  if (keepsName(node->getType())) {
    output_ << node->getName();
  } else if (isCoreDialect(dialect_) && node->getName() == "gl_FragColor") {
    output_ << survey_.coreOutputName(kCoreFragColorName);
  } else if (isCoreDialect(dialect_) && node->getName() == "gl_FragData") {
    output_ << survey_.coreOutputName(kCoreFragDataName);
  } else {
    writeSymbolName(node->getName());
  }
  if (declaring_ && node->getType().isArray()) output_ << arraySizeText(node->getType());
}

// Constants of fewer cells than kKeptConstantCells are written afresh:
// copying saves nothing there; the smallest are looked up by value.
void GlslWriter::visitConstantUnion(ConstantNode* node) {
  const ConstantUnion* cells = node->getValues();
  if (!cells) return;
  const Type& type = node->getType();
  const int32_t count = type.objectSize();
  if (count <= kSmallConstantCells && count > 0 && type.getBasicType() != EBasicStruct) {
    writeSmallConstant(type, cells, count);
    return;
  }
  if (count < kKeptConstantCells) {
    writeConstantUnion(type, cells, cells + count);
    return;
  }
  writeLargeConstant(node, count);
}

// The rarer cases of visitBinary live apart, so that the common operators
// pay for none of their work.
ESSLC_NOINLINE void GlslWriter::writeFieldSelection(BinaryNode* node) {
  output_ << ".";
  TypedNode* base = node->getLeft() ? node->getLeft()->asTyped() : nullptr;
  if (base && survey_.isBound(base->getType().getStructure())) {
    output_ << node->getType().getFieldName();
  } else {
    writeDesktopName(nameView(node->getType().getFieldName()));
  }
}

ESSLC_NOINLINE bool GlslWriter::writesSamplerElement(VisitPhase phase, BinaryNode* node) {
  auto element = samplerElements_.find(node);
  if (element == samplerElements_.end()) return false;
  if (phase == VisitPre) {
    std::size_t mark = beginPieces();
    pushNode(node->getLeft());
    pushText(keepText("[" + std::to_string(element->second) + "]"));
    endPieces(mark);
  }
  return true;
}

bool GlslWriter::visitBinary(VisitPhase phase, BinaryNode* node) {
  switch (node->getOp()) {
    case EOpInitialize:
      // The initialiser is an expression: arrays in it print without sizes.
      if (phase == VisitIn) {
        output_ << " = ";
        declaring_ = false;
      }
      return true;
    case EOpDirectIndexForStructure:
      // The right operand is the field number; the field's name is on the
      // node's own type.
      if (phase != VisitIn) return true;
      writeFieldSelection(node);
      return false;
    case EOpIndirectIndex:
      if (!samplerElements_.empty() && writesSamplerElement(phase, node)) return false;
      break;
    case EOpVectorSwizzle:
      if (phase != VisitIn) return true;
      output_ << ".";
      writeSwizzleLetters(node);
      return false;
    default: break;
  }
  const OutputTriplet& text = binaryOutput(node->getOp());
  writeTriplet(phase, text.before, text.between, text.after);
  return true;
}

// Swizzles always come out in xyzw letters, whatever set the source used.
void GlslWriter::writeSwizzleLetters(BinaryNode* node) {
  static const char* const kLetters[] = {"x", "y", "z", "w"};
  AggregateNode* offsets = node->getRight() ? node->getRight()->asAggregate() : nullptr;
  if (!offsets) return;
  for (TreeNode* child : offsets->getChildren()) {
    ConstantNode* offset = child ? child->asConstant() : nullptr;
    if (!offset || !offset->getValues()) continue;
    int32_t value = offset->getValues()[0].getInt();
    if (value >= 0 && value < 4) output_ << kLetters[value];
  }
}

bool GlslWriter::visitUnary(VisitPhase phase, UnaryNode* node) {
  Operator op = node->getOp();
  if (isConversion(op)) {
    TypedNode* operand = node->getOperand() ? node->getOperand()->asTyped() : nullptr;
    // A matrix is converted only as a constructor argument, and the desktop
    // constructor converts it itself, taking its components in column order;
    // a vector conversion around it would keep only a column's worth.
    const bool convertible = operand && !operand->getType().isMatrix();
    const char* constructor = convertible ? conversionOutput(op, operand->getType().getNominalSize()) : "";
    // An operand size outside 1 to 4 gets no constructor and so no ")".
    writeTriplet(phase, constructor, "", *constructor ? ")" : "");
    return true;
  }
  const OutputTriplet& text = unaryOutput(op);
  writeTriplet(phase, text.before, text.between, text.after);
  return true;
}

bool GlslWriter::visitSelection(VisitPhase, SelectionNode* node) {
  if (node->getType().getBasicType() == EBasicVoid) {
    writeIfStatement(node);
  } else {
    writeConditional(node);
  }
  return false;
}

void GlslWriter::writeConditional(SelectionNode* node) {
  std::size_t mark = beginPieces();
  pushText("((");
  pushNode(node->getCondition());
  pushText(") ? (");
  pushNode(node->getTrueBlock());
  pushText(") : (");
  pushNode(node->getFalseBlock());
  pushText("))");
  endPieces(mark);
}

void GlslWriter::writeIfStatement(SelectionNode* node) {
  std::size_t mark = beginPieces();
  pushText("if (");
  pushNode(node->getCondition());
  pushText(")\n");
  pushStep(Step::RaiseDepth);
  pushBlock(node->getTrueBlock());
  if (node->getFalseBlock()) {
    pushText("else\n");
    pushBlock(node->getFalseBlock());
  }
  pushStep(Step::LowerDepth);
  endPieces(mark);
}

bool GlslWriter::visitLoop(VisitPhase, LoopNode* node) {
  std::size_t mark = beginPieces();
  pushStep(Step::RaiseDepth);
  switch (node->getLoopType()) {
    case ELoopFor:
      pushText("for (");
      pushNode(node->getInit());
      pushText("; ");
      pushNode(node->getCondition());
      pushText("; ");
      pushNode(node->getExpression());
      pushText(")\n");
      pushBlock(node->getBody());
      break;
    case ELoopWhile:
      pushText("while (");
      pushNode(node->getCondition());
      pushText(")\n");
      pushBlock(node->getBody());
      break;
    case ELoopDoWhile:
      pushText("do\n");
      pushBlock(node->getBody());
      pushText("while (");
      pushNode(node->getCondition());
      pushText(");\n");
      break;
  }
  pushStep(Step::LowerDepth);
  endPieces(mark);
  return false;
}

// The enclosing statement list writes the ";"; a returned value follows
// "return ".
bool GlslWriter::visitBranch(VisitPhase phase, BranchNode* node) {
  if (phase != VisitPre) return true;
  switch (node->getOp()) {
    case EOpKill: output_ << "discard"; break;
    case EOpReturn: output_ << "return "; break;
    case EOpBreak: output_ << "break"; break;
    case EOpContinue: output_ << "continue"; break;
    default: break;
  }
  return true;
}

bool GlslWriter::visitAggregate(VisitPhase phase, AggregateNode* node) {
  switch (node->getOp()) {
    case EOpSequence:
      writeSequence(node);
      return false;
    case EOpFunctionDefinition:
      writeFunctionDefinition(node);
      return false;
    case EOpFunctionParameters:
      output_ << "(";
      writeFunctionParameters(node->getChildren());
      output_ << ")";
      return false;
    case EOpPrototype:
      writePrototype(node);
      return false;
    case EOpDeclaration:
      writeDeclarationPart(phase, node);
      return true;
    case EOpFunctionCall:
      // A call is named by the callee's decorated name; its parameter part
      // is cut away.
      if (phase == VisitPre && isCoreDialect(dialect_)) {
        if (BinaryNode* index = variableSamplerIndex(node)) {
          writeSamplerSelection(node, index);
          return false;
        }
      }
      if (phase == VisitPre) {
        const std::string_view callee = functionNameOf(nameView(node->getName()));
        const char* coreName = isCoreDialect(dialect_) && !node->isUserDefined() ? coreTextureFunction(callee) : nullptr;
        if (coreName && survey_.hidesCoreLookups()) {
          output_ << kCoreLookupWrapperPrefix << callee;
        } else if (coreName) {
          output_ << coreName;
        } else if (node->isUserDefined()) {
          writeOwnName(callee);
        } else {
          writeDesktopName(callee);
        }
        output_ << "(";
      } else {
        writeTriplet(phase, "", ", ", ")");
      }
      return true;
    case EOpConstructStructure:
      if (phase == VisitPre) {
        writeTypeName(node->getType());
        output_ << "(";
      } else {
        writeTriplet(phase, "", ", ", ")");
      }
      return true;
    default: {
      const OutputTriplet& text = aggregateOutput(node->getOp());
      writeTriplet(phase, text.before, text.between, text.after);
      return true;
    }
  }
}

std::string_view GlslWriter::keepText(const std::string& text) {
  return nameView(*newPoolString(text));
}

// The first argument of sampler type that takes an element of a sampler
// array (or of an array of structures holding one) by a variable index, not
// already being written as one element: ts[i], ls[i].t.
BinaryNode* GlslWriter::variableSamplerIndex(AggregateNode* call) const {
  for (TreeNode* child : call->getChildren()) {
    TypedNode* argument = child ? child->asTyped() : nullptr;
    if (!argument || !argument->getType().isSampler()) continue;
    for (TreeNode* part = argument; part;) {
      BinaryNode* binary = part->asBinary();
      if (!binary) break;
      const Operator op = binary->getOp();
      if (op != EOpIndirectIndex && op != EOpDirectIndex && op != EOpDirectIndexForStructure) break;
      TypedNode* array = binary->getLeft() ? binary->getLeft()->asTyped() : nullptr;
      // An index with side effects (only ES 2.0 without the loop and index
      // checks lets one through) would run once for each element compared:
      // such a call stays as it is.
      if (op == EOpIndirectIndex && array && array->getType().getArraySize() > 0 &&
          samplerElements_.count(binary) == 0 && !hasSideEffects(binary->getRight()))
        return binary;
      part = binary->getLeft();
    }
  }
  return nullptr;
}

// ((i == 0) ? f(ts[0]) : ((i == 1) ? f(ts[1]) : f(ts[2]))): the index has
// no side effects, and every other argument is evaluated once, in the one call that runs; an index
// out of range, undefined in ES, reads the last element.
void GlslWriter::writeSamplerSelection(AggregateNode* call, BinaryNode* index) {
  TypedNode* array = index->getLeft()->asTyped();
  const int32_t size = array->getType().getArraySize();
  std::size_t mark = beginPieces();
  for (int32_t element = 0; element < size; ++element) {
    if (element + 1 < size) {
      pushText("(((");
      pushNode(index->getRight());
      pushText(keepText(") == " + std::to_string(element) + ") ? ("));
    }
    pushStep(Step::Substitute, index, true, element);
    pushNode(call);
    pushStep(Step::Substitute, index, false, element);
    if (element + 1 < size) pushText(") : ");
  }
  for (int32_t element = 0; element + 1 < size; ++element) pushText(")");
  endPieces(mark);
}

// Only a sequence at the root, the translation unit, goes without braces:
// every other one is reached at a depth above 0.
void GlslWriter::writeSequence(AggregateNode* node) {
  bool braces = depth > 0;
  std::size_t mark = beginPieces();
  if (braces) pushText("{\n");
  pushStep(Step::RaiseDepth);
  const TreeNodeList& children = node->getChildren();
  if (!braces) prefetcher_.begin(children);
  const bool fetchesAhead = !braces && prefetcher_.enabled();
  for (std::size_t i = 0; i < children.size(); ++i) {
    TreeNode* child = children[i];
    if (!child) continue;
    if (fetchesAhead) pushStep(Step::Statement, node, false, static_cast<int32_t>(i));
    pushNode(child);
    if (needsSemicolon(child)) pushText(";\n");
  }
  pushStep(Step::LowerDepth);
  if (braces) pushText("}\n");
  endPieces(mark);
}

void GlslWriter::writeFunctionDefinition(AggregateNode* node) {
  defineStructureBefore(node->getType());
  const TreeNodeList& signature = node->getChildren();
  if (AggregateNode* parameters = !signature.empty() && signature[0] ? signature[0]->asAggregate() : nullptr)
    defineParameterStructures(parameters->getChildren());
  const std::string_view name = functionNameOf(nameView(node->getName()));
  writeTypeName(node->getType());
  output_ << " ";
  writeOwnName(name);
  const TreeNodeList& children = node->getChildren();
  std::size_t mark = beginPieces();
  pushStep(Step::RaiseDepth);
  if (!children.empty()) pushNode(children[0]);
  TreeNode* body = children.size() > 1 ? children[1] : nullptr;
  if (definePosition_ && name == "main") {
    // The desktop linker refuses a vertex shader that never assigns
    // gl_Position, where ES leaves it undefined; the body follows as a block
    // of its own, so it may still assign it.
    pushText("{\n");
    pushText(kDefaultPosition);
    pushBlock(body);
    pushText("}\n");
  } else {
    pushBlock(body);
  }
  pushStep(Step::LowerDepth);
  endPieces(mark);
}

// Prototypes carry the plain function name already.
void GlslWriter::writePrototype(AggregateNode* node) {
  defineStructureBefore(node->getType());
  defineParameterStructures(node->getChildren());
  writeTypeName(node->getType());
  output_ << " ";
  writeOwnName(nameView(node->getName()));
  output_ << "(";
  writeFunctionParameters(node->getChildren());
  output_ << ")";
}

void GlslWriter::writeDeclarationPart(VisitPhase phase, AggregateNode* node) {
  switch (phase) {
    case VisitPre: {
      const TreeNodeList& children = node->getChildren();
      TypedNode* first = children.empty() || !children[0] ? nullptr : children[0]->asTyped();
      if (first) writeVariableType(first->getType());
      output_ << " ";
      declaring_ = true;
      return;
    }
    case VisitIn:
      output_ << ", ";
      declaring_ = true;
      return;
    case VisitPost:
      declaring_ = false;
      return;
  }
}

}  // namespace esslc
