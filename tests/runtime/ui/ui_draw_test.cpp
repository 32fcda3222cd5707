/*
 * Builds a canvas with one bar holding both an image and a label, lays it out, and checks the draw
 * list made for the renderer. The screen is half the reference size, so sizes in layout units must
 * arrive halved.
 */
#include "runtime/ui/ui_draw.h"

#include <gtest/gtest.h>

#include "runtime/ui/canvas.h"
#include "runtime/ui/text.h"
#include "runtime/ui/ui_image.h"
#include "runtime/ui/ui_rect.h"
#include "runtime/ui/ui_system.h"
#include "support/test_world.h"

namespace rt {
namespace {

TEST(UIDrawTest, TheRendererGetsTheFillAndTheLabelWhereTheLayoutPutThem) {
  testing_support::TestWorld world;
  UI::SetScreenSize({540, 960});  // half scale
  SceneObject* canvas = world.Object("Canvas");
  canvas->AddComponent<Canvas>();
  SceneObject* bar = world.Object("Bar", canvas);
  auto* r = bar->AddComponent<UIRect>();
  r->SetAnchor({0, 0});
  r->SetPivot({0, 0});
  r->SetSize({400, 40});
  auto* fill = bar->AddComponent<UIImage>();
  fill->color = {0, 1, 0, 1};
  fill->SetFillAmount(0.75f);
  auto* label = bar->AddComponent<Text>();
  label->text = "Level 12";
  label->fontSize = 40;
  label->alignment = TextAlignment::Left;
  // The layout has to run first, because the draws take their rectangles from it.
  UI::Layout();

  DrawList list;
  AppendUIDraws(list);
  // One object gives two draws, the image first and then the text.
  ASSERT_EQ(list.ui.size(), 2u);
  EXPECT_EQ(list.ui[0].kind, UiDraw::Kind::Rect);
  // 400 by 40 units at half scale; the font size goes from 40 to 20 in the same way.
  EXPECT_EQ(list.ui[0].rect.size, glm::vec2(200, 20));
  EXPECT_FLOAT_EQ(list.ui[0].fillAmount, 0.75f);
  EXPECT_EQ(list.ui[0].colour, glm::vec4(0, 1, 0, 1));
  EXPECT_EQ(list.ui[1].text, "Level 12");
  EXPECT_FLOAT_EQ(list.ui[1].pixelSize, 20);
  EXPECT_EQ(list.ui[1].align, TextAlign::Left);
  EXPECT_FLOAT_EQ(list.ui[1].rect.position.x, 0);
}

}  // namespace
}  // namespace rt
