// ClassRegistry: screens and views by class name. Scenes name the classes they instantiate,
// storyboard identifiers are class names, and analytics screen names come from class names, so
// every class a scene or a bundle table names registers itself here (the composition root calls
// each subsystem's registration; no self-registering statics). The stand-in's own classes (View,
// Label, Button, ViewController, NavigationController ...) are always registered.
// The registry also answers "is this object of the class named X, or of a subclass of it": each
// class registered through registerClass<T> brings the test for T, so a screen or view is matched
// against class lists by name, whatever subclass it is.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform::ui {

class ClassRegistry {
 public:
  using Factory = std::function<std::shared_ptr<Object>()>;
  // True when the object is of the class or of a subclass of it.
  using KindTest = std::function<bool(const Object&)>;

  static ClassRegistry& shared();

  template <class T>
  void registerClass(const std::string& name) {
    add(
        name, typeid(T), [] { return std::static_pointer_cast<Object>(std::make_shared<T>()); },
        [](const Object& object) { return dynamic_cast<const T*>(&object) != nullptr; });
  }
  // Without a kind test the class matches only objects of exactly that type.
  void add(const std::string& name,
           std::type_index type,
           Factory factory,
           KindTest isKind = nullptr);

  bool contains(const std::string& name) const;
  // Every registered name, in order.
  std::vector<std::string> names() const;
  // A new instance, or nullptr for a name nobody registered.
  std::shared_ptr<Object> instantiate(const std::string& name) const;
  template <class T>
  std::shared_ptr<T> instantiate(const std::string& name) const {
    return std::dynamic_pointer_cast<T>(instantiate(name));
  }
  // The registered name of the object's class; else its C++ class name without namespaces.
  std::string className(const Object& object) const;
  // The same for a class.
  std::string className(std::type_index type) const;
  template <class T>
  std::string className() const {
    return className(std::type_index(typeid(T)));
  }
  // True when the object is of the class registered under `name` or of a subclass of it; false
  // for a name nobody registered.
  bool isKindOf(const Object& object, const std::string& name) const;
  // The test isKindOf applies for `name`, looked up once (for walks over many objects); a test
  // that answers false for a name nobody registered.
  KindTest kindTest(const std::string& name) const;

  // Forgets every class but the stand-in's own.
  void reset();

 private:
  ClassRegistry();
  void registerBuiltIns();

  mutable std::mutex mutex_;
  std::map<std::string, Factory> factories_;
  std::map<std::string, KindTest> kinds_;
  std::map<std::type_index, std::string> names_;
};

}  // namespace platform::ui
