// BaseRegion: a container of vertices with at most one current vertex; the top region is the
// StateMachine itself, an orthogonal region inside a composite state is a Region. The first vertex
// created in a region is its initial state: the region then creates its initial pseudo state with
// one transition to that vertex. A region owns its vertices.
//
// The configuration string of a region ("" without vertices, "[-]" without a current vertex, else
// "[" + the current vertex's debug name + "]") is stored by owners in their tracking records, so
// its form is fixed.
#pragma once

#include <atomic>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "statemachine/BaseTransaction.h"

namespace platform {
class DispatchQueue;
}

namespace velmo {

class BaseState;
class BeginState;
class State;
class StateMachine;
class Transaction;

class BaseRegion {
 public:
  virtual ~BaseRegion();
  BaseRegion(const BaseRegion&) = delete;
  BaseRegion& operator=(const BaseRegion&) = delete;

  bool hasBeginState() const { return hasBeginState_; }
  bool hasSinkState() const { return hasSinkState_; }
  // The current vertex of this region.
  BaseState* focusedBaseState() const { return focusedBaseState_; }
  BaseState* getCurrentState() const { return focusedBaseState_; }
  // Every vertex created in this region, in creation order, the initial pseudo state first.
  const std::vector<std::shared_ptr<BaseState>>& states() const { return states_; }
  BeginState* beginState() const { return beginState_; }
  // The state owning this region; none for the machine.
  State* parentState() const { return parentState_; }

  virtual StateMachine* getStateMachine() const = 0;
  bool isActive() const;
  std::string getDebugString() const;
  // The machine's serial queue and the global concurrent queue.
  std::shared_ptr<platform::DispatchQueue> getSerialQueue() const;
  std::shared_ptr<platform::DispatchQueue> getGlobalQueue() const;

  // The state of this region on the path from `vertex` up to the top (the vertex itself or an
  // ancestor of it), or none when the vertex does not lie under this region.
  BaseState* getDirectlyUnderState(const BaseState* vertex) const;
  bool hasState(const BaseState* vertex) const { return getDirectlyUnderState(vertex) != nullptr; }
  bool isDirectlyUnderState(const BaseState* vertex) const {
    return vertex != nullptr && getDirectlyUnderState(vertex) == vertex;
  }

 protected:
  explicit BaseRegion(State* parent) : parentState_(parent) {}

  // Dispatches the machine's current event (or, without one, the transitions without event) to
  // the active configuration under this region: none when nothing was taken.
  std::optional<PendingLists> transferWithEvent();
  // Enters the initial configuration when the region has no current vertex.
  std::optional<PendingLists> changeInitCompositeState();

 private:
  friend class BaseState;
  friend class BaseHasNullTransactionsState;
  friend class BeginState;
  friend class ChoicePseudoState;
  friend class State;
  friend class StateMachine;

  void storeState(const std::shared_ptr<BaseState>& vertex);
  std::optional<PendingLists> changeStateWithTransactions(TransactionList list);
  bool transferStateWithTransaction(BaseTransaction* transaction);
  PendingLists postProcOfTransaction(PendingLists result);
  // Leaves the current vertex: its exit, the trace entry, then no current vertex.
  void exitCurrentVertex();
  // Whether the vertex is a state with transitions without event (the machine counts the
  // current ones).
  static bool hasCompletions(BaseState* vertex);
  // A region is at its end without a current vertex, without any sink, or in its sink.
  bool isEndRegion() const;
  // A step of the trace the machine logs for a verbose event ("ENTRY:" and the state's name).
  void addTrace(const char* step, const std::string& name) const;

  bool hasBeginState_ = false;
  bool hasSinkState_ = false;
  // Changed on the machine's queue; read from other threads for the debug name.
  std::atomic<BaseState*> focusedBaseState_{nullptr};
  std::vector<std::shared_ptr<BaseState>> states_;
  BeginState* beginState_ = nullptr;
  State* parentState_;
  // The transition without source into the initial pseudo state, made on first use.
  std::shared_ptr<Transaction> initTransaction_;
};

class Region : public BaseRegion {
 public:
  StateMachine* getStateMachine() const override;

 private:
  friend class State;
  explicit Region(State* parent) : BaseRegion(parent) {}
};

}  // namespace velmo
