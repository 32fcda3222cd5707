#pragma once
// Weak references: a handle to a scene object or component reads as empty once its target is destroyed.
#include <memory>

namespace rt {

class Trackable {
 public:
  struct Token {
    Trackable* target;
  };

  Trackable() : token_(std::make_shared<Token>(Token{this})) {}
  // A copy is a new thing with a token of its own.
  Trackable(const Trackable&) : token_(std::make_shared<Token>(Token{this})) {}
  Trackable& operator=(const Trackable&) { return *this; }
  virtual ~Trackable() { token_->target = nullptr; }

  const std::shared_ptr<Token>& token() const { return token_; }

 private:
  std::shared_ptr<Token> token_;
};

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : token_(target ? static_cast<const Trackable*>(target)->token() : nullptr), ptr_(target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_ && token_->target ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    token_.reset();
    ptr_ = nullptr;
  }

 private:
  std::shared_ptr<Trackable::Token> token_;
  T* ptr_ = nullptr;
};

}  // namespace rt
