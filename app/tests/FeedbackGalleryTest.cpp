// A gallery of the error box on a form, and of the time wheel and the euro notice in the message
// overlay over the started app's dashboard, on a phone, drawn to PNGs a person can look at:
// build/app/gallery/FeedbackGallery-<name>.png.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/dispatch/Clock.h"
#include "platform/dispatch/VirtualClock.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Locale.h"
#include "platform/testing/Fixtures.h"
#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "tests/GalleryBackdrop.h"
#include "ui/ColorHelpers.h"
#include "ui/CroatiaCurrencyChangeNotice.h"
#include "ui/CustomMessageOverlay.h"
#include "ui/ErrorView.h"
#include "ui/TimeSelectionView.h"
#include "ui/WQFonts.h"

namespace apptest::feedbackgallerytest {
namespace {

std::shared_ptr<platform::ui::Label> galleryLabel(platform::ui::Rect frame,
                                                  const std::string& text) {
  auto label = std::make_shared<platform::ui::Label>(frame);
  label->setFont(vantaline::fontNamed("Lato-Regular", 15));
  label->setText(text);
  return label;
}

// Places the box as a form does: across the screen 20 points from its sides, at a height.
void pinBelow(const std::shared_ptr<platform::ui::View>& root,
              const std::shared_ptr<platform::ui::View>& box,
              double top,
              double height) {
  using platform::ui::LayoutAttribute;
  using platform::ui::LayoutConstraint;
  using platform::ui::LayoutRelation;
  root->addSubview(box);
  LayoutConstraint::activate(
      {LayoutConstraint::create(box, LayoutAttribute::leading, LayoutRelation::equal, root,
                                LayoutAttribute::leading, 1, 20),
       LayoutConstraint::create(root, LayoutAttribute::trailing, LayoutRelation::equal, box,
                                LayoutAttribute::trailing, 1, 20),
       LayoutConstraint::create(box, LayoutAttribute::top, LayoutRelation::equal, root,
                                LayoutAttribute::top, 1, top),
       LayoutConstraint::constant(box, LayoutAttribute::height, height)});
}

// A form with an oxygen and a pulse field, each out of its range, and the error box under each.
std::shared_ptr<platform::ui::ViewController> formScreen() {
  auto screen = std::make_shared<platform::ui::ViewController>();
  auto root = screen->view();
  root->setBackgroundColor(vantaline::colorFromHexString("#F2F5F8", 1));
  auto field = [&](double top, const std::string& title, const std::string& value) {
    root->addSubview(galleryLabel(platform::ui::Rect(20, top, 335, 24), title));
    auto entry =
        std::make_shared<platform::ui::TextField>(platform::ui::Rect(20, top + 30, 335, 44));
    entry->setText(value);
    entry->setBackgroundColor(platform::graphics::Color::whiteColor());
    root->addSubview(entry);
  };
  field(60, "Blood oxygen (%)", "104");
  auto box = vantaline::ErrorView::create();
  box->errorLabel->setText(
      "Enter a value between 70 and 100 percent. Readings outside this range cannot be saved.");
  pinBelow(root, box, 142, 56);
  field(214, "Pulse (bpm)", "212");
  auto oneLine = vantaline::ErrorView::create();
  oneLine->errorLabel->setText("Enter a pulse between 40 and 180.");
  pinBelow(root, oneLine, 296, 44);
  return screen;
}

// The started app's dashboard behind the overlay, while a scene is drawn.
std::optional<apptest::StartedAppBackdrop> backdrop;

TEST(FeedbackGalleryTest, TheErrorBoxAndTheOverlayDraw) {
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  ASSERT_TRUE(platform::files::createDirectories(folder));
  const std::vector<std::pair<const char*, std::function<void(platform::ui::AppHarness&)>>> scenes =
      {
          {"ErrorView", [](platform::ui::AppHarness& app) { app.show(formScreen()); }},
          {"Overlay",
           [](platform::ui::AppHarness& app) {
             backdrop.emplace(app);
             // The time wheel as the reminder's and the manual entry's screens show it: a view of
             // its own, at a fixed height.
             platform::Locale::setCurrent(platform::Locale("en_US"));
             auto picker = vantaline::TimeSelectionView::create();
             picker->setTime(platform::Date(1700000000));
             vantaline::CustomMessageOverlay::show(picker, 300.0);
           }},
          {"EuroNotice",
           [](platform::ui::AppHarness& app) {
             platform::Clock::source().asVirtualClock()->setWallTime(platform::Date(1685577600));
             // The notice is for a user from Croatia, in the European region.
             backdrop.emplace(app, "DE");
             vantaline::showCroatiaCurrencyChangeNotice();
           }},
      };
  for (const auto& [name, build] : scenes) {
    {
      platform::ui::AppHarness app("phone");
      build(app);
      app.advance(0.5);
      app.settle();
      auto written =
          platform::ui::snapshot(folder / (std::string("FeedbackGallery-") + name + ".png"));
      if (backdrop) {
        EXPECT_TRUE(backdrop->dashboardBehind()) << name;
      }
      backdrop.reset();
      ASSERT_TRUE(written) << written.error();
    }
    platform::testing::resetAll();
  }
}

}  // namespace
}  // namespace apptest::feedbackgallerytest
