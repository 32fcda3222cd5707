#pragma once
// Text in 16 bytes that keeps up to 15 characters inside and longer text on the heap: for scene object names,
// nearly all short, where a std::string would take 32 bytes on every object.
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

class ShortString {
 public:
  ShortString() { SetInlineLength(0); }
  ShortString(std::string_view text) { Init(text); }
  ShortString(const char* text) : ShortString(std::string_view(text)) {}
  ShortString(const std::string& text) : ShortString(std::string_view(text)) {}
  ShortString(const ShortString& other) : ShortString(other.view()) {}
  ShortString(ShortString&& other) noexcept {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.SetInlineLength(0);
  }
  ShortString& operator=(ShortString&& other) noexcept {
    Swap(other);
    return *this;
  }
  ShortString& operator=(const ShortString& other) { return *this = other.view(); }
  ShortString& operator=(std::string_view text) {
    ShortString fresh(text);  // first, as the text may be this string's own
    Swap(fresh);
    return *this;
  }
  ShortString& operator=(const char* text) { return *this = std::string_view(text); }
  ShortString& operator=(const std::string& text) { return *this = std::string_view(text); }
  ~ShortString() {
    if (onHeap()) delete[] HeapText();
  }

  std::size_t size() const {
    if (!onHeap()) return kInline - static_cast<unsigned char>(bytes_[kInline]);
    std::uint32_t size;
    std::memcpy(&size, bytes_ + sizeof(char*), sizeof size);
    return size;
  }
  bool empty() const { return size() == 0; }
  const char* data() const { return onHeap() ? HeapText() : bytes_; }
  std::string_view view() const { return {data(), size()}; }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }

  friend bool operator==(const ShortString& a, std::string_view b) { return a.view() == b; }
  friend std::string operator+(const ShortString& a, std::string_view b) { return a.str().append(b); }
  friend std::string operator+(std::string a, const ShortString& b) { return a.append(b.view()); }
  friend std::string operator+(const char* a, const ShortString& b) { return std::string(a).append(b.view()); }
  friend std::ostream& operator<<(std::ostream& out, const ShortString& s) { return out << s.view(); }

 private:
  static constexpr std::size_t kInline = 15;         // characters kept inside
  static constexpr unsigned char kOnHeap = 0xFF;     // last byte of a heap string, after its pointer and size

  char* HeapText() const {
    char* text;
    std::memcpy(&text, bytes_, sizeof text);
    return text;
  }
  bool onHeap() const { return static_cast<unsigned char>(bytes_[kInline]) == kOnHeap; }
  // The last byte holds the characters left free, so a full inline string ends in its own terminator.
  void SetInlineLength(std::size_t length) {
    bytes_[length] = '\0';
    bytes_[kInline] = static_cast<char>(kInline - length);
  }
  void Init(std::string_view text) {
    if (text.size() <= kInline) {
      std::memcpy(bytes_, text.data(), text.size());
      SetInlineLength(text.size());
      return;
    }
    if (text.size() > UINT32_MAX) throw std::length_error("text longer than 4 GB");
    char* heap = new char[text.size() + 1];
    std::memcpy(heap, text.data(), text.size());
    heap[text.size()] = '\0';
    auto size = static_cast<std::uint32_t>(text.size());
    std::memcpy(bytes_, &heap, sizeof heap);
    std::memcpy(bytes_ + sizeof heap, &size, sizeof size);
    bytes_[kInline] = static_cast<char>(kOnHeap);
  }
  void Swap(ShortString& other) {
    char scratch[sizeof bytes_];
    std::memcpy(scratch, bytes_, sizeof bytes_);
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    std::memcpy(other.bytes_, scratch, sizeof bytes_);
  }

  alignas(char*) char bytes_[kInline + 1];  // inside: the characters; on the heap: pointer, size, marker
};

}  // namespace rt
