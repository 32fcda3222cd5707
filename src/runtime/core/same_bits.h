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
  // A compare of a fixed size against zero is inlined as a few wide loads and compares, with no copies.
  return std::memcmp(&a, &b, sizeof(V)) == 0;
}

}  // namespace rt
