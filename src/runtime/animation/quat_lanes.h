#pragma once
// The rotation arithmetic the posing runs for every moving bone each frame, with the four parts of a quaternion
// in the four lanes of one SSE register. Each gives the very bits of its glm form (the same operations on the
// same values in the same order, lane by lane), in about half the instructions; without SSE it is the glm form.
#include <cmath>
#include <cstddef>

#include "runtime/core/math.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace rt {

#if defined(__SSE2__)
namespace quat_lanes {

static_assert(sizeof(Quat) == 16 && offsetof(Quat, x) == 0 && offsetof(Quat, w) == 12, "x, y, z, w in lane order");

inline __m128 Load(const Quat& q) { return _mm_loadu_ps(&q.x); }
inline Quat Store(__m128 v) {
  Quat q;
  _mm_storeu_ps(&q.x, v);
  return q;
}
template <int x, int y, int z, int w>
inline __m128 Lanes(__m128 v) {
  return _mm_shuffle_ps(v, v, _MM_SHUFFLE(w, z, y, x));
}

}  // namespace quat_lanes
#endif

#if defined(__SSE2__)
namespace quat_lanes {

// glm::dot's sum of the lanes' products, (ww + xx) + (yy + zz), in the first lane.
inline __m128 DotLane(__m128 a, __m128 b) {
  const __m128 products = _mm_mul_ps(a, b);                            // xx yy zz ww
  const __m128 pairs = _mm_add_ps(products, Lanes<3, 2, 0, 0>(products));  // xx + ww, yy + zz
  return _mm_add_ss(pairs, Lanes<1, 1, 1, 1>(pairs));
}

}  // namespace quat_lanes
#endif

// glm::dot(a, b).
inline float Dot(const Quat& a, const Quat& b) {
#if defined(__SSE2__)
  using namespace quat_lanes;
  return _mm_cvtss_f32(DotLane(Load(a), Load(b)));
#else
  return glm::dot(a, b);
#endif
}

// glm::normalize(q).
inline Quat Normalized(const Quat& q) {
#if defined(__SSE2__)
  using namespace quat_lanes;
  const __m128 v = Load(q);
  const __m128 length = _mm_sqrt_ss(DotLane(v, v));
  if (_mm_cvtss_f32(length) <= 0) return Quat(1, 0, 0, 0);
  const __m128 over = _mm_div_ss(_mm_set_ss(1.f), length);
  return Store(_mm_mul_ps(v, Lanes<0, 0, 0, 0>(over)));
#else
  return glm::normalize(q);
#endif
}

// p * q, as glm multiplies: each part the sum of four products taken left to right.
inline Quat Product(const Quat& p, const Quat& q) {
#if defined(__SSE2__)
  using namespace quat_lanes;
  const __m128 a = Load(p), b = Load(q);
  const __m128 lastNegative = _mm_set_ps(-0.f, 0.f, 0.f, 0.f);
  const __m128 allNegative = _mm_set1_ps(-0.f);
  const __m128 t1 = _mm_mul_ps(Lanes<3, 3, 3, 3>(a), b);
  const __m128 t2 = _mm_xor_ps(_mm_mul_ps(Lanes<0, 1, 2, 0>(a), Lanes<3, 3, 3, 0>(b)), lastNegative);
  const __m128 t3 = _mm_xor_ps(_mm_mul_ps(Lanes<1, 2, 0, 1>(a), Lanes<2, 0, 1, 1>(b)), lastNegative);
  const __m128 t4 = _mm_xor_ps(_mm_mul_ps(Lanes<2, 0, 1, 2>(a), Lanes<1, 2, 0, 2>(b)), allNegative);
  return Store(_mm_add_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4));
#else
  return p * q;
#endif
}

// A fixed left factor p of p * q laid out once in the lanes the product reads, its signs folded in (a product
// with one factor negated is the negated product, bit for bit), for a bone's rest rotation times its sample.
class LeftFactor {
 public:
  LeftFactor() : LeftFactor(Quat(1, 0, 0, 0)) {}
  explicit LeftFactor(const Quat& p) : p_(p) {
#if defined(__SSE2__)
    using namespace quat_lanes;
    const __m128 a = Load(p);
    const __m128 lastNegative = _mm_set_ps(-0.f, 0.f, 0.f, 0.f);
    _mm_store_ps(lanes_[0], Lanes<3, 3, 3, 3>(a));
    _mm_store_ps(lanes_[1], _mm_xor_ps(Lanes<0, 1, 2, 0>(a), lastNegative));
    _mm_store_ps(lanes_[2], _mm_xor_ps(Lanes<1, 2, 0, 1>(a), lastNegative));
    _mm_store_ps(lanes_[3], _mm_xor_ps(Lanes<2, 0, 1, 2>(a), _mm_set1_ps(-0.f)));
#endif
  }
  const Quat& value() const { return p_; }

  // Product(value(), q).
  Quat Times(const Quat& q) const {
#if defined(__SSE2__)
    using namespace quat_lanes;
    const __m128 b = Load(q);
    const __m128 t1 = _mm_mul_ps(_mm_load_ps(lanes_[0]), b);
    const __m128 t2 = _mm_mul_ps(_mm_load_ps(lanes_[1]), Lanes<3, 3, 3, 0>(b));
    const __m128 t3 = _mm_mul_ps(_mm_load_ps(lanes_[2]), Lanes<2, 0, 1, 1>(b));
    const __m128 t4 = _mm_mul_ps(_mm_load_ps(lanes_[3]), Lanes<1, 2, 0, 2>(b));
    return Store(_mm_add_ps(_mm_add_ps(_mm_add_ps(t1, t2), t3), t4));
#else
    return p_ * q;
#endif
  }

 private:
  Quat p_;
#if defined(__SSE2__)
  alignas(16) float lanes_[4][4];
#endif
};

// x (1 - a) + z a, part by part (glm::mix of each).
inline Quat Mixed(const Quat& x, const Quat& z, float a) {
#if defined(__SSE2__)
  using namespace quat_lanes;
  return Store(_mm_add_ps(_mm_mul_ps(Load(x), _mm_set1_ps(1.f - a)), _mm_mul_ps(Load(z), _mm_set1_ps(a))));
#else
  return Quat(glm::mix(x.w, z.w, a), glm::mix(x.x, z.x, a), glm::mix(x.y, z.y, a), glm::mix(x.z, z.z, a));
#endif
}

// (x sx + z sz) / d, part by part.
inline Quat Weighted(const Quat& x, float sx, const Quat& z, float sz, float d) {
#if defined(__SSE2__)
  using namespace quat_lanes;
  const __m128 sum = _mm_add_ps(_mm_mul_ps(Load(x), _mm_set1_ps(sx)), _mm_mul_ps(Load(z), _mm_set1_ps(sz)));
  return Store(_mm_div_ps(sum, _mm_set1_ps(d)));
#else
  return (sx * x + sz * z) / d;
#endif
}

}  // namespace rt
