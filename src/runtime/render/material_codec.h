/*
 * Converts a material to and from JSON, handing the name and colour to the string and Vec4 codecs
 * and reporting errors through the shared context.
 */
#pragma once
// A material in scene files: {"name": "Skin2", "color": [r, g, b] or [r, g, b, a]}; both members optional.
#include <string>

#include "runtime/assets/field_codec.h"
#include "runtime/render/mesh_renderer.h"

template <>
struct rt::FieldCodec<rt::Material> {
  static bool Read(const Json& j, Material& v, FieldContext& c) {
    if (!j.is_object()) return c.Fail("a material {\"name\": ..., \"color\": [r, g, b, a]}");
    // Members collect here first, so a bad colour after a good name leaves v as it was.
    Material out;
    const std::string base = c.pointer;
    for (const auto& [key, value] : j.items()) {
      // A failed member read returns with the pointer still at that member, such as base +
      // "/color".
      c.pointer = base + "/" + key;
      if (key == "name") {
        if (!FieldCodec<std::string>::Read(value, out.name, c)) return false;
      } else if (key == "color") {
        if (!FieldCodec<Vec4>::Read(value, out.color, c)) return false;
      } else {
        c.pointer = base;
        return c.Fail("a material with only \"name\" and \"color\", not '" + key + "'");
      }
    }
    c.pointer = base;
    v = std::move(out);
    return true;
  }
  static Json Write(const Material& v) { return Json{{"name", v.name}, {"color", FieldCodec<Vec4>::Write(v.color)}}; }
  static void Remap(Material&, const RemapContext&) {}
};
