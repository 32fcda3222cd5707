/*
 * Checks the renderer that draws no pixels but keeps each frame's calls in a draw list, which is
 * how other tests can inspect what would be drawn. BeginFrame empties the list, and it stays
 * readable after EndFrame.
 */
#include <gtest/gtest.h>

#include "runtime/render/renderer.h"

namespace rt {
namespace {

TEST(NullRendererTest, RecordsTheFrameAndRendersNothing) {
  NullRenderer r;
  FrameDesc frame;
  frame.size = {640, 360};
  r.BeginFrame(frame);
  r.DrawMesh(Primitive::Sphere, glm::mat4(1.0f), {1, 0, 0, 1});
  r.DrawLine({{0, 0, 0}, {1, 1, 1}}, 0.1f, {1, 1, 1, 1});
  r.DrawLine({{0, 0, 0}}, 0.1f, {1, 1, 1, 1});  // one point is no line
  r.DrawText("Level 3", {320, 300}, 30, {1, 1, 1, 1}, TextAlign::Centre);
  r.DrawImageFill({{0, 0}, {100, 10}}, {1, 1, 1, 1}, 1.7f);
  r.EndFrame();

  EXPECT_FALSE(r.rendersPixels());
  EXPECT_TRUE(r.ReadPixels().empty());
  EXPECT_EQ(r.drawList().meshes.size(), 1u);
  EXPECT_EQ(r.drawList().lines.size(), 1u);
  // Text and image fills share one list in call order, so the text is entry 0 and the fill entry
  // 1.
  ASSERT_EQ(r.drawList().ui.size(), 2u);
  EXPECT_EQ(r.drawList().ui[0].text, "Level 3");
  EXPECT_EQ(r.drawList().ui[1].fillAmount, 1.0f) << "fill is kept within 0..1";
  // Layout still measures text the same way the GL renderer does.
  EXPECT_GT(r.MeasureText("Level 3", 30).width, 50.0f);

  r.BeginFrame(frame);
  EXPECT_TRUE(r.drawList().meshes.empty());
}

TEST(NullRendererTest, ARetainedListJoinsEachFrame) {
  DrawList hud;
  hud.Rect({{10, 10}, {50, 20}, 4}, {0, 0, 0, 0.5f});
  NullRenderer r;
  // The second round must again find two entries: three or more would mean the old frame was kept,
  // and one that Submit had emptied the retained list.
  for (int frame = 0; frame < 2; ++frame) {
    r.BeginFrame({});
    r.DrawText("score", {0, 0}, 12, {1, 1, 1, 1});
    r.Submit(hud);
    ASSERT_EQ(r.drawList().ui.size(), 2u);
    EXPECT_EQ(r.drawList().ui[1].rect.cornerRadius, 4.0f);
  }
}

}  // namespace
}  // namespace rt
