/*
 * Ties each outfit category's storage key to member pointers on the selector and the character, so
 * that callers can loop over the categories instead of naming every field.
 */
#include "customization/customize_categories.h"

namespace game {

const std::array<CustomizeCategory, 10>& CustomizeCategories() {
  using S = CustomizeScript;
  using I = CustomizeID;
  // Saved choices are found under these key strings, so changing a spelling, odd or not, loses
  // what players have stored.
  static const std::array<CustomizeCategory, 10> categories{{
      {"HairID", &I::Hair, &S::IDHair, &S::Hairs, &S::HairUI},
      {"HatID", &I::Hat, &S::IDHat, &S::Hats, &S::HatUI},
      {"Acessories1ID", &I::Acessories1, &S::IDAcessories, &S::Acessories1, &S::Acessories1UI},
      {"Acessories2ID", &I::Acessories2, &S::IDAcessories2, &S::Acessories2, &S::Acessories2UI},
      {"Acessories3ID", &I::Acessories3, &S::IDAcessories3, &S::Acessories3, &S::Acessories3UI},
      {"GlovesID", &I::Gloves, &S::IDGloves, &S::Gloves, &S::GlovesUI},
      {"ShirtsID", &I::Shirts, &S::IDShirts, &S::Shirts, &S::ShirtsUI},
      {"BottomsID", &I::Bottoms, &S::IDBottoms, &S::Bottoms, &S::BottomsUI},
      {"ShoesID", &I::Shoes, &S::IDShoes, &S::Shoes, &S::ShoesUI},
      {"SkinID", &I::SkinColor, &S::IDSkin, nullptr, &S::SkinUI},
  }};
  return categories;
}

size_t ChoiceCount(const CustomizeScript& script, const CustomizeCategory& category) {
  // A null parts pointer marks the skin row and must be tested before it is applied.
  return category.parts ? (script.*category.parts).size() : script.SkinMaterials.size();
}

}  // namespace game
