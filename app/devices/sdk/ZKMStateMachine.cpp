/*
 * Runs a tree of states on a dispatch queue. Public calls check their arguments on the caller's
 * thread, so misuse throws there, and then post a block that does the work on the queue. Parents
 * must be added before their children, and the whole tree before starting, because adding throws
 * while the machine is active. Posted transitions and events test the active flag again when they
 * run, since a stop may have run in between. The current node is a weak pointer under a mutex,
 * while the node set has no lock.
 */
#include "devices/sdk/ZKMStateMachine.h"

#include <string>
#include <vector>

#include "devices/sdk/ZKMLog.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Error.h"

namespace vantaline::sdk {

namespace zkmmachine {

constexpr const char* kInvalidArgument = "NSInvalidArgumentException";
constexpr const char* kGeneric = "NSGenericException";
constexpr const char* kInternalInconsistency = "NSInternalInconsistencyException";

// Joins operation and reason with a colon, as in "-[ZKMStateMachine addState:]: state cannot be
// nil". Being noreturn, it lets callers use it as a guard and dereference the checked pointer on
// the next lines.
[[noreturn]] void raise(const char* name, const char* operation, const std::string& reason) {
  throw platform::Exception(name, std::string(operation) + ": " + reason);
}

constexpr const char* kRunning = "operation cannot be performed during state machine running";

}  // namespace zkmmachine

// The constructor is protected, which make_shared cannot reach, hence the plain new. A shared_ptr
// must own the machine before any other call, as shared_from_this and weak_from_this depend on it.
std::shared_ptr<ZKMStateMachine> ZKMStateMachine::create(
    std::shared_ptr<platform::DispatchQueue> queue) {
  return std::shared_ptr<ZKMStateMachine>(new ZKMStateMachine(std::move(queue)));
}

ZKMStateMachine::ZKMStateMachine(std::shared_ptr<platform::DispatchQueue> queue)
    : queue_(queue ? std::move(queue) : platform::DispatchQueue::main()) {}

ZKMStateMachine::~ZKMStateMachine() = default;

bool ZKMStateMachine::containsStateOfClass(const ZKMState& state) const {
  for (const auto& node : stateNodes_) {
    const ZKMState& held = *node->state();
    // Compares exact dynamic types, so a class and its subclass can both be added, although
    // stateForClass with the base class matches either of them.
    if (typeid(held) == typeid(state))
      return true;
  }
  return false;
}

void ZKMStateMachine::addState(const std::shared_ptr<ZKMState>& state) {
  using namespace zkmmachine;
  const char* op = "-[ZKMStateMachine addState:]";
  if (!state)
    raise(kInvalidArgument, op, "state cannot be nil");
  if (active())
    raise(kGeneric, op, kRunning);
  // Nodes of the same class compare equal, so without this check the insert below would silently
  // keep the old node and drop the new one.
  if (containsStateOfClass(*state))
    raise(kInternalInconsistency, op, state->className() + " class already has been added");
  // A weak link, because the machine already owns the state through its node and a strong one
  // would form a cycle. It is set after the checks, so a rejected state stays untouched.
  state->stateMachine_ = weak_from_this();
  stateNodes_.insert(std::make_shared<ZKMStateNode>(state, nullptr));
}

void ZKMStateMachine::addState(const std::shared_ptr<ZKMState>& state,
                               const std::shared_ptr<ZKMState>& parentState) {
  using namespace zkmmachine;
  const char* op = "-[ZKMStateMachine addState:toParentState:]";
  if (!state)
    raise(kInvalidArgument, op, "state cannot be nil");
  if (active())
    raise(kGeneric, op, kRunning);
  // A null parent finds no node either, so it raises the same error as a parent that was never
  // added.
  auto parentNode = zkm_nodeForState(parentState);
  if (!parentNode)
    raise(kInternalInconsistency, op, "parentState must have been added");
  if (containsStateOfClass(*state))
    raise(kInternalInconsistency, op, state->className() + " class already has been added");
  state->stateMachine_ = weak_from_this();
  stateNodes_.insert(std::make_shared<ZKMStateNode>(state, parentNode));
}

void ZKMStateMachine::addState(const std::shared_ptr<ZKMState>& state,
                               const ZKMStateClass& parentStateClass) {
  // The parent is looked up first: with a null state and an unknown parent class, the parent error
  // is the one raised.
  auto parent = stateForClass(parentStateClass);
  if (!parent)
    zkmmachine::raise(zkmmachine::kInternalInconsistency,
                      "-[ZKMStateMachine addState:toParentStateClass:]",
                      "parentStateClass must have been added");
  addState(state, parent);
}

void ZKMStateMachine::startWithInitialState(const std::shared_ptr<ZKMState>& initialState) {
  using namespace zkmmachine;
  const char* op = "-[ZKMStateMachine startWithInitialState:]";
  if (stateNodes_.empty())
    raise(kInternalInconsistency, op, "state not added");
  if (active())
    raise(kGeneric, op, kRunning);
  auto node = zkm_nodeForState(initialState);
  if (!node)
    raise(kInternalInconsistency, op, "initialState must have been added");
  // Set before posting, so a second start or an addState right after this call is already refused,
  // and transitions posted behind the entry block find the machine active.
  active_.store(true);
  queue_->async([self = shared_from_this(), node] { self->zkm_transitionToStateWithNode(node); });
}

void ZKMStateMachine::startWithInitialStateClass(const ZKMStateClass& initialStateClass) {
  auto state = stateForClass(initialStateClass);
  if (!state)
    zkmmachine::raise(zkmmachine::kInternalInconsistency,
                      "-[ZKMStateMachine startWithInitialStateClass:]",
                      "initialStateClass must have been added");
  startWithInitialState(state);
}

void ZKMStateMachine::stop() {
  if (!active())
    return;
  queue_->async([self = shared_from_this()] {
    // Exits run while the machine still counts as active. Events and transitions that willExit
    // handlers post land behind this block and are dropped, unless the machine has been started
    // again by then.
    self->zkm_transitionToStateWithNode(nullptr);
    self->active_.store(false);
  });
}

void ZKMStateMachine::transitionToState(const std::shared_ptr<ZKMState>& state) {
  using namespace zkmmachine;
  const char* op = "-[ZKMStateMachine transitionToState:]";
  if (!state)
    raise(kInvalidArgument, op, "state cannot be nil");
  auto node = zkm_nodeForState(state);
  if (!node)
    raise(kInternalInconsistency, op, "state must have been added");
  queue_->async([self = shared_from_this(), node] {
    if (self->active())
      self->zkm_transitionToStateWithNode(node);
  });
}

void ZKMStateMachine::transitionToStateClass(const ZKMStateClass& stateClass) {
  auto state = stateForClass(stateClass);
  if (!state)
    zkmmachine::raise(zkmmachine::kInternalInconsistency,
                      "-[ZKMStateMachine transitionToStateClass:]",
                      "stateClass must have been added");
  transitionToState(state);
}

void ZKMStateMachine::updateWithEvent(uint64_t event, platform::Value object) {
  queue_->async([self = shared_from_this(), event, object = std::move(object)] {
    if (self->active())
      self->zkm_updateWithEvent(event, object);
  });
}

void ZKMStateMachine::updateWithEvent(uint64_t event, platform::Value object, double delay) {
  // A delayed event does not keep the machine alive.
  queue_->asyncAfter(delay, [weak = weak_from_this(), event, object = std::move(object)] {
    // The strong reference taken here keeps the machine alive until the handler returns.
    auto self = weak.lock();
    if (self && self->active())
      self->zkm_updateWithEvent(event, object);
  });
}

std::shared_ptr<ZKMState> ZKMStateMachine::stateForClass(const ZKMStateClass& stateClass) const {
  // The set is unordered, so when several added states match a base class, which one is returned
  // is unspecified.
  for (const auto& node : stateNodes_)
    if (stateClass.isKindOf(*node->state()))
      return node->state();
  return nullptr;
}

std::shared_ptr<ZKMState> ZKMStateMachine::currentState() const {
  auto node = currentStateNode();
  return node ? node->state() : nullptr;
}

std::shared_ptr<ZKMStateNode> ZKMStateMachine::zkm_nodeForState(
    const std::shared_ptr<ZKMState>& state) const {
  if (!state)
    return nullptr;
  for (const auto& node : stateNodes_)
    if (node->state() == state)
      return node;
  return nullptr;
}

std::shared_ptr<ZKMStateNode> ZKMStateMachine::currentStateNode() const {
  std::lock_guard lock(currentMutex_);
  return currentStateNode_.lock();
}

void ZKMStateMachine::setCurrentStateNode(const std::shared_ptr<ZKMStateNode>& node) {
  std::lock_guard lock(currentMutex_);
  currentStateNode_ = node;
}

void ZKMStateMachine::zkm_transitionToStateWithNode(const std::shared_ptr<ZKMStateNode>& target) {
  auto current = currentStateNode();
  // A transition to the current state does nothing: neither willExit nor didEnter is called.
  if (current == target)
    return;
  std::vector<std::shared_ptr<ZKMStateNode>> from;
  std::vector<std::shared_ptr<ZKMStateNode>> to;
  if (current)
    from = current->stateNodeHierarchy();
  if (target)
    to = target->stateNodeHierarchy();
  size_t shared = 0;
  // Counts the common ancestors from the root. Going from ActiveState > ServicesDiscoveringState
  // to ActiveState > IncludedServicesDiscoveringState gives 1, so ActiveState is neither left nor
  // entered again. If the target is itself an ancestor of the current state, the inner states exit
  // and nothing is entered.
  while (shared < from.size() && shared < to.size() && from[shared]->state() == to[shared]->state())
    ++shared;
  // The index runs one above the element because size_t is unsigned and could not drop below zero
  // to end the loop.
  for (size_t i = from.size(); i > shared; --i) {
    const auto& node = from[i - 1];
    ZKMLogI("%@ exit", node->state()->className());
    node->state()->willExit();
    // Moved up only after willExit, so the handler still sees its own state as current. Leaving a
    // root sets null.
    setCurrentStateNode(node->parentStateNode());
  }
  for (size_t i = shared; i < to.size(); ++i) {
    const auto& node = to[i];
    ZKMLogI("%@ enter", node->state()->className());
    // During didEnter the current state is still the parent, or null for a root.
    node->state()->didEnter();
    setCurrentStateNode(node);
  }
}

void ZKMStateMachine::zkm_updateWithEvent(uint64_t event, const platform::Value& object) {
  auto current = currentStateNode();
  if (!current)
    return;
  auto hierarchy = current->stateNodeHierarchy();
  // Handlers can only queue transitions, so the branch being walked stays current until the event
  // is done.
  for (auto it = hierarchy.rbegin(); it != hierarchy.rend(); ++it)
    if ((*it)->state()->shouldHandleEvent(event, object))
      return;
}

}  // namespace vantaline::sdk
