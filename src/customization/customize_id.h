#pragma once
// One outfit selector: its number steps up and down with the next and previous controls and is
// stored under its category's key.
#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace game {

class CustomizeScript;

class CustomizeID : public rt::Component {
 public:
  int ID = 0;
  // Which category this selector steps; a scene sets exactly one.
  bool Hair = false;
  bool Hat = false;
  bool Acessories1 = false;
  bool Acessories2 = false;
  bool Acessories3 = false;
  bool Gloves = false;
  bool Shirts = false;
  bool Bottoms = false;
  bool Shoes = false;
  bool SkinColor = false;
  rt::Ref<CustomizeScript> myreference;

  void Start() override;
  void Update() override;

  // Up to one past the last choice, which shows nothing of the category.
  void _Next();
  // Down to 0.
  void _Previous();
};

}  // namespace game
