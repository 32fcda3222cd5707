/*
 * Registers the label's fields under the names by which data can set them.
 */
#include "runtime/ui/text.h"

#include "runtime/assets/registry.h"

namespace rt {

RT_REGISTER_COMPONENT(Text) {
  type.Field("text", &Text::text)
      .Field("fontSize", &Text::fontSize)
      .Field("color", &Text::color)
      .Field("alignment", &Text::alignment);
}

}  // namespace rt
