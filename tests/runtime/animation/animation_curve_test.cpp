#include "runtime/animation/animation_curve.h"

#include <gtest/gtest.h>

#include <cmath>

#include "runtime/core/same_bits.h"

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

TEST(AnimationCurve, ACurveRestingAtZeroGivesTheHermiteSumsOwnZeroUntilAKeyMovesIt) {
  // The camera's and the panels' resting curves: every key at 0 with flat tangents. Between any two keys the
  // Hermite sum of zeros comes to +0, bit for bit what the curve gives; a key added off zero bends it, and keys
  // at -0 keep their sign at the ends.
  auto hermite = [](const Keyframe& k0, const Keyframe& k1, float time) {
    const float dt = k1.time - k0.time, s = (time - k0.time) / dt, s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * k0.value + (s3 - 2 * s2 + s) * dt * k0.outTangent + (-2 * s3 + 3 * s2) * k1.value +
           (s3 - s2) * dt * k1.inTangent;
  };
  FieldContext context;
  AnimationCurve read;
  ASSERT_TRUE(FieldCodec<AnimationCurve>::Read(Json::parse("[[0, 0], [0.3, 0], [1, 0]]"), read, context));
  const AnimationCurve resting[] = {AnimationCurve::Constant(0, 1, 0), read,
                                    AnimationCurve({{-2, 0, -0.f, 0}, {0.1f, 0, 0, -0.f}, {5, 0, -0.f, -0.f}})};
  for (const AnimationCurve& curve : resting) {
    const auto& keys = curve.keys();
    for (size_t i = 0; i + 1 < keys.size(); ++i)
      for (int n = 1; n < 64; ++n) {
        const float t = keys[i].time + (keys[i + 1].time - keys[i].time) * static_cast<float>(n) / 64;
        EXPECT_TRUE(SameBits(curve.Evaluate(t), hermite(keys[i], keys[i + 1], t))) << t;
        EXPECT_TRUE(SameBits(curve.Evaluate(t), 0.f)) << t;
      }
  }
  AnimationCurve kicked = AnimationCurve::Constant(0, 1, 0);
  kicked.AddKey(0.5f, 1);
  EXPECT_GT(kicked.Evaluate(0.4f), 0.5f);
  const AnimationCurve negative = AnimationCurve::Constant(0, 1, -0.f);
  EXPECT_TRUE(std::signbit(negative.Evaluate(-1)) && std::signbit(negative.Evaluate(2)));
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
