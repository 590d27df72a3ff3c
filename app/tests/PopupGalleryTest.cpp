// A gallery of the app's pop-ups over a screen on a phone, drawn to PNGs a person can look at:
// build/app/gallery/PopupGallery-<name>.png.
#include <gtest/gtest.h>

#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "shell/ColorHelpers.h"
#include "ui/CustomAlertView.h"

namespace apptest::popupgallerytest {
namespace {

using vantaline::CustomAlertButtons;
using vantaline::CustomAlertView;

std::shared_ptr<platform::ui::ViewController> backdropScreen() {
  auto screen = std::make_shared<platform::ui::ViewController>();
  screen->view()->setBackgroundColor(vantaline::colorFromHexString("#F2F5F8", 1));
  auto label = std::make_shared<platform::ui::Label>(platform::ui::Rect(20, 80, 335, 40));
  label->setText("A screen behind the pop-up");
  screen->view()->addSubview(label);
  return screen;
}

TEST(PopupGalleryTest, EveryPopupDrawsOverAScreen) {
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  const std::vector<std::pair<const char*, std::function<std::shared_ptr<CustomAlertView>()>>>
      scenes = {
          {"Alert",
           [] {
             auto alert = CustomAlertView::create();
             alert->configure("Your reading could not be transferred. Try again?", "Retry",
                              "Cancel", CustomAlertButtons::positiveAndDestructive, std::nullopt,
                              "I have read the instructions", std::string("Transfer failed"), true);
             return alert;
           }},
          {"NumberedAlert",
           [] {
             auto alert = CustomAlertView::create();
             alert->titleMessageLabel->setText("Sync your monitor");
             alert->configure(
                 std::vector<std::string>{"Turn the monitor on.",
                                          "Tap PLACEHOLDER_SYNC_ICON on the dashboard.",
                                          "Keep the phone close until it finishes."},
                 "OK", "", CustomAlertButtons::positiveOnly, platform::ui::imageNamed("SyncIcon"));
             return alert;
           }},
      };
  for (const auto& [name, make] : scenes) {
    platform::ui::AppHarness harness("phone");
    harness.show(backdropScreen());
    auto alert = make();
    platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
    harness.advance(0.3);
    harness.settle();
    EXPECT_DOUBLE_EQ(alert->window()->windowLevel(), 2001.2);
    auto written = platform::ui::snapshot(folder / (std::string("PopupGallery-") + name + ".png"));
    ASSERT_TRUE(written) << written.error();
    platform::testing::resetAll();
  }
}

}  // namespace
}  // namespace apptest::popupgallerytest
