#pragma once
// Plain descriptions of a frame: the camera, the light, the sky and the fog.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rt {

// Unit primitives, centred at the origin: Box 1x1x1; Sphere diameter 1; Capsule and Cylinder
// radius 0.5 and height 2 along y; Plane 10x10 on xz facing +y.
enum class Primitive { Box, Sphere, Capsule, Cylinder, Plane };

struct RenderCamera {
  glm::vec3 position{0.0f, 1.0f, -10.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};  // looks along its local +z, up is local +y
  float fieldOfView = 60.0f;                    // vertical, degrees
  float nearPlane = 0.3f;                       // metres
  float farPlane = 1000.0f;

  glm::mat4 View() const;
  glm::mat4 Projection(float aspect) const;
};

struct Environment {
  glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.35f, -0.8f, 0.45f));  // the way light travels
  glm::vec3 lightColour{1.0f, 0.96f, 0.88f};
  float lightIntensity = 1.05f;
  glm::vec3 ambientSky{0.52f, 0.60f, 0.72f};     // ambient from above
  glm::vec3 ambientGround{0.36f, 0.33f, 0.30f};  // bounce from below
  glm::vec3 skyHorizon{0.80f, 0.89f, 0.96f};
  glm::vec3 skyZenith{0.30f, 0.56f, 0.90f};
  float fogStart = 60.0f;  // metres from the camera; fog takes the sky's colour
  float fogEnd = 320.0f;
  float fogMax = 0.85f;      // fog never hides more than this
  bool shadows = true;
  float shadowDistance = 70.0f;  // metres in front of the camera that receive shadows
};

enum class TextAlign { Left, Centre, Right };
enum class FontStyle { Regular, Bold };

struct FrameDesc {
  glm::ivec2 size{1280, 720};  // pixels of the rendered picture; the UI's coordinate space
  RenderCamera camera;
  Environment environment;
  float time = 0.0f;  // seconds; moves the water
};

}  // namespace rt
