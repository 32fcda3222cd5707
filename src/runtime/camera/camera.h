#pragma once
// The view the game is drawn from: a perspective camera on its object's pose, with world-to-screen conversion.
// Conventions shared with the renderer: the camera looks along its local +z with local +y up and +x to the right.
#include "runtime/core/math.h"
#include "runtime/scene/component.h"

namespace rt {

class Camera : public Component {
 public:
  float fieldOfView = 60.f;     // vertical, degrees
  float nearClipPlane = 0.3f;   // world units
  float farClipPlane = 1000.f;  // world units
  int pixelWidth = 1080;        // screen size in pixels; the window or the headless driver sets it
  int pixelHeight = 1920;

  // The first active, enabled camera tagged "MainCamera", else the first active, enabled camera; null when none.
  static Camera* main();

  void SetScreenSize(int width, int height);
  float aspect() const;

  // Pixels from the bottom-left corner (x right, y up) and, in z, the depth along the view direction in world
  // units: negative for a point behind the camera.
  Vec3 WorldToScreenPoint(const Vec3& world) const;
  // The same in 0..1 of the screen in x and y.
  Vec3 WorldToViewportPoint(const Vec3& world) const;
  // The point at `depth` in front of the camera that shows at screen pixel (x, y up).
  Vec3 ScreenToWorldPoint(const Vec3& screen) const;
};

}  // namespace rt
