#include "runtime/render/render_types.h"

#include <glm/gtc/matrix_transform.hpp>

namespace rt {

glm::mat4 RenderCamera::View() const {
  // The world is left-handed (x right, y up, z forward); GL's eye space looks down -z.
  glm::mat4 world = glm::translate(glm::mat4(1.0f), position) * glm::mat4_cast(rotation);
  return glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::inverse(world);
}

glm::mat4 RenderCamera::Projection(float aspect) const {
  return glm::perspective(glm::radians(fieldOfView), aspect > 0.0f ? aspect : 1.0f, nearPlane,
                          farPlane);
}

}  // namespace rt
