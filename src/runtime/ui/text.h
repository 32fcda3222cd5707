/*
 * Holds a label's data and the text names of its alignments; it has no drawing code of its own.
 */
#pragma once
// A text label drawn in its rectangle.
#include <string>
#include <vector>

#include "runtime/assets/field_codec.h"
#include "runtime/core/math.h"
#include "runtime/ui/ui_behaviour.h"

namespace rt {

// The order matters: drawing takes value % 3 as column and value / 3 as row, so BottomLeft (6) is
// column 0, row 2.
enum class TextAlignment { TopLeft, Top, TopRight, Left, Center, Right, BottomLeft, Bottom, BottomRight };

class Text : public UIBehaviour {
 public:
  std::string text;
  float fontSize = 36;  // layout units
  Color color{1, 1, 1, 1};
  TextAlignment alignment = TextAlignment::Center;
};

}  // namespace rt

// Names stand in the enumerators' order.
template <>
struct rt::EnumNames<rt::TextAlignment> {
  static inline const std::vector<std::string> names{"TopLeft", "Top",        "TopRight", "Left",       "Center",
                                                     "Right",   "BottomLeft", "Bottom",   "BottomRight"};
};
