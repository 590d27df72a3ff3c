// ZKMStateMachine: the device SDK's hierarchical state machine engine. A machine holds a fixed set
// of states arranged in a tree, one current state and one serial queue (the main queue when none
// is given) on which every transition, entry, exit and event runs. Transitions and events may be
// asked from any thread; both only queue work, in the order asked, so work asked inside a handler
// runs after that handler and after the work already waiting. A transition leaves the old branch
// from the inside out and enters the new one from the outside in, sharing the common ancestors.
// An event is offered to the current state and then to its ancestors until one handles it; an
// event nobody handles is dropped. Misuse (a missing or unknown state, adding while running) raises
// a platform::Exception whose reason names the operation, and changes nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <unordered_set>

#include "devices/sdk/ZKMState.h"
#include "devices/sdk/ZKMStateNode.h"

namespace platform {
class DispatchQueue;
}

namespace vantaline::sdk {

class ZKMStateMachine : public platform::Object,
                        public std::enable_shared_from_this<ZKMStateMachine> {
 public:
  // init / initWithQueue: an inactive machine without states on the queue (main when none).
  static std::shared_ptr<ZKMStateMachine> create(
      std::shared_ptr<platform::DispatchQueue> queue = nullptr);
  ~ZKMStateMachine() override;

  bool active() const { return active_.load(); }
  const std::shared_ptr<platform::DispatchQueue>& queue() const { return queue_; }

  // Adds a root state.
  void addState(const std::shared_ptr<ZKMState>& state);
  // Adds a state below an added parent state.
  void addState(const std::shared_ptr<ZKMState>& state,
                const std::shared_ptr<ZKMState>& parentState);
  // Adds a state below the added state of the parent class.
  void addState(const std::shared_ptr<ZKMState>& state, const ZKMStateClass& parentStateClass);

  // Makes the machine active at once and queues the entry of the state's whole branch.
  void startWithInitialState(const std::shared_ptr<ZKMState>& initialState);
  void startWithInitialStateClass(const ZKMStateClass& initialStateClass);
  // When active: queues leaving every current state, innermost first, then becoming inactive.
  void stop();

  // Queues the transition; it happens only if the machine is still active when it runs.
  void transitionToState(const std::shared_ptr<ZKMState>& state);
  void transitionToStateClass(const ZKMStateClass& stateClass);
  template <std::derived_from<ZKMState> T>
  void transitionToStateClass() {
    transitionToStateClass(ZKMStateClass::of<T>());
  }

  // Queues the event (after the delay, in seconds); it is offered only if the machine is active
  // when it runs.
  void updateWithEvent(uint64_t event, platform::Value object);
  void updateWithEvent(uint64_t event, platform::Value object, double delay);

  // The added state that is an instance of the class or of a subclass; nullptr when none is.
  std::shared_ptr<ZKMState> stateForClass(const ZKMStateClass& stateClass) const;
  template <std::derived_from<ZKMState> T>
  std::shared_ptr<T> stateForClass() const {
    return std::dynamic_pointer_cast<T>(stateForClass(ZKMStateClass::of<T>()));
  }
  // The current state; nullptr before the first transition and after stop.
  std::shared_ptr<ZKMState> currentState() const;

 protected:
  explicit ZKMStateMachine(std::shared_ptr<platform::DispatchQueue> queue);

 private:
  using NodeSet =
      std::unordered_set<std::shared_ptr<ZKMStateNode>, ZKMStateNode::Hash, ZKMStateNode::Equal>;

  void addStateWithParent(const char* operation,
                          const std::shared_ptr<ZKMState>& state,
                          const std::shared_ptr<ZKMState>& parentState,
                          bool hasParent);
  bool containsStateOfClass(const ZKMState& state) const;
  std::shared_ptr<ZKMStateNode> zkm_nodeForState(const std::shared_ptr<ZKMState>& state) const;
  // Run on the queue only.
  void zkm_transitionToStateWithNode(const std::shared_ptr<ZKMStateNode>& node);
  void zkm_updateWithEvent(uint64_t event, const platform::Value& object);
  std::shared_ptr<ZKMStateNode> currentStateNode() const;
  void setCurrentStateNode(const std::shared_ptr<ZKMStateNode>& node);

  const std::shared_ptr<platform::DispatchQueue> queue_;
  std::atomic<bool> active_{false};
  NodeSet stateNodes_;
  // Written on the queue; read there and by currentState() on any thread.
  mutable std::mutex currentMutex_;
  std::weak_ptr<ZKMStateNode> currentStateNode_;
};

}  // namespace vantaline::sdk
