#include "statemachine/BaseState.h"

#include "platform/foundation/Error.h"
#include "statemachine/BaseRegion.h"
#include "statemachine/StateMachine.h"

namespace velmo {

BaseState::BaseState(BaseRegion& region, std::optional<std::string> name)
    : rootStateMachine_(region.getStateMachine()),
      parentRegion_(&region),
      nameForDebug_(std::move(name)) {}

std::string BaseState::getDebugName() const {
  return nameForDebug_.value_or("");
}

std::string BaseState::description() const {
  return nameForDebug_.value_or("nil");
}

BaseRegion& BaseState::checkRegion(const std::shared_ptr<BaseRegion>& region) {
  if (!region)
    throw platform::Exception("NullPointerException", "parentRegion is nil.");
  return *region;
}

void BaseState::storeIn(BaseRegion& region, const std::shared_ptr<BaseState>& vertex) {
  region.storeState(vertex);
}

void BaseState::checkNotActive() const {
  if (rootStateMachine_->isActive())
    throw platform::Exception("IllegalStateException", "State Machine is active.");
}

PendingLists BaseState::changeStateWithTransactions(TransactionList*) {
  return {};
}

std::shared_ptr<SinkState> SinkState::create(const std::shared_ptr<BaseRegion>& region,
                                             std::optional<std::string> name) {
  BaseRegion& r = checkRegion(region);
  std::shared_ptr<SinkState> vertex(new SinkState(r, std::move(name)));
  storeIn(r, vertex);
  return vertex;
}

}  // namespace velmo
