#pragma once
// Events whose subscriber lists are immutable values of (component, operation) pairs.
#include <functional>
#include <memory>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace rt {

template <class... Args>
class Event {
 public:
  struct Subscription {
    OperationKey key;
    std::shared_ptr<Trackable::Token> alive;
    std::function<void(Args...)> call;
  };
  using List = std::vector<Subscription>;
  using ListPtr = std::shared_ptr<const List>;

  // Appends the pair; the same pair twice stands twice.
  template <class C>
  void Subscribe(C* component, void (C::*op)(Args...)) {
    auto next = std::make_shared<List>(list_ ? *list_ : List());
    next->push_back(Subscription{OperationKey::Of(component, op), component->token(),
                                 [component, op](Args... args) { (component->*op)(args...); }});
    list_ = std::move(next);
  }

  // Removes the last entry equal to the pair; a pair not in the list leaves it unchanged.
  template <class C>
  void Unsubscribe(C* component, void (C::*op)(Args...)) {
    if (!list_) return;
    OperationKey key = OperationKey::Of(component, op);
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].key == key) {
        auto next = std::make_shared<List>(*list_);
        next->erase(next->begin() + static_cast<long>(i));
        list_ = next->empty() ? nullptr : ListPtr(std::move(next));
        return;
      }
    }
  }

  // Calls the list as it stood when the raise began, first subscribed first.
  void Raise(Args... args) const {
    ListPtr taken = list_;
    if (!taken) return;
    Call(taken, args...);
  }

  // Calls a list taken earlier, without the empty test.
  static void Call(const ListPtr& taken, Args... args) {
    if (!taken) return;
    for (const Subscription& s : *taken)
      if (s.alive && s.alive->target) s.call(args...);
  }

  ListPtr list() const { return list_; }
  void SetList(ListPtr list) { list_ = std::move(list); }
  bool empty() const { return !list_ || list_->empty(); }
  size_t size() const { return list_ ? list_->size() : 0; }
  void Clear() { list_.reset(); }

 private:
  ListPtr list_;
};

}  // namespace rt
