#include "persistence/google_play_review_manager.h"

#include "runtime/assets/registry.h"
#include "runtime/core/log.h"
#include "runtime/loop/engine.h"

namespace game {

namespace {

// Clears the waiting flag however the sequence ends: finished, stopped, or its owner destroyed.
struct WaitingFlag {
  rt::Ref<GooglePlayReviewManager> owner;
  bool* flag;
  WaitingFlag(GooglePlayReviewManager* manager, bool* waiting) : owner(manager), flag(waiting) { *flag = true; }
  ~WaitingFlag() {
    if (owner) *flag = false;
  }
  WaitingFlag(const WaitingFlag&) = delete;
  WaitingFlag& operator=(const WaitingFlag&) = delete;
};

}  // namespace

void GooglePlayReviewManager::Awake() {
  instance = this;
  rt::Engine::Current().DontDestroyOnLoad(&object());
}

void GooglePlayReviewManager::RequestAReviewWindow() { StartSequence(RequestAReview()); }

rt::Sequence GooglePlayReviewManager::RequestAReview() {
  // A second request would replace the client and the flow under the first one.
  if (waiting_) {
    rt::Log::Info("A review request is already waiting; this request is ignored", &object());
    co_return;
  }
  WaitingFlag waiting(this, &waiting_);

  _reviewManager = std::make_shared<rt::ReviewClient>();
  const auto request = _reviewManager->RequestReviewFlow();
  // Named awaitables: g++ 12 destroys a temporary awaitable twice when the sequence ends early.
  const rt::WaitUntil requested{[request] { return request->isDone(); }};
  co_await requested;
  if (request->error() != rt::ReviewErrorCode::NoError) co_return;

  _playReviewInfo = request->result();
  const auto launch = _reviewManager->LaunchReviewFlow(*_playReviewInfo);
  const rt::WaitUntil launched{[launch] { return launch->isDone(); }};
  co_await launched;
  // The launch's own error is not acted on: a declined dialog ends like a finished one.
  _playReviewInfo.reset();
}

RT_REGISTER_COMPONENT(GooglePlayReviewManager) {
  type.Operation("RequestAReviewWindow", &GooglePlayReviewManager::RequestAReviewWindow);
}

}  // namespace game
