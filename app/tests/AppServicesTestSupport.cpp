// Every test of the app starts, after its reset, with the services the composition root installs
// at the app's start, so that code under test asks the app's real services; a test that needs a
// fake passes it to installServices() or launchApplication() as an override. Every harness starts
// with the phone of a returning user, who has seen the tutorials (a test of the first use takes
// the marks away with markTutorialsUnseen()) and has closed today's daily report (a test of the
// daily report removes "dailyReportsDate").
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "reports/DailyReportManager.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"

namespace apptest {
namespace {

const bool kRegistered = [] {
  platform::testing::registerAfterReset("app.services", [] { vantaline::installServices(); });
  platform::ui::AppHarness::addSetUpStep("app.tutorialsSeen", [] { markTutorialsSeen(); });
  platform::ui::AppHarness::addSetUpStep("app.dailyReportClosed", [] {
    vantaline::DailyReportManager::shared().saveDailyReportDate();
  });
  return true;
}();

}  // namespace
}  // namespace apptest
