/*
 * Plays the part of a store's review service inside the game: a request step hands out a flow id,
 * and a launch step spends that id and keeps a rating panel up for a set number of frames. New
 * steps wait in the client's pending_ until EndOfFrame counts them down; ClosePanel or the
 * destructor may end them sooner. Each ending goes through Finish, which settles the shared
 * operation once. Panel count, settings, observers and the client list sit in the current
 * EngineState, shared by all clients.
 */
#include "runtime/services/review_client.h"

#include <algorithm>
#include <utility>

#include "runtime/loop/engine_state.h"

namespace rt {
struct ReviewState {
  ReviewClientSettings settings;
  int openPanels = 0;  // launches now showing the panel
  int nextFlowId = 1;
  int nextObserverId = 1;
  std::vector<std::pair<int, std::function<void(bool)>>> observers;
  std::vector<ReviewClient*> clients;
};

void MakePart(StatePart<ReviewState>& part) { part = NewPart<ReviewState>(); }

namespace {

ReviewState& State() { return *EngineState::Current().review; }

void TellObservers(bool visible) {
  // A copy, so an observer may remove itself.
  const auto observers = State().observers;
  for (const auto& [id, observer] : observers) observer(visible);
}

void OpenPanel() {
  // Only the change from 0 to 1 is told: with two launches open, the count goes 1, 2, 1, 0 and
  // observers hear true once and false once.
  if (State().openPanels++ == 0) TellObservers(true);
}

void ClosePanelOnce() {
  if (State().openPanels > 0 && --State().openPanels == 0) TellObservers(false);
}

}  // namespace

const char* ReviewErrorName(ReviewErrorCode code) {
  switch (code) {
    case ReviewErrorCode::NoError: return "NoError";
    case ReviewErrorCode::ErrorRequestingFlow: return "ErrorRequestingFlow";
    case ReviewErrorCode::InvalidRequest: return "InvalidRequest";
    case ReviewErrorCode::Cancelled: return "Cancelled";
  }
  return "Unknown";
}

ReviewClient::ReviewClient() {
  if (Engine::HasCurrent()) {
    engine_ = &Engine::Current();
    engine_->AddSystem(this);
  }
  State().clients.push_back(this);
}

ReviewClient::~ReviewClient() {
  if (!EngineState::Running()) return;  // the engine it served is gone, and every list it was on with it
  // Settles the operations that callers may still hold, so nobody polls isDone forever.
  for (size_t i = 0; i < pending_.size(); ++i) Finish(i, ReviewErrorCode::Cancelled);
  auto& clients = State().clients;
  clients.erase(std::remove(clients.begin(), clients.end(), this), clients.end());
  if (engine_ && Engine::HasCurrent() && &Engine::Current() == engine_) engine_->RemoveSystem(this);
}

std::shared_ptr<const ReviewOperation> ReviewClient::RequestReviewFlow() {
  auto op = std::make_shared<ReviewOperation>();
  // The frame count is fixed here, so later changes to the settings reach only later requests;
  // failRequests is read when the step ends.
  pending_.push_back({op, std::max(0, settings().requestFrames), Step::Request});
  return op;
}

std::shared_ptr<const ReviewOperation> ReviewClient::LaunchReviewFlow(const ReviewFlowInfo& info) {
  auto op = std::make_shared<ReviewOperation>();
  auto issued = std::find(issuedFlows_.begin(), issuedFlows_.end(), info.flowId);
  if (issued == issuedFlows_.end()) {
    // Answered at the next step, like any other answer of the service.
    op->error_ = ReviewErrorCode::InvalidRequest;
    pending_.push_back({op, 0, Step::Refused});
    return op;
  }
  // Each id buys one launch; a second try with it is refused.
  issuedFlows_.erase(issued);
  pending_.push_back({op, std::max(0, settings().launchFrames), Step::Launch});
  // The launch is queued first, so an observer that calls ClosePanel at once finds it and ends it.
  OpenPanel();
  return op;
}

void ReviewClient::Finish(size_t index, ReviewErrorCode error) {
  ReviewOperation& op = *pending_[index].operation;
  if (op.done_) return;
  // An error set beforehand wins, so a refused launch stays InvalidRequest even when the
  // destructor passes Cancelled.
  if (op.error_ == ReviewErrorCode::NoError) op.error_ = error;
  op.done_ = true;
  if (pending_[index].step == Step::Launch) ClosePanelOnce();
}

void ReviewClient::DropFinished() {
  std::erase_if(pending_, [](const Pending& p) { return p.operation->done_; });
}

void ReviewClient::EndOfFrame() {
  for (size_t i = 0; i < pending_.size(); ++i) {
    Pending& p = pending_[i];
    // With framesLeft at 3, three calls count 3, 2, 1 and pass on; the fourth ends the step. With
    // 0 the next call ends it.
    if (p.operation->done_ || p.framesLeft-- > 0) continue;
    if (p.step == Step::Request && settings().failRequests) {
      p.operation->error_ = settings().failureCode;
    } else if (p.step == Step::Request) {
      const int id = State().nextFlowId++;
      p.operation->result_ = ReviewFlowInfo{id};
      issuedFlows_.push_back(id);
    }
    Finish(i, ReviewErrorCode::NoError);
  }
  DropFinished();
}

ReviewClientSettings& ReviewClient::settings() { return State().settings; }
void ReviewClient::ResetSettings() { State().settings = ReviewClientSettings{}; }

bool ReviewClient::panelVisible() { return State().openPanels > 0; }

void ReviewClient::ClosePanel() {
  auto& clients = State().clients;
  // Sizes are read anew on each pass, as observers may add clients or launches meanwhile.
  for (size_t c = 0; c < clients.size(); ++c) {
    ReviewClient* client = clients[c];
    for (size_t i = 0; i < client->pending_.size(); ++i)
      if (client->pending_[i].step == Step::Launch) client->Finish(i, ReviewErrorCode::NoError);
    client->DropFinished();
  }
}

int ReviewClient::AddPanelObserver(std::function<void(bool visible)> observer) {
  const int id = State().nextObserverId++;
  State().observers.emplace_back(id, std::move(observer));
  return id;
}

void ReviewClient::RemovePanelObserver(int id) {
  if (!EngineState::Running()) return;  // the observers went with the engine
  std::erase_if(State().observers, [id](const auto& entry) { return entry.first == id; });
}

}  // namespace rt
