// Hand-built trees for the writer and version tests: a current pool, short
// makers for types and nodes, and the texts the output subsystem gives.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "output/glsl_writer.h"
#include "output/translate.h"
#include "output/version_detector.h"
#include "runtime/info_sink.h"
#include "runtime/pool_allocator.h"
#include "runtime/thread_state.h"
#include "tree/intermediate.h"
#include "types/pool_fixture.h"

namespace esslc {

// Every maker is static and returns its result ready to nest in another maker, so a test writes a
// tree as one expression. Nodes and field types are made with new and nothing here deletes them;
// constant cells and type lists come from newFromCurrentPool, so a pool has to be current before
// those makers run.
class TreeTest : public PoolTest {
 protected:

  // Types. q is the qualifier, n the component count.
  static Type scalar(BasicType basic, Qualifier q = EQualTemporary) { return Type(basic, EPrecNone, q); }
  static Type vec(int n, BasicType basic = EBasicFloat, Qualifier q = EQualTemporary) {
    return Type(basic, EPrecNone, q, n);
  }
  // The trailing true is what tells mat(4) from vec(4): both are float types with a count of 4.
  static Type mat(int n, Qualifier q = EQualTemporary) { return Type(EBasicFloat, EPrecNone, q, n, true); }
  // The type comes in by value, so setArray changes a copy and the caller's type can be used
  // again.
  static Type arrayOf(Type type, int size) {
    type.setArray(true, size);
    return type;
  }
  static Type qualified(Type type, Qualifier q) {
    type.setQualifier(q);
    return type;
  }
  // A structure type; each field is (type, name).
  static Type structure(const char* name, std::initializer_list<std::pair<Type, const char*>> fields) {
    // The list is constructed in place inside pool memory, and its destructor is not called here.
    auto* list = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
    for (const auto& field : fields) {
      // Each field gets a Type of its own, since the field name is written into the type itself.
      // Two fields made from one type would otherwise share a name.
      Type* fieldType = new Type(field.first);
      fieldType->setFieldName(field.second);
      list->push_back(TypeLine{fieldType, 0});
    }
    return Type(list, name);
  }

  // Leaves.
  static SymbolNode* symbol(const char* name, const Type& type) { return new SymbolNode(1, name, type); }
  static ConstantNode* constant(const Type& type, std::initializer_list<ConstantUnion> cells) {
    // One cell more than the list holds is requested, so an empty list still asks for a non-zero
    // size. The extra cell is not written. Nothing compares the number of cells with the type, so
    // a vec(3) needs three cells from the caller.
    auto* values = static_cast<ConstantUnion*>(newFromCurrentPool(sizeof(ConstantUnion) * (cells.size() + 1)));
    std::size_t i = 0;
    for (const ConstantUnion& cell : cells) values[i++] = cell;
    return new ConstantNode(values, type);
  }
  static ConstantUnion f(float value) {
    ConstantUnion cell;
    cell.setFloat(value);
    return cell;
  }
  static ConstantUnion i(int32_t value) {
    ConstantUnion cell;
    cell.setInt(value);
    return cell;
  }
  static ConstantUnion b(bool value) {
    ConstantUnion cell;
    cell.setBool(value);
    return cell;
  }
  static ConstantNode* floatConst(float value) { return constant(scalar(EBasicFloat, EQualConst), {f(value)}); }
  static ConstantNode* intConst(int32_t value) { return constant(scalar(EBasicInt, EQualConst), {i(value)}); }

  // Operators.
  static BinaryNode* binary(Operator op, TreeNode* left, TreeNode* right, const Type& type = Type()) {
    auto* node = new BinaryNode(op);
    node->setLeft(left);
    node->setRight(right);
    node->setType(type);
    return node;
  }
  static UnaryNode* unary(Operator op, TreeNode* operand, const Type& type = Type()) {
    auto* node = new UnaryNode(op);
    node->setOperand(operand);
    node->setType(type);
    return node;
  }
  static AggregateNode* aggregate(Operator op, std::initializer_list<TreeNode*> children, const Type& type = Type(),
                                  const char* name = "") {
    auto* node = new AggregateNode(op);
    for (TreeNode* child : children) node->getChildren().push_back(child);
    node->setType(type);
    node->setName(name);
    return node;
  }
  // The offsets become int constants in a sequence that serves as the right operand: {1} on a vec2
  // picks its second component. The caller states the result type, as it is not worked out from
  // the number of offsets.
  static BinaryNode* swizzle(TreeNode* vector, std::initializer_list<int32_t> offsets, const Type& type) {
    auto* fields = new AggregateNode(EOpSequence);
    for (int32_t offset : offsets) fields->getChildren().push_back(intConst(offset));
    return binary(EOpVectorSwizzle, vector, fields, type);
  }
  static TreeNode* statements(std::initializer_list<TreeNode*> children) { return aggregate(EOpSequence, children); }
  // void main() with the given body statements (a sequence).
  static TreeNode* mainFunction(TreeNode* body) {
    // The definition has exactly two children, the empty parameter list first and the body second.
    // The name carries its opening parenthesis, and the writer prints the whole as "void main(){".
    return aggregate(EOpFunctionDefinition, {aggregate(EOpFunctionParameters, {}), body}, scalar(EBasicVoid),
                     "main(");
  }

  // The writer's text for node on its own.
  static std::string written(TreeNode* node) {
    InfoText text;
    TranslationSurvey survey;
    // The survey has to walk the tree before the writer is built, because the writer takes the
    // survey's findings in its constructor.
    survey.survey(node);
    GlslWriter writer(text, kMaxObjectCodeBytes, survey, TranslationTarget{});
    writer.write(node);
    return text.str();
  }
  static std::string translated(TreeNode* root) {
    InfoSink sink;
    translateToGlsl(root, sink, TranslationTarget{});
    return sink.obj.str();
  }
  static int32_t versionOf(TreeNode* root) {
    // A new detector for each call keeps a trigger found in one tree from raising the version of
    // the next. The root is dereferenced, so unlike in translated it must not be null.
    VersionDetector detector;
    root->traverse(&detector);
    return detector.version();
  }
};

}  // namespace esslc
