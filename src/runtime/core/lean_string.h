#pragma once
// Text behind a single pointer that allocates nothing while empty: for the strings a scene holds on many
// objects and leaves empty on most (tags, material names), where a std::string would spend 32 bytes on each.
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace rt {

class LeanString {
 public:
  LeanString() = default;
  LeanString(std::string_view text) { Assign(text); }
  LeanString(const char* text) : LeanString(std::string_view(text)) {}
  LeanString(const std::string& text) : LeanString(std::string_view(text)) {}
  LeanString(const LeanString& other) : LeanString(other.view()) {}
  LeanString(LeanString&&) noexcept = default;
  LeanString& operator=(const LeanString& other) {
    if (this != &other) Assign(other.view());
    return *this;
  }
  LeanString& operator=(LeanString&&) noexcept = default;
  LeanString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  LeanString& operator=(const char* text) { return *this = std::string_view(text); }
  LeanString& operator=(const std::string& text) { return *this = std::string_view(text); }

  std::string_view view() const {
    if (!block_) return {};
    std::uint32_t length;
    std::memcpy(&length, block_.get(), sizeof length);
    return {block_.get() + sizeof length, length};
  }
  operator std::string_view() const { return view(); }
  std::string str() const { return std::string(view()); }
  bool empty() const { return !block_; }

  friend bool operator==(const LeanString& a, std::string_view b) { return a.view() == b; }
  friend std::ostream& operator<<(std::ostream& out, const LeanString& s) { return out << s.view(); }

 private:
  // One block: the length, then the characters.
  void Assign(std::string_view text) {
    if (text.empty()) {
      block_.reset();
      return;
    }
    if (text.size() > UINT32_MAX) throw std::length_error("text longer than 4 GB");
    auto length = static_cast<std::uint32_t>(text.size());
    std::unique_ptr<char[]> block(new char[sizeof length + text.size()]);
    std::memcpy(block.get(), &length, sizeof length);
    std::memcpy(block.get() + sizeof length, text.data(), text.size());
    block_ = std::move(block);
  }

  std::unique_ptr<char[]> block_;
};

}  // namespace rt
