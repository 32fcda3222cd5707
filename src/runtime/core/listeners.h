#pragma once
// A list of callbacks with ids to remove them by; a callback may remove itself while being called.
#include <algorithm>
#include <functional>
#include <utility>
#include <vector>

namespace rt {

template <class... Args>
class Listeners {
 public:
  using Callback = std::function<void(Args...)>;

  int Add(Callback callback) {
    list_.emplace_back(nextId_, std::move(callback));
    return nextId_++;
  }
  void Remove(int id) {
    list_.erase(std::remove_if(list_.begin(), list_.end(), [id](auto& e) { return e.first == id; }), list_.end());
  }
  // Calls a copy of the list, in install order.
  void Notify(Args... args) const {
    auto copy = list_;
    for (auto& entry : copy) entry.second(args...);
  }
  bool empty() const { return list_.empty(); }

 private:
  std::vector<std::pair<int, Callback>> list_;
  int nextId_ = 1;
};

}  // namespace rt
