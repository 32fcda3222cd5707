// Interface pictures: the shipped ones read, bad files are refused with the place and what was expected.
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/assets/scene_file.h"
#include "runtime/core/log.h"
#include "runtime/ui/ui_draw.h"
#include "runtime/ui/ui_picture.h"

namespace rt {
namespace {

TEST(UiPicture, TheShippedPicturesReadAndFillTheImagesRectangle) {
  const std::filesystem::path previous = AssetFolder::Path();
  // The asset folder is a setting shared by the whole process, so the previous path is put back
  // once the shipped files are read.
  AssetFolder::Set(std::filesystem::path(SLINGSHOT_SOURCE_DIR) / "assets");
  for (const char* name : {"pictures/gear.json", "pictures/hand.json"}) {
    const Picture* picture = FindPicture(name);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_GE(picture->shapes.size(), 5u) << name;
  }
  AssetFolder::Set(previous);
  PictureShape half{{0.5f, 0}, {0.5f, 0.25f}, 0.5f, {1, 1, 1, 1}};
  // The target is 200 wide and 400 high. Position x is 100 + 0.5 * 200 = 200 and y stays 200; the
  // size is 0.5 * 200 by 0.25 * 400, so 100 by 100, and a corner of 0.5 gives a radius of 50.
  const UiRect r = PictureShapeRect(half, ScreenRect{{100, 200}, {300, 600}});
  EXPECT_EQ(r.position, Vec2(200, 200));
  EXPECT_EQ(r.size, Vec2(100, 100));
  EXPECT_FLOAT_EQ(r.cornerRadius, 50);
}

TEST(UiPicture, ABadFileIsRefusedWithThePlaceOfTheFault) {
  struct Case {
    const char* text;
    // Part of the expected message, mostly a path into the JSON: "/shapes/0/rect" is the rect of
    // the first shape.
    const char* where;
  };
  const Case cases[] = {
      {"not json", "expected JSON text"},
      {R"({"shapes": 3})", "/shapes: expected an array"},
      {R"({"shapes": [{"rect": [0, 0, 1], "color": [1, 1, 1, 1]}]})", "/shapes/0/rect: expected"},
      {R"({"shapes": [{"rect": [0, 0, -1, 1], "color": [1, 1, 1, 1]}]})", "/shapes/0/rect: expected"},
      {R"({"shapes": [{"rect": [0, 0, 1, 1], "corner": "round", "color": [1, 1, 1, 1]}]})", "/shapes/0/corner"},
      {R"({"shapes": [{"rect": [0, 0, 1, 1]}]})", "/shapes/0/color: expected [r, g, b, a]"},
  };
  for (const Case& c : cases) {
    Picture picture;
    // Fresh for each case, so a message left by an earlier one cannot satisfy the checks.
    std::string error;
    EXPECT_FALSE(ParsePicture(c.text, "pictures/bad.json", picture, error)) << c.text;
    EXPECT_NE(error.find("pictures/bad.json"), std::string::npos) << error;
    EXPECT_NE(error.find(c.where), std::string::npos) << error;
  }
}

TEST(UiPicture, AMissingPictureIsSaidOnceAndDrawsPlainly) {
  MemoryLog log;
  EXPECT_EQ(FindPicture("pictures/no-such-picture.json"), nullptr);
  // The second lookup must fail as the first did but add no log line, or a picture looked up again
  // and again would flood the log.
  EXPECT_EQ(FindPicture("pictures/no-such-picture.json"), nullptr);
  EXPECT_EQ(log.Count("no-such-picture.json"), 1);
}

}  // namespace
}  // namespace rt
