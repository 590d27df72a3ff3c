// The common components learn how many device configurations the registry knows.
#include "devices/registry/ConnectedDeviceManager.h"
#include "ui/ComponentContext.h"

namespace vantaline {

namespace {

const bool deviceConfigurationCountInstalled = [] {
  componentContext().deviceConfigurationCount = [] {
    return ConnectedDeviceManager::shared().deviceConfigList().size();
  };
  return true;
}();

}  // namespace

}  // namespace vantaline
