#include "platform/ui/OutletOwner.h"

namespace platform::ui {

OutletOwner::~OutletOwner() = default;

void OutletOwner::declareAction(const std::string& name, std::function<void(Object*)> action) {
  actions_[name] = std::move(action);
}

bool OutletOwner::connectOutlet(const std::string& name, const std::shared_ptr<Object>& object) {
  auto it = outlets_.find(name);
  return it != outlets_.end() && object && it->second.connect(object);
}

bool OutletOwner::isOutletConnected(const std::string& name) const {
  auto it = outlets_.find(name);
  return it != outlets_.end() && it->second.connected();
}

std::vector<std::string> OutletOwner::outletNames() const {
  std::vector<std::string> names;
  for (auto& [n, _] : outlets_)
    names.push_back(n);
  return names;
}

bool OutletOwner::performAction(const std::string& name, Object* sender) {
  auto it = actions_.find(name);
  if (it == actions_.end())
    return false;
  auto action = it->second;  // the action may redeclare itself
  action(sender);
  return true;
}

}  // namespace platform::ui
