#pragma once
// An RGBA8 picture held on the CPU: screenshots, charts and anything written to PNG.
#include <cstdint>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace rt {

struct Rgba8 {
  std::uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
};

class Image {
 public:
  Image() = default;
  Image(int width, int height, Rgba8 fill = {});

  int width() const { return width_; }
  int height() const { return height_; }
  bool empty() const { return width_ == 0 || height_ == 0; }

  // Rows are stored top row first, as in a PNG file; y counts from the top.
  Rgba8 At(int x, int y) const;
  void Set(int x, int y, Rgba8 colour);
  std::vector<std::uint8_t>& pixels() { return pixels_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // Reverses the row order (GL reads the bottom row first).
  void FlipRows();

  // Throws std::runtime_error naming the file when it cannot be written or read.
  void WritePng(const std::string& path) const;
  static Image ReadPng(const std::string& path);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<std::uint8_t> pixels_;
};

// Colour conversions between the float colours of the draw calls and stored bytes.
Rgba8 ToRgba8(const glm::vec4& colour);
glm::vec4 ToColour(Rgba8 pixel);

}  // namespace rt
