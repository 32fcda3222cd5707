/*
 * Keeps unique_ptr elements either inside the object or in raw heap memory, with capacity_ as the
 * switch: 1 means inline_, more means heap_. Element access goes through data(), which makes that
 * choice, so capacity_ and the union must change together. Slots below size_ hold constructed
 * pointers and the rest is raw memory; the mutating methods construct and destroy slots to keep it
 * so. Growing moves the pointers but not the objects they own, so object addresses survive while
 * iterators do not.
 */
#pragma once
// An ordered list that owns its elements, in 16 bytes rather than a vector's 24, with room for one element
// inside: every scene object holds two (its components and its children), many with a single entry.
#include <algorithm>
#include <cstdint>
#include <iterator>
#include <memory>
#include <new>
#include <utility>

namespace rt {

template <class T>
class OwnedList {
 public:
  using value_type = std::unique_ptr<T>;
  using iterator = value_type*;
  using const_iterator = const value_type*;
  using reverse_iterator = std::reverse_iterator<iterator>;
  using const_reverse_iterator = std::reverse_iterator<const_iterator>;

  OwnedList() = default;
  OwnedList(const OwnedList&) = delete;
  OwnedList& operator=(const OwnedList&) = delete;
  ~OwnedList() {
    clear();
    // The block is raw memory, so the slots must already have been destroyed by clear().
    if (capacity_ > 1) ::operator delete(heap_);
  }

  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  value_type& operator[](std::size_t i) { return data()[i]; }
  const value_type& operator[](std::size_t i) const { return data()[i]; }
  // As with indexing, nothing is checked: front() and back() need a non-empty list.
  value_type& front() { return data()[0]; }
  value_type& back() { return data()[size_ - 1]; }

  iterator begin() { return data(); }
  iterator end() { return data() + size_; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }
  reverse_iterator rbegin() { return reverse_iterator(end()); }
  reverse_iterator rend() { return reverse_iterator(begin()); }
  const_reverse_iterator rbegin() const { return const_reverse_iterator(end()); }
  const_reverse_iterator rend() const { return const_reverse_iterator(begin()); }

  void reserve(std::size_t capacity) {
    if (capacity <= capacity_) return;
    value_type* items = data();
    // Allocates before touching any element, so a failed allocation leaves the list as it was.
    auto* grown = static_cast<value_type*>(::operator new(capacity * sizeof(value_type)));
    for (std::uint32_t i = 0; i < size_; ++i) {
      new (grown + i) value_type(std::move(items[i]));
      items[i].~value_type();
    }
    if (capacity_ > 1) ::operator delete(heap_);
    // For a list still at capacity 1 this overwrites the bytes of the inline slot, so its element
    // must have been moved out first.
    heap_ = grown;
    capacity_ = static_cast<std::uint32_t>(capacity);
  }

  void push_back(value_type item) { insert(end(), std::move(item)); }

  iterator insert(const_iterator at, value_type item) {
    // Taken as an index because growing below invalidates the iterator.
    std::size_t index = static_cast<std::size_t>(at - data());
    if (size_ == capacity_) reserve(2 * std::size_t{capacity_});
    // Creates an empty pointer at the end so the shift assigns to a live object. Inserting at 1 in
    // a, b, c moves b and c to slots 2 and 3, then fills slot 1.
    new (data() + size_) value_type();
    ++size_;
    std::move_backward(data() + index, data() + size_ - 1, data() + size_);
    data()[index] = std::move(item);
    return data() + index;
  }

  // Removes the element (destroying it) and keeps the order of the rest.
  iterator erase(const_iterator at) {
    std::size_t index = static_cast<std::size_t>(at - data());
    // Shifting down assigns over the erased pointer, which destroys its object. When the last
    // element is erased nothing shifts, and the destructor call below does it. The position must
    // not be end().
    std::move(data() + index + 1, data() + size_, data() + index);
    --size_;
    data()[size_].~value_type();
    return data() + index;
  }

  // Destroys the elements first to last.
  void clear() {
    // Objects go first and slots second, so an element's destructor that reads the list still
    // finds constructed pointers, null for those already gone. Capacity is kept.
    for (std::uint32_t i = 0; i < size_; ++i) data()[i].reset();
    for (std::uint32_t i = 0; i < size_; ++i) data()[i].~value_type();
    size_ = 0;
  }

 private:
  static_assert(sizeof(value_type) == sizeof(value_type*));
  // The inline pointer is created by placement new in a byte array, so launder is needed to reach
  // it through the cast.
  value_type* data() { return capacity_ > 1 ? heap_ : std::launder(reinterpret_cast<value_type*>(inline_)); }
  const value_type* data() const {
    return capacity_ > 1 ? heap_ : std::launder(reinterpret_cast<const value_type*>(inline_));
  }

  union {
    value_type* heap_;  // while the capacity is above one
    alignas(value_type) unsigned char inline_[sizeof(value_type)];
  };
  std::uint32_t size_ = 0;
  // Starts at 1, not 0, because the inline slot counts; doubling therefore goes 1, 2, 4.
  std::uint32_t capacity_ = 1;
};

}  // namespace rt
