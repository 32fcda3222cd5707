/*
 * Stores pixels as four bytes each in RGBA order, row after row without padding. Reads outside the
 * image return a default colour and writes there are dropped, so drawing code may overrun the
 * edges. PNG reading and writing go through stb, and failures are thrown with the path in the
 * message.
 */
#include "runtime/render/image.h"

#include <stb_image.h>
#include <stb_image_write.h>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace rt {

Image::Image(int width, int height, Rgba8 fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)) {
  pixels_.resize(static_cast<std::size_t>(width_) * height_ * 4);
  for (std::size_t i = 0; i < pixels_.size(); i += 4) {
    pixels_[i] = fill.r;
    pixels_[i + 1] = fill.g;
    pixels_[i + 2] = fill.b;
    pixels_[i + 3] = fill.a;
  }
}

Rgba8 Image::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return {};
  // In an image 10 wide, pixel (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Image::Set(int x, int y, Rgba8 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
  p[0] = c.r;
  p[1] = c.g;
  p[2] = c.b;
  p[3] = c.a;
}

void Image::FlipRows() {
  const std::size_t row = static_cast<std::size_t>(width_) * 4;
  std::vector<std::uint8_t> tmp(row);
  // Stops at half the height, or every pair would be swapped back; with 5 rows, row 2 stays put.
  for (int y = 0; y < height_ / 2; ++y) {
    std::uint8_t* a = &pixels_[y * row];
    std::uint8_t* b = &pixels_[(height_ - 1 - y) * row];
    std::memcpy(tmp.data(), a, row);
    std::memcpy(a, b, row);
    std::memcpy(b, tmp.data(), row);
  }
}

void Image::WritePng(const std::string& path) const {
  if (empty()) throw std::runtime_error("cannot write " + path + ": the image is empty");
  if (!stbi_write_png(path.c_str(), width_, height_, 4, pixels_.data(), width_ * 4)) {
    throw std::runtime_error("cannot write PNG file " + path +
                             " (is the folder there and writable?)");
  }
}

Image Image::ReadPng(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb deliver four channels whatever the file holds, which the copy's length
  // below relies on.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  if (!data) {
    throw std::runtime_error("cannot read image " + path + ": " + stbi_failure_reason());
  }
  Image image(w, h);
  std::memcpy(image.pixels_.data(), data, image.pixels_.size());
  stbi_image_free(data);
  return image;
}

Rgba8 ToRgba8(const glm::vec4& c) {
  auto byte = [](float v) {
    // Adding 0.5 turns truncation into rounding: 0.5 gives 128.
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
  };
  return {byte(c.x), byte(c.y), byte(c.z), byte(c.w)};
}

glm::vec4 ToColour(Rgba8 p) { return glm::vec4(p.r, p.g, p.b, p.a) / 255.0f; }

}  // namespace rt
