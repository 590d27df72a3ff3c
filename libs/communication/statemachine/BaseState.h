// BaseState: a vertex of a region of a state machine (an ordinary state or a pseudo state), and
// SinkState, the final state of a region. A vertex is created in its region and owned by it; it
// refers to its region and machine without owning them. The virtual members below are the
// vertex's part in dispatching an event; only the regions and transitions of the machine call them.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Object.h"
#include "statemachine/BaseTransaction.h"

namespace velmo {

class BaseRegion;
class State;
class StateMachine;

class BaseState : public platform::Object, public std::enable_shared_from_this<BaseState> {
 public:
  ~BaseState() override = default;
  BaseState(const BaseState&) = delete;
  BaseState& operator=(const BaseState&) = delete;

  StateMachine* rootStateMachine() const { return rootStateMachine_; }
  BaseRegion* parentRegion() const { return parentRegion_; }
  const std::optional<std::string>& nameForDebug() const { return nameForDebug_; }

  // The vertex's part of the configuration string: its name, or "" without one.
  virtual std::string getDebugName() const;
  // The name, or "nil" without one (logs).
  std::string description() const override;

 protected:
  BaseState(BaseRegion& region, std::optional<std::string> name);

  // The region a vertex is created in: throws "NullPointerException" ("parentRegion is nil.")
  // when it is missing.
  static BaseRegion& checkRegion(const std::shared_ptr<BaseRegion>& region);
  // Registers a new vertex in its region; throws "IllegalStateException" once the machine is
  // active.
  static void storeIn(BaseRegion& region, const std::shared_ptr<BaseState>& vertex);
  // Throws "IllegalStateException" ("State Machine is active.") once the machine is active.
  void checkNotActive() const;

 private:
  friend class BaseRegion;
  friend class BaseTransaction;
  friend class StateMachine;
  friend class State;

 protected:
  // Transitions without event that are enabled now (none: no transition can be taken).
  virtual std::optional<TransactionList> getTransactionWithoutEvent() { return std::nullopt; }
  // The enabled transition for the machine's current event.
  virtual std::optional<TransactionList> getTransactionWithEvent() { return std::nullopt; }
  // Whether the vertex has finished (do-activity done, every region with a sink in its sink).
  virtual bool isEndState() { return true; }
  // Called on the target of a transition once it has been entered: a composite state enters its
  // regions (the region holding the next target executes `list`); other vertices do nothing.
  virtual PendingLists changeStateWithTransactions(TransactionList* list);
  // Lets the vertex leave at once through an enabled transition without event.
  virtual std::optional<PendingLists> transferWithoutEvent() { return std::nullopt; }
  virtual void entryAction() {}
  virtual void exitAction() {}
  // A transition into this vertex continues through the vertex's own transitions (junctions and
  // the initial pseudo state).
  virtual bool chainsTransitions() const { return false; }
  virtual bool isSinkState() const { return false; }
  // The vertex as an ordinary state, or none (a field, read at every step of a dispatch).
  State* asState() const { return asState_; }

 private:
  StateMachine* rootStateMachine_;
  BaseRegion* parentRegion_;
  std::optional<std::string> nameForDebug_;
  State* asState_ = nullptr;  // set by State::create
};

class SinkState : public BaseState {
 public:
  static std::shared_ptr<SinkState> create(const std::shared_ptr<BaseRegion>& region,
                                           std::optional<std::string> name = std::nullopt);

 private:
  using BaseState::BaseState;
  bool isSinkState() const override { return true; }
};

}  // namespace velmo
