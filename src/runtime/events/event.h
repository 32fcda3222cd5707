#pragma once
// Events whose subscriber lists are immutable values of (component, operation) pairs.
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "runtime/core/ref.h"
#include "runtime/scene/component.h"

namespace rt {

// Subscriptions held by every event list now, over all event types (for soak tests and traces).
class EventStats {
 public:
  static long SubscriberCount() { return subscribers_; }

 private:
  template <class...>
  friend class Event;
  static inline long subscribers_ = 0;
};

template <class... Args>
class Event {
 public:
  Event() = default;
  Event(const Event& o) : list_(o.list_) { EventStats::subscribers_ += static_cast<long>(size()); }
  Event& operator=(const Event& o) {
    SetList(o.list_);
    return *this;
  }
  ~Event() { EventStats::subscribers_ -= static_cast<long>(size()); }

  struct Subscription {
    OperationKey key;  // the component and the bytes of its member operation
    void (*call)(const Subscription&, Args...);
    TokenRef alive;
  };

  // A shared, never-changed list. Counted without atomics: events live on the main thread only.
  class ListPtr {
   public:
    ListPtr() = default;
    ListPtr(const ListPtr& o) : node_(o.node_) {
      if (node_) ++node_->refs;
    }
    ListPtr(ListPtr&& o) noexcept : node_(std::exchange(o.node_, nullptr)) {}
    ListPtr& operator=(ListPtr o) noexcept {
      std::swap(node_, o.node_);
      return *this;
    }
    ~ListPtr() {
      if (node_ && --node_->refs == 0) delete node_;
    }
    static ListPtr Make(std::vector<Subscription> items) {
      ListPtr p;
      if (!items.empty()) p.node_ = new Node{1, std::move(items)};
      return p;
    }
    const std::vector<Subscription>* operator->() const { return &node_->items; }
    const std::vector<Subscription>& operator*() const { return node_->items; }
    explicit operator bool() const { return node_ != nullptr; }
    bool operator==(const ListPtr& o) const { return node_ == o.node_; }

   private:
    struct Node {
      long refs;
      std::vector<Subscription> items;
    };
    Node* node_ = nullptr;
  };

  // Appends the pair; the same pair twice stands twice.
  template <class C>
  void Subscribe(C* component, void (C::*op)(Args...)) {
    std::vector<Subscription> next = list_ ? *list_ : std::vector<Subscription>();
    next.push_back(Subscription{OperationKey::Of(component, op), &Invoke<C>, component->token()});
    list_ = ListPtr::Make(std::move(next));
    ++EventStats::subscribers_;
  }

  // Removes the last entry equal to the pair; a pair not in the list leaves it unchanged.
  template <class C>
  void Unsubscribe(C* component, void (C::*op)(Args...)) {
    if (!list_) return;
    OperationKey key = OperationKey::Of(component, op);
    for (size_t i = list_->size(); i-- > 0;) {
      if ((*list_)[i].key == key) {
        std::vector<Subscription> next = *list_;
        next.erase(next.begin() + static_cast<long>(i));
        list_ = ListPtr::Make(std::move(next));
        --EventStats::subscribers_;
        return;
      }
    }
  }

  // Calls the list as it stood when the raise began, first subscribed first.
  void Raise(Args... args) const {
    if (!list_) return;
    Call(list_, args...);
  }

  // Calls a list taken earlier, without the empty test.
  static void Call(ListPtr taken, Args... args) {
    if (!taken) return;
    for (const Subscription& s : *taken)
      if (s.alive->target) s.call(s, args...);
  }

  ListPtr list() const { return list_; }
  void SetList(ListPtr list) {
    EventStats::subscribers_ += static_cast<long>(list ? list->size() : 0) - static_cast<long>(size());
    list_ = std::move(list);
  }
  bool empty() const { return !list_; }
  size_t size() const { return list_ ? list_->size() : 0; }
  void Clear() { SetList(ListPtr()); }

 private:
  template <class C>
  static void Invoke(const Subscription& s, Args... args) {
    void (C::*op)(Args...);
    std::memcpy(&op, s.key.bytes, sizeof op);
    (static_cast<C*>(const_cast<void*>(s.key.component))->*op)(args...);
  }

  ListPtr list_;
};

}  // namespace rt
