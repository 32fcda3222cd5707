#include "runtime/animation/animation_curve.h"

#include <gtest/gtest.h>

using namespace rt;

TEST(AnimationCurve, EvaluatesItsKeysAndBetweenThem) {
  AnimationCurve hop({{0, 0, 0, 0}, {0.5f, 2, 0, 0}, {1, 0, 0, 0}});
  AnimationCurve line = AnimationCurve::Linear(0, 1, 2, 5);
  struct Case {
    const AnimationCurve* curve;
    float t, expected;
  } cases[] = {
      {&hop, 0, 0},      {&hop, 0.5f, 2},  {&hop, 1, 0},
      {&hop, 0.25f, 1},  // flat tangents: halfway between two keys is halfway in value
      {&hop, -1, 0},     {&hop, 3, 0},     // ends hold outside the keys
      {&line, 0, 1},     {&line, 0.5f, 2}, {&line, 1.5f, 4}, {&line, 2, 5},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.curve->Evaluate(c.t), c.expected, 1e-5f) << "t = " << c.t;
  // An ease rises slowly at first: below the straight line early, above it late.
  AnimationCurve ease = AnimationCurve::EaseInOut(0, 0, 1, 1);
  EXPECT_LT(ease.Evaluate(0.2f), 0.2f);
  EXPECT_GT(ease.Evaluate(0.8f), 0.8f);
}

TEST(AnimationCurve, EmptyCurveIsZeroEverywhere) {
  AnimationCurve empty;
  for (float t : {-1.f, 0.f, 0.5f, 7.f}) EXPECT_EQ(empty.Evaluate(t), 0);
}

TEST(AnimationCurve, ReadsSceneDataAndWritesItBack) {
  FieldContext ctx;
  ctx.pointer = "/curve";
  AnimationCurve curve;
  // Keys out of order are sorted; keys without tangents get smooth ones.
  ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(Json::parse("[[1, 0], [0, 0, 0, 4], [0.5, 1]]"), curve, ctx))
      << ctx.error;
  ASSERT_EQ(curve.length(), 3);
  EXPECT_EQ(curve.keys()[0].outTangent, 4);
  EXPECT_NEAR(curve.keys()[1].inTangent, 0, 1e-6f);  // a peak between equal neighbours is flat
  EXPECT_NEAR(curve.Evaluate(0.5f), 1, 1e-6f);

  AnimationCurve back;
  ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(FieldCodec<AnimationCurve>::Write(curve), back, ctx));
  EXPECT_TRUE(back == curve);
}

TEST(AnimationCurve, BadSceneDataNamesTheKey) {
  for (const char* text : {R"([[0, 1], [0.5, "high"]])", "[[0, 1], [0.5]]", "{\"t\": 0}"}) {
    FieldContext ctx;
    ctx.pointer = "/curve";
    AnimationCurve curve = AnimationCurve::Linear(0, 0, 1, 1);
    EXPECT_FALSE(FieldCodec<AnimationCurve>::Read(Json::parse(text), curve, ctx)) << text;
    EXPECT_NE(ctx.error.find("/curve"), std::string::npos) << ctx.error;
    EXPECT_NE(ctx.error.find("expected a curve"), std::string::npos) << ctx.error;
    EXPECT_EQ(curve.length(), 2) << "a bad value leaves the field as it was";
  }
  FieldContext ctx;
  AnimationCurve curve;
  FieldCodec<AnimationCurve>::Read(Json::parse("[[0, 1], [0.5]]"), curve, ctx);
  EXPECT_NE(ctx.error.find("/1"), std::string::npos) << ctx.error;
}
