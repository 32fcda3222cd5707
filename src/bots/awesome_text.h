#pragma once
// One praise text: shows a random word and removes itself after 2 s.
#include <string>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/scene/component.h"
#include "runtime/ui/text.h"

namespace game {

class AwesomeText : public rt::Component {
 public:
  std::vector<std::string> awesomeTexts;
  rt::Ref<rt::Text> currentText;

  void Start() override;
};

}  // namespace game
