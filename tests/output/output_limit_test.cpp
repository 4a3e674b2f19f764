// A translation that would outgrow the object code limit fails instead of
// taking the host's memory.
#include "tree_fixture.h"

namespace esslc {
namespace {

class OutputLimitTest : public TreeTest {
 protected:
  // main calling f(k) count times, k a constant structure of fieldCount floats
  // whose cells all the calls share, as folding leaves them.
  TreeNode* manyStructureConstants(int fieldCount, int count) {
    auto* fields = new (newFromCurrentPool(sizeof(TypeList))) TypeList();
    auto* cells = static_cast<ConstantUnion*>(newFromCurrentPool(sizeof(ConstantUnion) * fieldCount));
    for (int i = 0; i < fieldCount; ++i) {
      Type* field = new Type(EBasicFloat);
      field->setFieldName("f" + std::to_string(i));
      fields->push_back(TypeLine{field, 0});
      cells[i].setFloat(0.5f);
    }
    Type structure(fields, "S");
    auto* body = new AggregateNode(EOpSequence);
    for (int i = 0; i < count; ++i) {
      body->getChildren().push_back(aggregate(EOpFunctionCall, {new ConstantNode(cells, structure)}, scalar(EBasicFloat), "f(struct-S"));
    }
    return statements({mainFunction(body)});
  }
};

TEST_F(OutputLimitTest, WriterStopsOncePastItsLimit) {
  InfoText text;
  TranslationSurvey survey;
  GlslWriter writer(text, 100, survey, TranslationTarget{});
  EXPECT_FALSE(writer.write(manyStructureConstants(10, 50)));
  // Stopped within one constant of the limit.
  EXPECT_GT(text.size(), 100u);
  EXPECT_LT(text.size(), 200u);

  InfoText enough;
  GlslWriter roomy(enough, 1u << 20, survey, TranslationTarget{});
  EXPECT_TRUE(roomy.write(manyStructureConstants(10, 50)));
  EXPECT_EQ(enough.str().substr(0, 30), "void main(){\nf(S(0.5, 0.5, 0.5");
}

TEST_F(OutputLimitTest, OversizedTranslationFailsWithAnError) {
  InfoSink sink;
  EXPECT_FALSE(translateToGlsl(manyStructureConstants(20, 100), sink, TranslationTarget{}, 1000));
  EXPECT_EQ(sink.obj.str(), "");
  EXPECT_EQ(sink.info.str(), "ERROR: object code too large (limit is 1000 bytes)\n");
}

TEST_F(OutputLimitTest, TheLimitLeavesRoomForLargeShaders) {
  InfoSink sink;
  EXPECT_TRUE(translateToGlsl(manyStructureConstants(100, 1000), sink, TranslationTarget{}));
  EXPECT_EQ(sink.info.str(), "");
  EXPECT_EQ(kMaxObjectCodeBytes, 8u << 20);
}

}  // namespace
}  // namespace esslc
