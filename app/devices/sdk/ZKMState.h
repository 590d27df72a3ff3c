// ZKMState: the base of every state of the device SDK's hierarchical state machines, and
// ZKMStateClass, which names a state class (a machine looks states up and transitions by class).
// A state belongs to the one machine it was added to and learns of it then; the machine calls
// didEnter, willExit and shouldHandleEvent on its own serial queue only, so a state needs no locks.
#pragma once

#include <concepts>
#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline::sdk {

class ZKMStateMachine;
class ZKMState;

// A class's plain name, without its namespaces ("InactiveState").
std::string ZKMClassName(const std::type_info& type);

class ZKMStateClass {
 public:
  template <std::derived_from<ZKMState> T>
  static ZKMStateClass of() {
    return ZKMStateClass(
        typeid(T), [](const ZKMState& state) { return dynamic_cast<const T*>(&state) != nullptr; });
  }

  const std::type_index& type() const { return type_; }
  std::string name() const;
  // True when the state is an instance of this class or of a subclass of it.
  bool isKindOf(const ZKMState& state) const { return isKindOf_(state); }

 private:
  ZKMStateClass(const std::type_info& type, bool (*isKindOf)(const ZKMState&))
      : type_(type), isKindOf_(isKindOf) {}

  std::type_index type_;
  bool (*isKindOf_)(const ZKMState&);
};

class ZKMState : public platform::Object, public std::enable_shared_from_this<ZKMState> {
 public:
  // The class operation that makes a state: a new instance of the class.
  template <std::derived_from<ZKMState> T>
  static std::shared_ptr<T> state() {
    return std::make_shared<T>();
  }

  ZKMState() = default;
  ZKMState(const ZKMState&) = delete;
  ZKMState& operator=(const ZKMState&) = delete;
  ~ZKMState() override = default;

  // The machine the state was added to; nullptr before that or once the machine is gone.
  std::shared_ptr<ZKMStateMachine> stateMachine() const { return stateMachine_.lock(); }

  // Called when the machine enters this state (the current state is still its parent).
  virtual void didEnter() {}
  // Called when the machine leaves this state (the current state is still this one).
  virtual void willExit() {}
  // Offered each event while this state or one of its descendants is current; true ends the
  // event's way up the tree. The base handles nothing.
  virtual bool shouldHandleEvent(uint64_t event, const platform::Value& object);

  std::string className() const { return ZKMClassName(typeid(*this)); }
  std::string description() const override;

 private:
  friend class ZKMStateMachine;
  std::weak_ptr<ZKMStateMachine> stateMachine_;
};

}  // namespace vantaline::sdk
