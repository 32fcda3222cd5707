/*
 * Turns UTF-8 text into measurements, pen positions and coverage bitmaps through stb_truetype.
 * Text is decoded to code points and split at newlines, then each line is walked with the font's
 * advances and kerning, scaled from font units to pixels. Measure and Layout share that path,
 * while Rasterize handles one code point by itself. A font loads its whole file on construction
 * and only reads it afterwards; Get keeps one shared instance for each of the two styles.
 */
#include "runtime/render/font.h"

#include <stb_truetype.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <stdexcept>

namespace rt {

// The stb state points into data_ rather than copying it, so those bytes must stay unchanged for
// as long as the font lives. The three metrics are in unscaled font units.
struct Font::Info {
  stbtt_fontinfo font;
  int ascent = 0, descent = 0, lineGap = 0;
};

namespace {

// Starts with one line, so empty text still counts as a line, and a trailing newline adds an empty
// one: "a\n" gives "a" and "".
std::vector<std::u32string> SplitLines(const std::u32string& text) {
  std::vector<std::u32string> lines(1);
  for (char32_t c : text) {
    if (c == U'\n') lines.emplace_back();
    else lines.back().push_back(c);
  }
  return lines;
}

}  // namespace

std::u32string DecodeUtf8(std::string_view s) {
  std::u32string out;
  std::size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits tell how many continuation bytes follow; -1 marks a byte that
    // cannot start a sequence.
    const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    // The mask keeps the lead byte's payload bits. For E2 82 AC, extra is 2 and the mask 0x0F,
    // leaving 2; the loop then shifts in 0x02 and 0x2C to reach U+20AC.
    char32_t cp = extra <= 0 ? c : (c & (0x3F >> extra));
    // A sequence cut off by the end of the string fails here, before the loop could read past it.
    bool ok = extra >= 0 && i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      ok = (cc >> 6) == 2;
      cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips just the bad byte, so decoding picks up again at the very next one and a valid
      // character there is kept.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

Font::Font(const std::string& path) : path_(path), info_(std::make_unique<Info>()) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("font file " + path + " cannot be opened");
  data_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // An empty file has no bytes for stb to inspect, so it takes the same error path as an
  // unrecognised one.
  int offset = data_.empty() ? -1 : stbtt_GetFontOffsetForIndex(data_.data(), 0);
  if (offset < 0 || !stbtt_InitFont(&info_->font, data_.data(), offset)) {
    throw std::runtime_error("font file " + path + " is not a TrueType font");
  }
  stbtt_GetFontVMetrics(&info_->font, &info_->ascent, &info_->descent, &info_->lineGap);
}

// Defined here because unique_ptr needs the complete Info type to destroy it.
Font::~Font() = default;

std::string Font::FindFile(FontStyle style) {
  const char* name = style == FontStyle::Bold ? "DejaVuSans-Bold.ttf" : "DejaVuSans.ttf";
  std::vector<std::filesystem::path> dirs;
  // Goes first, so the environment variable overrides the system folders.
  if (const char* env = std::getenv("SLINGSHOT_FONT_DIR")) dirs.emplace_back(env);
  for (const char* d : {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/dejavu",
                        "/usr/share/fonts/TTF", "/usr/local/share/fonts",
                        "/usr/share/fonts/truetype"})
    dirs.emplace_back(d);
  std::string searched;
  for (const auto& dir : dirs) {
    // With an error code, a missing or unreadable folder counts as not found instead of throwing
    // and ending the search.
    std::error_code ec;
    if (std::filesystem::is_regular_file(dir / name, ec)) return (dir / name).string();
    searched += (searched.empty() ? "" : ", ") + dir.string();
  }
  throw std::runtime_error(std::string("font ") + name + " not found in " + searched +
                           " (install fonts-dejavu-core or set SLINGSHOT_FONT_DIR)");
}

const Font& Font::Get(FontStyle style) {
  static std::mutex mutex;
  static std::unique_ptr<Font> fonts[2];
  // Held while loading too, so two threads cannot both fill a slot. If loading throws, the slot
  // stays empty and the next call tries again.
  std::lock_guard lock(mutex);
  auto& slot = fonts[style == FontStyle::Bold ? 1 : 0];
  if (!slot) slot = std::make_unique<Font>(FindFile(style));
  return *slot;
}

float Font::Scale(float pixelSize) const {
  return stbtt_ScaleForMappingEmToPixels(&info_->font, pixelSize);
}

float Font::LineWidth(const std::u32string& line, float scale) const {
  float x = 0.0f;
  for (std::size_t i = 0; i < line.size(); ++i) {
    int advance = 0, bearing = 0;
    stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(line[i]), &advance, &bearing);
    x += advance * scale;
    // Kerning applies between neighbours, so the last glyph adds none. Layout advances its pen by
    // the same sums, which keeps alignment consistent with this width.
    if (i + 1 < line.size())
      x += scale * stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(line[i]),
                                                 static_cast<int>(line[i + 1]));
  }
  return x;
}

TextMetrics Font::Measure(std::string_view utf8, float pixelSize) const {
  TextMetrics m;
  const float scale = Scale(pixelSize);
  auto lines = SplitLines(DecodeUtf8(utf8));
  for (const auto& line : lines) m.width = std::max(m.width, LineWidth(line, scale));
  m.ascent = info_->ascent * scale;
  // The font gives descent as negative below the baseline; TextMetrics wants it positive.
  m.descent = -info_->descent * scale;
  m.lineHeight = (info_->ascent - info_->descent + info_->lineGap) * scale;
  m.lines = static_cast<int>(lines.size());
  // Only the steps between baselines use lineHeight: ascent 15, descent 4 and lineHeight 20 over
  // three lines give 15 + 4 + 2 * 20 = 59.
  m.height = m.ascent + m.descent + (m.lines - 1) * m.lineHeight;
  return m;
}

std::vector<PlacedGlyph> Font::Layout(std::string_view utf8, float pixelSize, glm::vec2 anchor,
                                      TextAlign align) const {
  std::vector<PlacedGlyph> out;
  const float scale = Scale(pixelSize);
  const float lineHeight = (info_->ascent - info_->descent + info_->lineGap) * scale;
  auto lines = SplitLines(DecodeUtf8(utf8));
  for (std::size_t l = 0; l < lines.size(); ++l) {
    const auto& line = lines[l];
    const float width = LineWidth(line, scale);
    float x = anchor.x - (align == TextAlign::Centre ? width * 0.5f
                          : align == TextAlign::Right ? width
                                                      : 0.0f);
    const float y = anchor.y - lineHeight * static_cast<float>(l);
    for (std::size_t i = 0; i < line.size(); ++i) {
      int advance = 0, bearing = 0;
      stbtt_GetCodepointHMetrics(&info_->font, static_cast<int>(line[i]), &advance, &bearing);
      // A space places no glyph but still moves the pen below.
      if (line[i] != U' ') out.push_back({line[i], {x, y}});
      x += advance * scale;
      if (i + 1 < line.size())
        x += scale * stbtt_GetCodepointKernAdvance(&info_->font, static_cast<int>(line[i]),
                                                   static_cast<int>(line[i + 1]));
    }
  }
  return out;
}

GlyphBitmap Font::Rasterize(char32_t codepoint, float pixelSize) const {
  GlyphBitmap g;
  const float scale = Scale(pixelSize);
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  // The box is relative to the pen with y downward, so y0 is negative for a glyph rising above the
  // baseline.
  stbtt_GetCodepointBitmapBox(&info_->font, static_cast<int>(codepoint), scale, scale, &x0, &y0,
                              &x1, &y1);
  g.width = std::max(0, x1 - x0);
  g.height = std::max(0, y1 - y0);
  g.offset = {x0, y0};
  // A glyph without ink has an empty box, leaving coverage empty and the drawing call skipped.
  g.coverage.resize(static_cast<std::size_t>(g.width) * g.height);
  if (g.width > 0 && g.height > 0)
    stbtt_MakeCodepointBitmap(&info_->font, g.coverage.data(), g.width, g.height, g.width, scale,
                              scale, static_cast<int>(codepoint));
  return g;
}

}  // namespace rt
