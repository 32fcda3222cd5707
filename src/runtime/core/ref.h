#pragma once
// Weak references: a handle to a scene object or component reads as empty once its target is destroyed.
//
// A target makes its token when a handle to it is taken and lets it go with the last handle; a token that
// outlives its target says the target is gone. Counted without atomics: scene objects, components and the
// handles to them live on the main thread only.
#include <cstddef>
#include <type_traits>
#include <utility>

namespace rt {

class Trackable;

// A counted hold on a target's token.
class TokenRef {
 public:
  struct Token {
    Trackable* target;
    long holds;  // the handles
  };

  TokenRef() = default;
  explicit TokenRef(Token* token) : token_(token) {
    if (token_) ++token_->holds;
  }
  TokenRef(const TokenRef& o) : TokenRef(o.token_) {}
  TokenRef(TokenRef&& o) noexcept : token_(std::exchange(o.token_, nullptr)) {}
  TokenRef& operator=(TokenRef o) noexcept {
    std::swap(token_, o.token_);
    return *this;
  }
  ~TokenRef() { Release(token_); }

  Trackable* target() const { return token_ ? token_->target : nullptr; }
  const Token* operator->() const { return token_; }
  explicit operator bool() const { return token_ != nullptr; }

  static void Release(Token* token);

 private:
  Token* token_ = nullptr;
};

class Trackable {
 public:
  using Token = TokenRef::Token;

  Trackable() = default;
  // A copy is a new thing, with no handles to it yet.
  Trackable(const Trackable&) {}
  Trackable& operator=(const Trackable&) { return *this; }

  TokenRef token() const {
    if (!token_) token_ = new Token{const_cast<Trackable*>(this), 0};
    return TokenRef(token_);
  }

 protected:
  // Never deleted as a Trackable: each kind of target has its own destructor.
  ~Trackable() {
    if (token_) token_->target = nullptr;
  }

 private:
  friend class TokenRef;
  mutable Token* token_ = nullptr;
};

inline void TokenRef::Release(Token* token) {
  if (!token || --token->holds > 0) return;
  if (token->target) token->target->token_ = nullptr;
  delete token;
}

template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) : token_(target ? static_cast<const Trackable*>(target)->token() : TokenRef()), ptr_(target) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : Ref(other.get()) {}

  T* get() const { return token_.target() ? ptr_ : nullptr; }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Ref& o) const { return get() == o.get(); }
  bool operator==(const T* p) const { return get() == p; }
  void reset() {
    token_ = TokenRef();
    ptr_ = nullptr;
  }

 private:
  TokenRef token_;
  T* ptr_ = nullptr;
};

}  // namespace rt
