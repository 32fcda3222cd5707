#pragma once
// A flat picture made of rounded rectangles (a hand, a gear), read from a JSON file in the assets folder.
// A UI image that names one draws its shapes, tinted by its colour, instead of a plain rectangle.
#include <string>
#include <vector>

#include "runtime/core/math.h"

namespace rt {

struct PictureShape {
  Vec2 min{0, 0};   // in the picture's unit square, y up
  Vec2 size{1, 1};
  float corner = 0;  // corner radius as a share of the shape's shorter side (0.5: a circle or a capsule)
  Color color{1, 1, 1, 1};
};

struct Picture {
  std::vector<PictureShape> shapes;  // drawn in order, later over earlier
};

// Parses a picture file's JSON: {"shapes": [{"rect": [x, y, w, h], "corner": r, "color": [r, g, b, a]}, ...]}.
// False with the file, the JSON pointer of the fault and what was expected.
bool ParsePicture(const std::string& text, const std::string& file, Picture& out, std::string& error);

// The picture at `path` (relative to the assets folder), read once; null, with one warning, when it cannot be read.
const Picture* FindPicture(const std::string& path);

}  // namespace rt
