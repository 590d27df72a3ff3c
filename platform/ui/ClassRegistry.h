// ClassRegistry: screens and views by class name. Scenes name the classes they instantiate,
// storyboard identifiers are class names, and analytics screen names come from class names, so
// every class a scene or a bundle table names registers itself here (the composition root calls
// each subsystem's registration; no self-registering statics). The stand-in's own classes (View,
// Label, Button, ViewController, NavigationController ...) are always registered.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>

#include "platform/foundation/Object.h"

namespace platform::ui {

class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Object>()>;

  static ClassRegistry& shared();

  template <class T>
  void registerClass(const std::string& name) {
    add(name, typeid(T), [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); });
  }
  void add(const std::string& name, std::type_index type, Factory factory);

  bool contains(const std::string& name) const;
  // A new instance, or nullptr for a name nobody registered.
  std::shared_ptr<Object> instantiate(const std::string& name) const;
  template <class T>
  std::shared_ptr<T> instantiate(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(instantiate(name));
  }
  // The registered name of the object's class; else its C++ class name without namespaces.
  std::string className(const Object& object) const;

  // Forgets every class but the stand-in's own.
  void reset();

 private:
  ClassRegistry();
  void registerBuiltIns();

  mutable std::mutex mutex_;
  std::map<std::string, Factory> factories_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace platform::ui
