#pragma once
// Rotation arithmetic with the four parts of a quaternion, or the three of a vector, in the four lanes of one
// register: the poses of transforms and of bones, every frame. Each lane gets the very operations, in the same
// order, that glm gives that component (IEEE arithmetic is exact lane by lane), so every result keeps the bits of
// its glm form, in about half the instructions. Written with the compiler's vector types, so a build without
// SSE (the browser's) does the same arithmetic lane by lane.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "runtime/core/math.h"

namespace rt {
namespace lanes {

using Lanes = float __attribute__((vector_size(16)));

static_assert(sizeof(Quat) == 4 * sizeof(float) && offsetof(Quat, x) == 0 && offsetof(Quat, w) == 3 * sizeof(float),
              "a rotation is stored x, y, z, w");

#if defined(__SSE2__)
inline Lanes Load(const Vec3& v) {
  return _mm_movelh_ps(_mm_loadl_pi(_mm_setzero_ps(), reinterpret_cast<const __m64*>(&v.x)), _mm_load_ss(&v.z));
}
inline Lanes Load(const Quat& q) { return _mm_loadu_ps(&q.x); }
inline void Store(Vec3& v, Lanes l) {
  _mm_storel_pi(reinterpret_cast<__m64*>(&v.x), l);
  _mm_store_ss(&v.z, _mm_movehl_ps(l, l));
}
inline void Store(Quat& q, Lanes l) { _mm_storeu_ps(&q.x, l); }
// A vector that another float of the same pose follows: one load, whose fourth lane (that float) goes unused; and
// one store, whose fourth lane lands on that float, to be written after.
inline Lanes LoadFollowed(const Vec3& v) { return _mm_loadu_ps(&v.x); }
inline void StoreFollowed(Vec3& v, Lanes l) { _mm_storeu_ps(&v.x, l); }
#else
inline Lanes Load(const Vec3& v) { return Lanes{v.x, v.y, v.z, 0}; }
inline Lanes Load(const Quat& q) { return Lanes{q.x, q.y, q.z, q.w}; }
inline void Store(Vec3& v, Lanes l) { v = {l[0], l[1], l[2]}; }
inline void Store(Quat& q, Lanes l) { std::memcpy(&q, &l, sizeof q); }
inline Lanes LoadFollowed(const Vec3& v) { return Load(v); }
inline void StoreFollowed(Vec3& v, Lanes l) { Store(v, l); }
#endif

inline Quat ToQuat(Lanes l) {
  Quat q;
  Store(q, l);
  return q;
}

template <int kX, int kY, int kZ, int kW>
inline Lanes Shuffle(Lanes l) {
  return __builtin_shufflevector(l, l, kX, kY, kZ, kW);
}

// glm::cross in the first three lanes.
inline Lanes Cross(Lanes a, Lanes b) {
  return Shuffle<1, 2, 0, 3>(a) * Shuffle<2, 0, 1, 3>(b) - Shuffle<1, 2, 0, 3>(b) * Shuffle<2, 0, 1, 3>(a);
}

// glm's rotation of a vector by a unit quaternion: v + ((uv * w) + uuv) * 2.
inline Lanes Rotate(Lanes q, Lanes v) {
  const Lanes uv = Cross(q, v);
  const Lanes uuv = Cross(q, uv);
  return v + ((uv * Shuffle<3, 3, 3, 3>(q)) + uuv) * 2.f;
}

// The four products glm's p * q sums, each part's w-lane term negated where glm subtracts it: p * q is
// ((a + b) + c) - d of them.
struct ProductTerms {
  Lanes a, b, c, d;
};
inline ProductTerms LeftTerms(Lanes p) {
  const Lanes lastNegated{1, 1, 1, -1};
  return {Shuffle<3, 3, 3, 3>(p), Shuffle<0, 1, 2, 0>(p) * lastNegated, Shuffle<1, 2, 0, 1>(p) * lastNegated,
          Shuffle<2, 0, 1, 2>(p)};
}
// glm's product of two quaternions; its w is pw * qw - px * qx - py * qy - pz * qz. A factor negated exactly
// negates the product exactly, so the left factor's lanes may carry the signs.
inline Lanes Multiply(const ProductTerms& p, Lanes q) {
  return ((p.a * q + p.b * Shuffle<3, 3, 3, 0>(q)) + p.c * Shuffle<2, 0, 1, 1>(q)) - p.d * Shuffle<1, 2, 0, 2>(q);
}
inline Lanes Multiply(Lanes p, Lanes q) { return Multiply(LeftTerms(p), q); }

// glm::dot of two quaternions, (w * w' + x * x') + (y * y' + z * z'), in every lane.
inline Lanes DotLanes(Lanes p, Lanes q) {
  const Lanes products = p * q;
  const Lanes pairs = products + Shuffle<3, 2, 1, 0>(products);
  return pairs + Shuffle<1, 0, 3, 2>(pairs);
}
inline Lanes SquaredLength(Lanes q) { return DotLanes(q, q); }

// glm::inverse: the conjugate over the squared length.
inline Lanes Inverse(Lanes q) { return q * Lanes{-1, -1, -1, 1} / SquaredLength(q); }

}  // namespace lanes

// glm::dot(a, b).
inline float Dot(const Quat& a, const Quat& b) { return lanes::DotLanes(lanes::Load(a), lanes::Load(b))[0]; }

// glm::normalize(q), the identity for a rotation of no length.
inline Quat Normalized(const Quat& q) {
  const lanes::Lanes l = lanes::Load(q);
#if defined(__SSE2__)
  // The root and the reciprocal stay in the register (std::sqrt would test its argument for errno's sake).
  const __m128 length = _mm_sqrt_ss(lanes::SquaredLength(l));
  if (_mm_cvtss_f32(length) <= 0) return Quat(1, 0, 0, 0);
  return lanes::ToQuat(l * lanes::Shuffle<0, 0, 0, 0>(_mm_div_ss(_mm_set_ss(1.f), length)));
#else
  const float length = std::sqrt(lanes::SquaredLength(l)[0]);
  if (length <= 0) return Quat(1, 0, 0, 0);
  return lanes::ToQuat(l * (1 / length));
#endif
}

// p * q, as glm multiplies.
inline Quat Product(const Quat& p, const Quat& q) {
  return lanes::ToQuat(lanes::Multiply(lanes::Load(p), lanes::Load(q)));
}

// A fixed left factor p of p * q laid out once in the lanes the product reads, for a bone's rest rotation times
// its sample.
class LeftFactor {
 public:
  LeftFactor() : LeftFactor(Quat(1, 0, 0, 0)) {}
  explicit LeftFactor(const Quat& p) : p_(p), terms_(lanes::LeftTerms(lanes::Load(p))) {}
  const Quat& value() const { return p_; }

  // Product(value(), q).
  Quat Times(const Quat& q) const { return lanes::ToQuat(lanes::Multiply(terms_, lanes::Load(q))); }

 private:
  Quat p_;
  lanes::ProductTerms terms_;
};

// x (1 - a) + z a, part by part (glm::mix of each).
inline Quat Mixed(const Quat& x, const Quat& z, float a) {
  return lanes::ToQuat(lanes::Load(x) * (1.f - a) + lanes::Load(z) * a);
}

// (x sx + z sz) / d, part by part.
inline Quat Weighted(const Quat& x, float sx, const Quat& z, float sz, float d) {
  return lanes::ToQuat((lanes::Load(x) * sx + lanes::Load(z) * sz) / d);
}

}  // namespace rt
