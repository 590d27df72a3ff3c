/*
 * Maps class names to factories and kind tests, and C++ types back to names, in three maps that
 * add fills together under one mutex. Lookups take the stored function out under the lock and run
 * it afterwards. instantiate goes from a name to an object, isKindOf tests an object against a
 * name, and className goes from an object to its name, falling back on the C++ type name. The
 * built-in classes go in on construction and again after every reset.
 */
#include "platform/ui/ClassRegistry.h"

#include <cxxabi.h>

#include <cstdlib>

#include "platform/testing/Reset.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/ProgressRingView.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/StackView.h"
#include "platform/ui/StripedProgressBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebVideoPlayerView.h"
#include "platform/ui/WebView.h"

namespace platform::ui {

// The lambda runs once, on the first call, and also hooks reset() into the test reset list. The
// registry is allocated and never deleted, so it stays usable while other statics are being
// destroyed.
ClassRegistry& ClassRegistry::shared() {
  static ClassRegistry* registry = [] {
    auto* r = new ClassRegistry();
    platform::testing::registerReset("ui.ClassRegistry", [r] { r->reset(); });
    return r;
  }();
  return *registry;
}

ClassRegistry::ClassRegistry() {
  registerBuiltIns();
}

void ClassRegistry::registerBuiltIns() {
  registerClass<View>("View");
  registerClass<Label>("Label");
  registerClass<Button>("Button");
  registerClass<ImageView>("ImageView");
  registerClass<TextField>("TextField");
  registerClass<StackView>("StackView");
  registerClass<ScrollView>("ScrollView");
  registerClass<TableView>("TableView");
  registerClass<TableViewCell>("TableViewCell");
  registerClass<CollectionViewCell>("CollectionViewCell");
  // Made with the flow layout; an interface file's "layout" node replaces it.
  add(
      "CollectionView", typeid(CollectionView),
      [] {
        // The null layout makes setCollectionViewLayout create a CollectionViewFlowLayout, so
        // every instance gets a layout of its own. registerClass does not fit here because it
        // builds with no arguments.
        return std::static_pointer_cast<Object>(std::make_shared<CollectionView>(Rect(), nullptr));
      },
      [](const Object& object) { return dynamic_cast<const CollectionView*>(&object) != nullptr; });
  registerClass<TextView>("TextView");
  registerClass<Switch>("Switch");
  registerClass<ProgressView>("ProgressView");
  registerClass<ProgressRingView>("ProgressRingView");
  registerClass<StripedProgressBar>("StripedProgressBar");
  registerClass<PickerView>("PickerView");
  registerClass<DatePicker>("DatePicker");
  registerClass<WebView>("WebView");
  registerClass<WebVideoPlayerView>("WebVideoPlayerView");
  registerClass<ActivityIndicatorView>("ActivityIndicatorView");
  registerClass<ViewController>("ViewController");
  registerClass<TabBarController>("TabBarController");
  registerClass<NavigationController>("NavigationController");
  registerClass<AlertController>("AlertController");
}

// Registering a name again replaces its factory and test. A type registered under two names can be
// made under both, but className then answers with the later one.
void ClassRegistry::add(const std::string& name,
                        std::type_index type,
                        Factory factory,
                        KindTest isKind) {
  if (!isKind)
    isKind = [type](const Object& object) { return std::type_index(typeid(object)) == type; };
  std::lock_guard lock(mutex_);
  factories_[name] = std::move(factory);
  kinds_[name] = std::move(isKind);
  names_.insert_or_assign(type, name);
}

ClassRegistry::KindTest ClassRegistry::kindTest(const std::string& name) const {
  std::lock_guard lock(mutex_);
  auto it = kinds_.find(name);
  if (it == kinds_.end())
    return [](const Object&) { return false; };
  return it->second;
}

bool ClassRegistry::isKindOf(const Object& object, const std::string& name) const {
  return kindTest(name)(object);
}

std::vector<std::string> ClassRegistry::names() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> out;
  for (const auto& [name, factory] : factories_)
    out.push_back(name);
  return out;
}

bool ClassRegistry::contains(const std::string& name) const {
  std::lock_guard lock(mutex_);
  return factories_.count(name) > 0;
}

std::shared_ptr<Object> ClassRegistry::instantiate(const std::string& name) const {
  Factory f;
  {
    std::lock_guard lock(mutex_);
    auto it = factories_.find(name);
    if (it == factories_.end())
      return nullptr;
    // The copy lets f run with mutex_ free. A constructor that looks up another class here would
    // otherwise deadlock.
    f = it->second;
  }
  return f();
}

std::string ClassRegistry::className(const Object& object) const {
  return className(std::type_index(typeid(object)));
}

std::string ClassRegistry::className(std::type_index type) const {
  {
    std::lock_guard lock(mutex_);
    auto it = names_.find(type);
    if (it != names_.end())
      return it->second;
  }
  // The demangler allocates its result with malloc, hence the free, which accepts the null left by
  // a failure. An unregistered app::ui::HomeView comes out as HomeView; a name without "::" is
  // returned whole.
  int status = 0;
  char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
  std::string name = status == 0 && demangled ? demangled : type.name();
  std::free(demangled);
  auto colon = name.rfind("::");
  return colon == std::string::npos ? name : name.substr(colon + 2);
}

void ClassRegistry::reset() {
  {
    std::lock_guard lock(mutex_);
    factories_.clear();
    kinds_.clear();
    names_.clear();
  }
  // This must stay outside the locked block: registerBuiltIns locks mutex_ again through add, and
  // a std::mutex cannot be locked twice by one thread.
  registerBuiltIns();
}

}  // namespace platform::ui
