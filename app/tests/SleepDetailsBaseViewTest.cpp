// The dashboard's sleep container: the tile the region's dashboard layout picks, and a region
// without a display configuration signing a signed-in user out while the container still gets a
// tile of the defaults.
#include <gtest/gtest.h>

#include "platform/foundation/NotificationCenter.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "tests/VitalDataTestSupport.h"
#include "vitals/sleep/SleepDetailsBaseView.h"
#include "vitals/sleep/dashboard/SleepDetailsView.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::FeatureType;
using vantaline::isSleepDashboardEnabled;
using vantaline::RegionAppDisplaySettingsConfiguration;

TEST(SleepDashboardLayoutTest, TheRegionsLayoutPicksTheTile) {
  struct Case {
    const char* name;
    Dictionary display;
    std::optional<FeatureType> forced;  // a layout the configuration cannot be read to
    std::optional<bool> compact;
  };
  const Case cases[] = {
      {"no dashboard layouts", {}, std::nullopt, true},
      {"no sleep layout", {{"DASHBOARD_FEATURE", Value(Dictionary{})}}, std::nullopt, true},
      {"standard",
       {{"DASHBOARD_FEATURE", Value(Dictionary{{"SLEEP", Value("STANDARD")}})}},
       std::nullopt,
       true},
      {"extended",
       {{"DASHBOARD_FEATURE", Value(Dictionary{{"SLEEP", Value("EXTENDED")}})}},
       std::nullopt,
       false},
      {"a layout the tile does not know",
       {{"DASHBOARD_FEATURE", Value(Dictionary{{"SLEEP", Value("STANDARD")}})}},
       FeatureType::COMPRESSED,
       std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RegionAppDisplaySettingsConfiguration display(c.display);
    if (c.forced)
      display.dashboardFeatures.sleep = *c.forced;
    EXPECT_EQ(isSleepDashboardEnabled(display), c.compact);
  }
}

class SleepDetailsBaseViewTest : public VitalDataTest {};

TEST_F(SleepDetailsBaseViewTest, NoRegionConfigurationSignsOutAndStillMakesATile) {
  markSignedIn();
  int signOuts = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "forceLogoutUser", [&](const platform::Notification&) { ++signOuts; });
  auto container = vantaline::SleepDetailsBaseView::create(platform::ui::Rect(0, 0, 375, 400));
  platform::RunLoop::main().runUntilIdle();
  platform::NotificationCenter::defaultCenter().removeObserver(token);
  EXPECT_GE(signOuts, 1);
  ASSERT_TRUE(container->sleepView);
  EXPECT_TRUE(std::dynamic_pointer_cast<vantaline::SleepDetailsView>(container->sleepView))
      << "the defaults give the compact tile";
  container->layoutSubviews();
  EXPECT_EQ(container->sleepView->frame(), container->bounds());
  EXPECT_EQ(container->sleepView->superview().get(), container.get());
}

}  // namespace
}  // namespace apptest
