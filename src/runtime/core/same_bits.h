#pragma once
// Whether two values (vectors, rotations) hold the very same bits: unlike ==, it tells zeros of either sign apart
// and finds a NaN equal to itself, so whatever is worked out from either comes out the same.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace rt {

template <class V>
bool SameBits(const V& a, const V& b) {
  static_assert(std::is_trivially_copyable_v<V> && sizeof(V) % sizeof(uint32_t) == 0);
  constexpr size_t kWords = sizeof(V) / sizeof(uint32_t);
  uint32_t x[kWords], y[kWords];
  std::memcpy(x, &a, sizeof(V));
  std::memcpy(y, &b, sizeof(V));
  for (size_t i = 0; i < kWords; ++i)
    if (x[i] != y[i]) return false;
  return true;
}

}  // namespace rt
