// Every test of the app starts, after its reset, with the services the composition root installs
// at the app's start, so that code under test asks the app's real services; a test that needs a
// fake passes it to installServices() or launchApplication() as an override.
#include "platform/testing/Reset.h"
#include "shell/CompositionRoot.h"

namespace apptest {
namespace {

const bool kRegistered = [] {
  platform::testing::registerAfterReset("app.services", [] { vantaline::installServices(); });
  return true;
}();

}  // namespace
}  // namespace apptest
