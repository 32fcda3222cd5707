/*
 * Checks that an image survives a PNG round trip, that its rows can be flipped, and that failed
 * file access reports the path.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "runtime/render/image.h"

namespace rt {
namespace {

TEST(ImageTest, PngKeepsEveryPixel) {
  Image image(3, 2, {10, 20, 30, 255});
  // The odd pixel sits in the last column and row and has four distinct channel values, so swapped
  // axes, swapped channels or lost alpha would show in the comparison.
  image.Set(2, 1, {200, 0, 100, 128});
  auto path = std::filesystem::temp_directory_path() / "rt_image_test.png";
  image.WritePng(path.string());
  Image back = Image::ReadPng(path.string());
  EXPECT_EQ(back.width(), 3);
  EXPECT_EQ(back.height(), 2);
  EXPECT_EQ(back.pixels(), image.pixels());
  std::filesystem::remove(path);
}

TEST(ImageTest, FlipRowsPutsTheBottomRowOnTop) {
  Image image(1, 3);
  image.Set(0, 0, {1, 0, 0, 0});
  image.Set(0, 2, {3, 0, 0, 0});
  image.FlipRows();
  EXPECT_EQ(image.At(0, 0).r, 3);
  EXPECT_EQ(image.At(0, 2).r, 1);
  EXPECT_EQ(image.At(5, 5), Rgba8{}) << "outside reads as nothing";
}

TEST(ImageTest, FileErrorsNameTheFile) {
  Image image(2, 2);
  try {
    image.WritePng("no_such_folder/shot.png");
    // Reached only if no exception was thrown; without it a silent success would pass.
    FAIL() << "writing into a missing folder must fail";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find("no_such_folder/shot.png"), std::string::npos);
  }
  EXPECT_THROW(Image::ReadPng("no_such_folder/shot.png"), std::runtime_error);
  // A default-constructed image has no pixels, and writing it is an error too.
  EXPECT_THROW(Image().WritePng("empty.png"), std::runtime_error);
}

}  // namespace
}  // namespace rt
