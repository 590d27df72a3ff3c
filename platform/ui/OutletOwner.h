// OutletOwner: the owner side of a scene: named outlets that a scene fills with its views and
// named actions that a scene's controls call. Screens and nib-backed views declare theirs in their
// constructors; Storyboard connects them and its lint checks that every outlet is connected.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Object.h"

namespace platform::ui {

class OutletOwner {
 public:
  virtual ~OutletOwner();

  // Declares an outlet: connecting stores the scene's object in `slot` when it is a T.
  template <class T>
  void declareOutlet(const std::string& name, std::shared_ptr<T>& slot) {
    outlets_[name] = Outlet{[&slot](const std::shared_ptr<Object>& o) {
                              auto t = std::dynamic_pointer_cast<T>(o);
                              if (!t)
                                return false;
                              slot = std::move(t);
                              return true;
                            },
                            [&slot] { return slot != nullptr; }};
  }
  // An outlet collection: every connection appends.
  template <class T>
  void declareOutletCollection(const std::string& name, std::vector<std::shared_ptr<T>>& slot) {
    outlets_[name] = Outlet{[&slot](const std::shared_ptr<Object>& o) {
                              auto t = std::dynamic_pointer_cast<T>(o);
                              if (!t)
                                return false;
                              slot.push_back(std::move(t));
                              return true;
                            },
                            [&slot] { return !slot.empty(); }};
  }
  void declareAction(const std::string& name, std::function<void(Object* sender)> action);

  // False for an undeclared outlet or an object of the wrong class.
  bool connectOutlet(const std::string& name, const std::shared_ptr<Object>& object);
  bool hasOutlet(const std::string& name) const { return outlets_.count(name) > 0; }
  bool isOutletConnected(const std::string& name) const;
  std::vector<std::string> outletNames() const;
  bool hasAction(const std::string& name) const { return actions_.count(name) > 0; }
  // Calls the named action; false when there is none.
  bool performAction(const std::string& name, Object* sender);

 private:
  struct Outlet {
    std::function<bool(const std::shared_ptr<Object>&)> connect;
    std::function<bool()> connected;
  };
  std::map<std::string, Outlet> outlets_;
  std::map<std::string, std::function<void(Object*)>> actions_;
};

}  // namespace platform::ui
