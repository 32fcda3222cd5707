/*
 * Puts one randomly picked word on its label, then has its object destroyed after 2 seconds, even
 * when there is no word or label to use.
 */
#include "bots/awesome_text.h"

#include "runtime/assets/registry.h"
#include "runtime/core/random.h"

namespace game {

RT_REGISTER_COMPONENT(AwesomeText) {
  type.Field("awesomeTexts", &AwesomeText::awesomeTexts).Field("currentText", &AwesomeText::currentText);
}

void AwesomeText::Start() {
  if (!awesomeTexts.empty()) {
    const std::string& word = awesomeTexts[static_cast<size_t>(rt::Random::Range(0, static_cast<int>(awesomeTexts.size())))];
    if (auto* label = currentText.get()) label->text = word;
  }
  rt::Destroy(&object(), 2);
}

}  // namespace game
