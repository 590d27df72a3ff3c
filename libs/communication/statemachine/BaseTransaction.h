// BaseTransaction: a transition of a state machine, from a source vertex to a target vertex (none
// for an internal transition), with ordered guards and actions. Transaction is the ordinary kind
// with an optional guard; TransactionWithoutGuard is built without one (the single transition of a
// pass-through junction, the two branches of a choice).
//
// A transition is owned by its source vertex; its references to source and target do not own.
#pragma once

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "statemachine/StateMachineCallbacks.h"

namespace velmo {

class BaseState;
class BaseRegion;
class StateMachine;
class BaseTransaction;

// A compound transition: the transitions to take one after another, as far as the region executing
// them can place their targets. Nearly every compound transition has a few steps (an event
// transition and the junctions it runs through): those stay in the list itself, only a longer one
// takes storage of its own, so finding and taking a transition allocates nothing.
class TransactionList {
 public:
  using value_type = BaseTransaction*;
  using const_iterator = BaseTransaction* const*;

  TransactionList() = default;
  // A list of one step (the commonest).
  explicit TransactionList(BaseTransaction* item) : size_(1) { inline_[0] = item; }
  TransactionList(std::initializer_list<BaseTransaction*> items) {
    for (BaseTransaction* item : items)
      push_back(item);
  }
  TransactionList(const TransactionList& other) { append(other); }
  TransactionList(TransactionList&& other) noexcept { take(other); }
  TransactionList& operator=(const TransactionList& other) {
    if (this != &other) {
      clear();
      append(other);
    }
    return *this;
  }
  TransactionList& operator=(TransactionList&& other) noexcept {
    if (this != &other) {
      clear();
      take(other);
    }
    return *this;
  }

  bool empty() const { return size_ == 0; }
  size_t size() const { return size_; }
  BaseTransaction* front() const { return data()[0]; }
  BaseTransaction* operator[](size_t i) const { return data()[i]; }
  const_iterator begin() const { return data(); }
  const_iterator end() const { return data() + size_; }

  void push_back(BaseTransaction* item) {
    if (!spilled_.empty() || size_ == kInline) {
      if (spilled_.empty())
        spilled_.assign(inline_, inline_ + size_);
      spilled_.push_back(item);
    } else {
      inline_[size_] = item;
    }
    ++size_;
  }
  void append(const TransactionList& other) {
    for (BaseTransaction* item : other)
      push_back(item);
  }
  // Drops the first step (the one just taken).
  void popFront() {
    if (size_ == 0)
      return;
    if (!spilled_.empty())
      spilled_.erase(spilled_.begin());
    else
      for (size_t i = 1; i < size_; ++i)
        inline_[i - 1] = inline_[i];
    --size_;
  }
  void clear() {
    spilled_.clear();
    size_ = 0;
  }

 private:
  static constexpr size_t kInline = 6;
  BaseTransaction* const* data() const { return spilled_.empty() ? inline_ : spilled_.data(); }
  void take(TransactionList& other) {
    size_ = other.size_;
    spilled_ = std::move(other.spilled_);
    if (spilled_.empty())
      std::copy(other.inline_, other.inline_ + other.size_, inline_);
    other.spilled_.clear();
    other.size_ = 0;
  }

  BaseTransaction* inline_[kInline] = {};
  size_t size_ = 0;
  // The steps of a list longer than kInline (empty otherwise).
  std::vector<BaseTransaction*> spilled_;
};
// What a region hands upwards after executing transitions: lists that an enclosing region has to
// continue because their next target lies outside the region.
using PendingLists = std::vector<TransactionList>;

// Adds the lists of `from`, when there are any, to `to`.
inline void appendPending(PendingLists& to, std::optional<PendingLists>&& from) {
  if (!from || from->empty())
    return;
  if (to.empty()) {
    to = std::move(*from);
    return;
  }
  for (auto& list : *from)
    to.push_back(std::move(list));
}

class BaseTransaction : public std::enable_shared_from_this<BaseTransaction> {
 public:
  virtual ~BaseTransaction() = default;
  BaseTransaction(const BaseTransaction&) = delete;
  BaseTransaction& operator=(const BaseTransaction&) = delete;

  // The machine of the source vertex; none when there is no source.
  StateMachine* rootStateMachine() const { return rootStateMachine_; }
  const std::optional<std::string>& transactionName() const { return transactionName_; }
  BaseState* srcState() const { return srcState_; }
  // The target; none means an internal transition.
  BaseState* nextState() const { return nextState_; }
  const std::vector<ActionBlock>& actions() const { return actions_; }
  const std::vector<GuardBlock>& guards() const { return guards_; }

  // Append one more action or guard (a missing one is ignored); return the transition.
  std::shared_ptr<BaseTransaction> addAction(ActionBlock action);
  std::shared_ptr<BaseTransaction> addGuard(GuardBlock guard);

 protected:
  // Throws "illegalArgumentException" ("StateMachine is different ") when source and target
  // belong to different machines.
  BaseTransaction(BaseState* src,
                  BaseState* next,
                  ActionBlock action,
                  GuardBlock guard,
                  std::optional<std::string> name);

 private:
  friend class BaseRegion;
  friend class BaseState;
  friend class BaseHasNullTransactionsState;
  friend class BaseHasNullTransactionState;
  friend class ChoicePseudoState;
  friend class State;

  // The enabled transition list: none when a guard on the path is false; a transition into a
  // junction is enabled only together with the junction's own enabled transitions.
  std::optional<TransactionList> getTransactions();
  // Runs the actions in order with the machine's current event and argument; an exception of one
  // action is logged and the next runs.
  void action();

  StateMachine* rootStateMachine_ = nullptr;
  std::optional<std::string> transactionName_;
  BaseState* srcState_ = nullptr;
  BaseState* nextState_ = nullptr;
  std::vector<ActionBlock> actions_;
  std::vector<GuardBlock> guards_;
};

class Transaction : public BaseTransaction {
 public:
  static std::shared_ptr<Transaction> create(BaseState* src,
                                             BaseState* next,
                                             ActionBlock action,
                                             GuardBlock guard,
                                             std::optional<std::string> name);

 private:
  using BaseTransaction::BaseTransaction;
};

class TransactionWithoutGuard : public BaseTransaction {
 public:
  // Throws "IllegalArgumentException" when the target is missing ("Argument is nil") or is a
  // guarded junction.
  static std::shared_ptr<TransactionWithoutGuard> create(BaseState* src,
                                                         BaseState* next,
                                                         ActionBlock action,
                                                         std::optional<std::string> name);

 private:
  using BaseTransaction::BaseTransaction;
};

}  // namespace velmo
