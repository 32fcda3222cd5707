/*
 * Checks a font's measuring, layout, glyph bitmaps, load errors and UTF-8 decoding. Most
 * expectations relate one result to another, such as double the size giving double the width, so
 * they don't depend on exact glyph advances.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "runtime/render/font.h"

namespace rt {
namespace {

TEST(FontTest, MeasuresTextBySizeStyleAndLines) {
  const Font& regular = Font::Get(FontStyle::Regular);
  const Font& bold = Font::Get(FontStyle::Bold);
  const TextMetrics one = regular.Measure("Coins 120", 20);
  EXPECT_GT(one.width, 60.0f);
  EXPECT_LT(one.width, 120.0f);
  // Width should grow linearly with pixel size. The tolerance of one pixel leaves room for
  // rounding of the advances.
  EXPECT_NEAR(regular.Measure("Coins 120", 40).width, 2 * one.width, 1.0f);
  EXPECT_GT(bold.Measure("Coins 120", 20).width, one.width);
  EXPECT_EQ(regular.Measure("", 20).width, 0.0f);

  const TextMetrics two = regular.Measure("Coins 120\nok", 20);
  EXPECT_EQ(two.lines, 2);
  EXPECT_FLOAT_EQ(two.width, one.width) << "the widest line";
  EXPECT_NEAR(two.height, one.height + one.lineHeight, 0.01f);
  EXPECT_NEAR(one.ascent + one.descent, one.height, 0.01f);
}

TEST(FontTest, LayoutStepsDownOneLineHeightPerLine) {
  const Font& f = Font::Get(FontStyle::Regular);
  auto glyphs = f.Layout("ab\ncd", 20, {10, 100}, TextAlign::Left);
  // Five characters give four glyphs, because the newline moves the pen and produces no glyph of
  // its own.
  ASSERT_EQ(glyphs.size(), 4u);
  EXPECT_EQ(glyphs[0].pen, glm::vec2(10, 100));
  EXPECT_GT(glyphs[1].pen.x, 10.0f);
  EXPECT_FLOAT_EQ(glyphs[2].pen.x, 10.0f);
  // The y axis points up here, so the second line's pen lies below 100, not above it.
  EXPECT_NEAR(glyphs[2].pen.y, 100 - f.Measure("a", 20).lineHeight, 0.01f);
}

TEST(FontTest, RasterisesCoverageForVisibleGlyphs) {
  GlyphBitmap g = Font::Get(FontStyle::Regular).Rasterize(U'W', 24);
  EXPECT_GT(g.width, 10);
  EXPECT_GT(g.height, 10);
  EXPECT_LT(g.offset.y, 0) << "above the baseline";
  int inked = 0;
  // The comparison yields 0 or 1, so the sum counts the pixels that are more than half covered.
  for (auto c : g.coverage) inked += c > 128;
  EXPECT_GT(inked, 20);
  EXPECT_EQ(Font::Get(FontStyle::Regular).Rasterize(U' ', 24).coverage.size(), 0u);
}

TEST(FontTest, BadFontFilesFailWithTheirName) {
  EXPECT_THROW(
      {
        try {
          Font f("missing/NoSuchFont.ttf");
        } catch (const std::runtime_error& e) {
          EXPECT_NE(std::string(e.what()).find("missing/NoSuchFont.ttf"), std::string::npos);
          // Rethrowing lets the outer EXPECT_THROW see the exception. Without it the test would
          // fail even when the message is right.
          throw;
        }
      },
      std::runtime_error);
  auto path = std::filesystem::temp_directory_path() / "rt_font_test_not_a_font.ttf";
  // The temporary stream is closed at the end of this statement, so the text is on disk before the
  // font opens the file.
  std::ofstream(path) << "this is plain text";
  EXPECT_THROW(Font f(path.string()), std::runtime_error);
  std::filesystem::remove(path);
}

TEST(FontTest, DecodesUtf8AndReplacesBrokenBytes) {
  struct Case {
    std::string in;
    std::u32string out;
  };
  // The literal after \xFF is split because a hex escape would otherwise take in the following "b"
  // as another digit. The last case shows that a truncated sequence gives one U+FFFD for each of
  // its two bytes.
  const Case cases[] = {
      {"Go!", U"Go!"},
      {"\xC3\xA9t\xC3\xA9", U"\u00E9t\u00E9"},
      {"\xE2\x82\xAC", U"\u20AC"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"a\xFF" "b", U"a\uFFFDb"},
      {"\xE2\x82", U"\uFFFD\uFFFD"},  // cut short at the end
  };
  for (const Case& c : cases) EXPECT_EQ(DecodeUtf8(c.in), c.out) << c.in;
}

}  // namespace
}  // namespace rt
