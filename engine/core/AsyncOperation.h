#pragma once
// An operation that finishes over several frames (a background scene load, a store request).
// AsyncOperation is a cheap, copyable view of shared state: the producer keeps one copy and
// reports progress and completion, any number of readers poll it or wait on it in a routine
// (`co_await operation;`). The state lives as long as any copy does, so a reader never sees a
// dangling operation. Main thread only.

#include <memory>
#include <string>
#include <utility>

namespace iaido {

class AsyncOperation {
 public:
  struct State {
    virtual ~State() = default;
    float progress = 0;
    bool done = false;
    int errorCode = 0;
    std::string error;
  };

  // A fresh operation, not done, progress 0.
  AsyncOperation() : state_(std::make_shared<State>()) {}
  explicit AsyncOperation(std::shared_ptr<State> state) : state_(std::move(state)) {}

  // 0..1; 1 once done.
  float Progress() const { return state_->progress; }
  bool IsDone() const { return state_->done; }
  // 0 when the operation succeeded (or has not finished).
  int ErrorCode() const { return state_->errorCode; }
  const std::string& Error() const { return state_->error; }
  bool Failed() const { return state_->done && state_->errorCode != 0; }

  // The producer's side.
  void SetProgress(float progress) {
    if (!state_->done) state_->progress = progress < 0 ? 0 : (progress > 1 ? 1 : progress);
  }
  void Complete() {
    state_->progress = 1;
    state_->done = true;
  }
  void Fail(int errorCode, std::string error) {
    state_->errorCode = errorCode == 0 ? -1 : errorCode;
    state_->error = std::move(error);
    Complete();
  }

  const State& SharedState() const { return *state_; }
  std::shared_ptr<State> SharedStatePtr() const { return state_; }

 protected:
  std::shared_ptr<State> state_;
};

// An operation that yields a value once done (a review ticket, for instance).
template <class T>
class AsyncValue : public AsyncOperation {
 public:
  AsyncValue() : AsyncOperation(std::make_shared<ValueState>()) {}
  // The value; default-constructed until the producer sets it.
  const T& Value() const { return static_cast<const ValueState&>(*state_).value; }
  void Complete(T value) {
    static_cast<ValueState&>(*state_).value = std::move(value);
    AsyncOperation::Complete();
  }
  using AsyncOperation::Complete;

 private:
  struct ValueState : State {
    T value{};
  };
};

}  // namespace iaido
