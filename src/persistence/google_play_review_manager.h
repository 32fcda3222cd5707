#pragma once
// Asks the store's review service for its rating dialog: request a flow, then launch it.
// The manager survives scene loads, so a request in progress goes on through them.
#include <memory>
#include <optional>

#include "runtime/core/ref.h"
#include "runtime/loop/sequence.h"
#include "runtime/scene/component.h"
#include "runtime/services/review_client.h"

namespace game {

class GooglePlayReviewManager : public rt::Component {
 public:
  static inline rt::Ref<GooglePlayReviewManager> instance;

  GooglePlayReviewManager() = default;
  // A copy starts with no request of its own.
  GooglePlayReviewManager(const GooglePlayReviewManager& other) : rt::Component(other) {}

  void Awake() override;

  // For a scene's control: starts the review sequence and returns at once.
  void RequestAReviewWindow();
  // The review sequence, built but not started.
  rt::Sequence RequestAReview();

  // What the sequence holds, for the renderer's overlays and for tests.
  const rt::ReviewClient* reviewManager() const { return _reviewManager.get(); }
  const std::optional<rt::ReviewFlowInfo>& playReviewInfo() const { return _playReviewInfo; }
  bool requestWaiting() const { return waiting_; }

 private:
  std::shared_ptr<rt::ReviewClient> _reviewManager;
  std::optional<rt::ReviewFlowInfo> _playReviewInfo;
  bool waiting_ = false;
};

}  // namespace game
