// Storyboard: scenes read from a JSON file, keyed by identifier. A scene names the screen's class
// (registered in the ClassRegistry), its view tree with frames and properties, constraints, texts
// given as localisation keys ({"key": "..."}) or as plain strings, outlets by name (to views and
// constraints), actions from control events to the owner's named actions, segues (whose
// "storyboard" names another storyboard when the destination is a scene there) and table-cell
// prototypes. A screen's view is built when it is first asked for. Nibs use the same format: a
// scene whose outlets and actions go to a file's owner given when it is instantiated. The nib
// named N is the main bundle's resource "N.nib": each of its scenes is one top-level object, in
// the file's order (a scene whose root class is not a view gives a plain object of that class).
// An outlet collection's objects are listed in an array. A node's "inspectables" (a dictionary) set
// the view's design-time properties by name (View::setInspectableValue); a name the view does not
// know is logged. A collection view's "layout" (a dictionary) names its layout's class
// (CollectionViewLayoutClasses; the flow layout when none is named) with the flow values the
// layout reads (CollectionViewFlowLayout::applyInterfaceValues); a class nobody registered is a
// programming error. Instantiating an identifier the storyboard does not have is a programming
// error (an exception); lint() instantiates every scene and reports each outlet left unconnected.
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/Value.h"

namespace platform::ui {

class OutletOwner;
class View;
class ViewController;

class Storyboard : public std::enable_shared_from_this<Storyboard> {
 public:
  // The main bundle's "<name>.storyboard" file (JSON); a missing or broken file is a programming
  // error (an exception).
  static std::shared_ptr<Storyboard> named(const std::string& name);
  static Result<std::shared_ptr<Storyboard>> load(const std::filesystem::path& path,
                                                  std::string name = "");
  static Result<std::shared_ptr<Storyboard>> parse(std::string_view json, std::string name);
  // The main bundle's "<name>.nib" file; a missing or broken file is a programming error.
  static std::shared_ptr<Storyboard> nibNamed(const std::string& name);

  const std::string& name() const { return name_; }
  std::vector<std::string> identifiers() const;
  bool contains(const std::string& identifier) const;

  std::shared_ptr<ViewController> instantiateInitialViewController();
  std::shared_ptr<ViewController> instantiateViewController(const std::string& identifier);
  template <class T>
  std::shared_ptr<T> instantiate(const std::string& identifier) {
    return std::dynamic_pointer_cast<T>(instantiateViewController(identifier));
  }
  // A nib: the scene's root view with its outlets and actions connected to `owner`; without an
  // owner, to the root view itself.
  std::shared_ptr<View> instantiateNib(const std::string& identifier, OutletOwner* owner);
  // Every scene's root object, in the file's order, connected to `owner` (may be nullptr).
  std::vector<std::shared_ptr<Object>> instantiateNibObjects(OutletOwner* owner);

  // Scene texts given as keys are looked up in the main bundle (Bundle::localizedString, so the
  // localisation override applies). This installs a key-to-text function as that override (for
  // tools and tests); nullptr removes the override.
  static void setLocalizer(std::function<std::string(const std::string&)> localizer);
  // Lets an unregistered class name stand as its nearest built-in kind (for the render command,
  // which does not link every screen); off by default and reset between tests.
  static void setAllowsUnknownClasses(bool allow);

  // Instantiates every scene, loads its view and checks its outlets: each one the scene names
  // must exist on the owner and each one the owner declares must be connected. Answers the
  // problems found, one line each ("<identifier>: ...").
  std::vector<std::string> lint();

  // Used by ViewController::performSegue.
  std::shared_ptr<ViewController> destinationOfSegue(const std::string& sceneIdentifier,
                                                     const std::string& segueIdentifier,
                                                     std::string* kind);

 private:
  Storyboard(std::string name, Dictionary scenes, std::string initial);
  // `root`, when given, is the object the scene's root node stands for.
  std::shared_ptr<View> buildScene(const std::string& identifier,
                                   OutletOwner* owner,
                                   std::shared_ptr<Object> root = nullptr);

  std::string name_;
  Dictionary scenes_;
  std::string initial_;
};

}  // namespace platform::ui
