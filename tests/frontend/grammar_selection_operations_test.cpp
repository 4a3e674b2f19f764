// The selection operations the grammar calls: swizzle and matrix-selection
// parsing, and selecting cells out of constants.
#include "parse_context_test_fixture.h"
#include "tree/swizzle_fields.h"

namespace esslc {
namespace {

class SelectionOperationsTest : public ParseContextTest {
 protected:
  // Copies the values into cells from cells() and wraps them in a const float type whose size is
  // the number of values, so {7, 8} becomes a two-component constant with 7 in cell 0.
  ConstantNode* floatVector(std::initializer_list<float> values) {
    ConstantUnion* vector = cells(static_cast<int>(values.size()));
    int i = 0;
    for (float value : values) vector[i++].setFloat(value);
    return constant(vector, Type(EBasicFloat, EPrecNone, EQualConst, static_cast<int>(values.size())));
  }
};

// Each case pairs a swizzle with the vector size it is applied to, since the same letters can be
// valid for one size and not another: z is offset 2, which a vector of size 2, with offsets 0 and
// 1, does not have.
TEST_F(SelectionOperationsTest, SwizzlesFromOneSetWithinTheVector) {
  struct Case {
    const char* text;
    int size;
    const char* log;  // empty when accepted
  } cases[] = {
      {"xyzw", 4, ""},
      {"rgba", 4, ""},
      {"stpq", 4, ""},
      {"wzyx", 4, ""},
      {"xg", 4, "ERROR: 0:1: 'xg' : illegal - vector component fields not from the same set \n"},
      {"xyzwx", 4, "ERROR: 0:1: 'xyzwx' : illegal vector field selection \n"},
      {"xk", 4, "ERROR: 0:1: 'xk' : illegal vector field selection \n"},
      {"z", 2, "ERROR: 0:1: 'z' : vector field selection out of range \n"},
  };
  for (const Case& c : cases) {
    // The log accumulates across calls, so it is emptied here to let each case be compared with
    // its own message alone.
    clearLog();
    SwizzleFields fields{};
    bool accepted = context().parseSwizzle(text(c.text), c.size, fields, kLine);
    // Acceptance and an empty log must go together: a rejected swizzle without a message fails
    // here, and so does an accepted one that logs something.
    EXPECT_EQ(accepted, c.log[0] == '\0') << c.text;
    EXPECT_EQ(log(), c.log) << c.text;
  }
  // The offsets keep the order in which the letters are written: b, g, r gives 2, 1, 0 rather than
  // a sorted set.
  SwizzleFields fields{};
  ASSERT_TRUE(context().parseSwizzle(text("bgr"), 3, fields, kLine));
  EXPECT_EQ(fields.count, 3);
  EXPECT_EQ(fields.offsets[0], 2);
  EXPECT_EQ(fields.offsets[1], 1);
  EXPECT_EQ(fields.offsets[2], 0);
}

// The first character selects the row and the second the column, with an underscore standing for
// all of that dimension. So _1 is the whole of column 1, 2_ the whole of row 2, and 12 the single
// cell at row 1, column 2.
TEST_F(SelectionOperationsTest, MatrixSelections) {
  MatrixFields fields;
  ASSERT_TRUE(context().parseMatrixSelection(text("_1"), 2, fields, kLine));
  EXPECT_TRUE(fields.wholeCol);
  EXPECT_FALSE(fields.wholeRow);
  EXPECT_EQ(fields.col, 1);
  // A whole column has no single row, which is marked by -1 and not by 0, a valid row.
  EXPECT_EQ(fields.row, -1);

  ASSERT_TRUE(context().parseMatrixSelection(text("2_"), 3, fields, kLine));
  EXPECT_TRUE(fields.wholeRow);
  EXPECT_EQ(fields.row, 2);

  ASSERT_TRUE(context().parseMatrixSelection(text("12"), 3, fields, kLine));
  EXPECT_EQ(fields.row, 1);
  EXPECT_EQ(fields.col, 2);

  // The three rejections differ in cause: index 2 is past the end of a matrix of size 2, one
  // character is too short, and x is neither a digit nor an underscore. The log is not cleared
  // between them, so the messages are expected in call order.
  EXPECT_FALSE(context().parseMatrixSelection(text("22"), 2, fields, kLine));
  EXPECT_FALSE(context().parseMatrixSelection(text("1"), 2, fields, kLine));
  EXPECT_FALSE(context().parseMatrixSelection(text("x1"), 2, fields, kLine));
  EXPECT_EQ(log(),
            "ERROR: 0:1: '22' : matrix field selection out of range \n"
            "ERROR: 0:1: '1' : illegal length of matrix field selection \n"
            "ERROR: 0:1: 'x1' : illegal matrix field selection \n");
}

// An offset past the end is reported, yet a usable constant still comes back. Offset 5 in a vector
// of four falls back to cell 0, so the result holds 1.0 and callers get no null for this error.
TEST_F(SelectionOperationsTest, VectorOffsetOutOfRangeReadsCellZero) {
  SwizzleFields fields = {{5, 0, 0, 0}, 1};
  TypedNode* node = context().addConstVectorNode(fields, floatVector({1.0f, 2.0f, 3.0f, 4.0f}), kLine);
  ASSERT_NE(node, nullptr);
  ASSERT_NE(node->asConstant(), nullptr);
  EXPECT_EQ(node->asConstant()->getValues()[0].getFloat(), 1.0f);
  EXPECT_EQ(log(), "ERROR: 0:1: '[' :  vector field selection out of range '5'\n");
}

// Negative offsets take the same fallback as those past the end: -1 in {7, 8} gives 7, and column
// -3 gives column 0.
TEST_F(SelectionOperationsTest, NegativeOffsetsNeverReadBeforeTheCells) {
  SwizzleFields fields = {{-1, 0, 0, 0}, 1};
  TypedNode* node = context().addConstVectorNode(fields, floatVector({7.0f, 8.0f}), kLine);
  ASSERT_NE(node, nullptr);
  EXPECT_EQ(node->asConstant()->getValues()[0].getFloat(), 7.0f);

  ConstantUnion* matrix = cells(4);
  for (int i = 0; i < 4; ++i) matrix[i].setFloat(static_cast<float>(i));
  ConstantNode* m = constant(matrix, Type(EBasicFloat, EPrecNone, EQualConst, 2, true));
  TypedNode* column = context().addConstMatrixNode(-3, m, kLine);
  ASSERT_NE(column, nullptr);
  // Column 0 starts at the first cell, so the fallback shows as the matrix pointer itself.
  EXPECT_EQ(column->asConstant()->getValues(), matrix);
  EXPECT_EQ(log(),
            "ERROR: 0:1: '[' :  vector field selection out of range '-1'\n"
            "ERROR: 0:1: '[' :  matrix field selection out of range '-3'\n");
}

// Columns are stored one after another, so column 2 of a 3 by 3 matrix starts at cell 2 * 3 = 6.
// Comparing pointers rather than values shows that the node refers to the matrix's own cells and
// not to a copy, so a write through either would be seen by both.
TEST_F(SelectionOperationsTest, MatrixColumnSharesTheCells) {
  ConstantUnion* matrix = cells(9);
  for (int i = 0; i < 9; ++i) matrix[i].setFloat(static_cast<float>(i));
  ConstantNode* m = constant(matrix, Type(EBasicFloat, EPrecNone, EQualConst, 3, true));
  TypedNode* column = context().addConstMatrixNode(2, m, kLine);
  ASSERT_NE(column, nullptr);
  EXPECT_EQ(column->asConstant()->getValues(), matrix + 6);
  EXPECT_EQ(log(), "");
}

// The const qualifier on the type is not enough: the operand here is a symbol and not a constant
// node, so there are no cells to select from. Unlike a bad offset, this yields null, and callers
// must check for it.
TEST_F(SelectionOperationsTest, SelectingFromANonConstantIsReported) {
  Variable* v = declare("v", Type(EBasicFloat, EPrecNone, EQualConst, 4));
  SwizzleFields fields = {{0, 0, 0, 0}, 1};
  EXPECT_EQ(context().addConstVectorNode(fields, symbol(v), kLine), nullptr);
  EXPECT_EQ(context().addConstMatrixNode(0, symbol(v), kLine), nullptr);
  EXPECT_EQ(context().addConstStructNode(text("f"), symbol(v), kLine), nullptr);
  EXPECT_EQ(log(),
            "ERROR: 0:1: 'Error' : Cannot offset into the vector \n"
            "ERROR: 0:1: 'Error' : Cannot offset into the matrix \n"
            "ERROR: 0:1: 'Error' : Cannot offset into the structure \n");
}

// A field's cells start after those of the fields declared before it. Here a fills cells 0 to 2
// and b cells 3 and 4, so selecting b must give values + 3.
TEST_F(SelectionOperationsTest, StructureFieldStartsAfterTheEarlierFields) {
  TypeList* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
  Type* a = new Type(EBasicFloat, EPrecNone, EQualTemporary, 3);
  a->setFieldName("a");
  Type* b = new Type(EBasicFloat, EPrecNone, EQualTemporary, 2);
  b->setFieldName("b");
  fields->push_back({a, kLine});
  fields->push_back({b, kLine});
  Type structure(fields, "S");
  structure.setQualifier(EQualConst);
  // Five cells are needed: three for a and two for b.
  ConstantUnion* values = cells(5);
  for (int i = 0; i < 5; ++i) values[i].setFloat(static_cast<float>(i));
  TypedNode* field = context().addConstStructNode(text("b"), constant(values, structure), kLine);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->asConstant()->getValues(), values + 3);
}

}  // namespace
}  // namespace esslc
