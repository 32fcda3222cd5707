#pragma once
// The store's in-app review service: request a review flow, then launch it. Both steps are
// asynchronous and finish a few frames later; look at an operation once per frame.
// The desktop form shows a small rating panel (panelVisible) while a launched flow runs.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "runtime/loop/engine.h"

namespace rt {

enum class ReviewErrorCode {
  NoError,
  ErrorRequestingFlow,  // the store would not give a flow (the failure setting)
  InvalidRequest,       // a launch with information this client did not give, or gave for a flow already launched
  Cancelled,            // the client went away before the step finished
};

const char* ReviewErrorName(ReviewErrorCode code);

struct ReviewFlowInfo {
  int flowId = 0;
};

class ReviewOperation {
 public:
  bool isDone() const { return done_; }
  ReviewErrorCode error() const { return error_; }
  // The flow information of a request step that ended without error.
  const std::optional<ReviewFlowInfo>& result() const { return result_; }

 private:
  friend class ReviewClient;
  bool done_ = false;
  ReviewErrorCode error_ = ReviewErrorCode::NoError;
  std::optional<ReviewFlowInfo> result_;
};

// How the desktop service behaves; shared by every client.
struct ReviewClientSettings {
  int requestFrames = 3;           // frames until a request step finishes
  int launchFrames = 180;          // frames the rating panel stays up unless the player closes it sooner
  bool failRequests = false;       // every request step ends with `failureCode`
  ReviewErrorCode failureCode = ReviewErrorCode::ErrorRequestingFlow;
};

class ReviewClient : public EngineSystem {
 public:
  // Steps with the engine running when it is made; without one its operations never finish.
  ReviewClient();
  ~ReviewClient() override;
  ReviewClient(const ReviewClient&) = delete;
  ReviewClient& operator=(const ReviewClient&) = delete;

  std::shared_ptr<const ReviewOperation> RequestReviewFlow();
  std::shared_ptr<const ReviewOperation> LaunchReviewFlow(const ReviewFlowInfo& info);

  static ReviewClientSettings& settings();
  static void ResetSettings();

  // The rating panel, for the window's renderer and for tests.
  static bool panelVisible();
  // The player closed the panel (rated or dismissed): every running launch ends now.
  static void ClosePanel();
  // Told true when the panel appears and false when it goes; the id removes the observer.
  static int AddPanelObserver(std::function<void(bool visible)> observer);
  static void RemovePanelObserver(int id);

  void EndOfFrame() override;

 private:
  enum class Step { Request, Launch, Refused };
  struct Pending {
    std::shared_ptr<ReviewOperation> operation;
    int framesLeft = 0;
    Step step = Step::Request;
  };
  // Observers may start new steps, so entries are reached by index.
  void Finish(size_t index, ReviewErrorCode error);
  void DropFinished();

  Engine* engine_ = nullptr;
  std::vector<Pending> pending_;
  std::vector<int> issuedFlows_;  // flows given by requests and not yet launched
};

}  // namespace rt
