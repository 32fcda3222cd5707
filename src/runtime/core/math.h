#pragma once
// Vector and rotation helpers over GLM. Positions in world units, y up, +z forward; angles in degrees.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace rt {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;
using Color = glm::vec4;  // RGBA in 0..1

inline constexpr float kDegToRad = 0.017453292519943295f;
inline constexpr float kRadToDeg = 57.29577951308232f;

// Euler angles in degrees, applied about z, then x, then y.
Quat Euler(float x, float y, float z);
inline Quat Euler(const Vec3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
// The Euler angles (degrees, each in [0, 360)) that Euler() maps back to the same rotation.
Vec3 EulerAngles(const Quat& q);

Quat Identity();
Quat AngleAxis(float degrees, const Vec3& axis);
// Rotation whose forward (+z) looks along `forward` with `up` as close to up as possible.
Quat LookRotation(const Vec3& forward, const Vec3& up = Vec3(0, 1, 0));
Quat Nlerp(const Quat& a, const Quat& b, float t);
Quat Slerp(const Quat& a, const Quat& b, float t);
float Angle(const Quat& a, const Quat& b);  // degrees between two rotations

Vec3 Forward(const Quat& q);
Vec3 Up(const Quat& q);
Vec3 Right(const Quat& q);

Vec3 Lerp(const Vec3& a, const Vec3& b, float t);
float Lerp(float a, float b, float t);
float Clamp(float v, float lo, float hi);
float Clamp01(float v);
// Moves `current` toward `target` by at most `maxDelta`.
Vec3 MoveTowards(const Vec3& current, const Vec3& target, float maxDelta);
float Distance(const Vec3& a, const Vec3& b);
bool Approximately(float a, float b, float tolerance = 1e-5f);
bool Approximately(const Vec3& a, const Vec3& b, float tolerance = 1e-4f);
bool SameRotation(const Quat& a, const Quat& b, float toleranceDegrees = 0.01f);

}  // namespace rt
