/*
 * Registers the mesh renderer's fields by name, pairing each name with a pointer to the member
 * that holds its value.
 */
#include "runtime/render/mesh_renderer.h"

#include "runtime/assets/registry.h"

namespace rt {

RT_REGISTER_COMPONENT(MeshRenderer) {
  type.Field("mesh", &MeshRenderer::mesh)
      .Field("color", &MeshRenderer::color)
      .Field("size", &MeshRenderer::size)
      .Field("offset", &MeshRenderer::offset)
      .Field("water", &MeshRenderer::water)
      .Field("castShadows", &MeshRenderer::castShadows)
      .Field("materialName", &MeshRenderer::materialName);
}

}  // namespace rt
