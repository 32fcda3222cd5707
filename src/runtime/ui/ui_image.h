#pragma once
// A coloured rectangle; the fill amount draws only that share of it, from the left. With a picture (a file of
// the assets folder, see ui_picture.h) it draws the picture's shapes in its rectangle, tinted by its colour.
#include <string>

#include "runtime/core/math.h"
#include "runtime/ui/ui_behaviour.h"

namespace rt {

class UIImage : public UIBehaviour {
 public:
  Color color{1, 1, 1, 1};
  std::string picture;  // e.g. "pictures/gear.json"; empty: a plain rectangle
  bool raycastTarget = false;  // takes the pointer, so presses on it reach neither buttons below nor the game

  float fillAmount() const { return fillAmount_; }
  // Kept within 0..1; a value without a finite result reads as 0.
  void SetFillAmount(float amount);

 private:
  float fillAmount_ = 1;
};

}  // namespace rt
