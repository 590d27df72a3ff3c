// Draws the kit's widgets on one screen for a person to look at: a bar in styling 5, the pill,
// text fields idle, active, in error and in drop-down mode, and one button of each style. The
// picture is written to gallery/EcgKit-Widgets.png in the test's working folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "ui/KVQNavigation.h"
#include "ui/ZQButton.h"
#include "ui/ZQImage.h"
#include "ui/ZQSegmentedPillControl.h"
#include "ui/ZQTextField.h"

using namespace ritmova;
using namespace platform::ui;

namespace {

class EcgKitGalleryTest : public ::testing::Test {
 protected:
  void SetUp() override { platform::testing::resetAll(); }
  void TearDown() override { platform::testing::resetAll(); }
};

TEST_F(EcgKitGalleryTest, WidgetsScreen) {
  AppHarness harness;
  auto root = std::make_shared<ViewController>();
  auto screen = std::make_shared<ViewController>();
  auto nav = KVQNavigationController::controllerWithOpaqueNavigationBarAndRootViewController(root);
  harness.show(nav);
  nav->pushViewController(screen, false);
  auto back = KVQBarButtonSpec::barButtonSpecWithBackOrCloseButton();
  auto next = KVQBarButtonSpec::barButtonSpecWithNextButton(nullptr);
  auto title = KVQTitleSpec::titleSpecWithText("Six-Lead EKG");
  kvq_setNavigationBar(*screen, &back, &next, &title, 5);
  auto view = screen->view();
  view->setBackgroundColor(Color::whiteColor());

  double y = 8;
  auto pill = ZQSegmentedPillControl::create("Single-Lead EKG", "Six-Lead EKG", {});
  pill->setFrame(Rect(24, y, 327, 40));
  pill->layer()->masksToBounds = true;
  pill->layer()->cornerRadius = 20;
  view->addSubview(pill);
  pill->selectIndex(1);  // the six-lead screen the title and the device name
  y += 56;

  auto addField = [&](const char* placeholder, const char* text) {
    auto f = ZQTextField::create(Rect(24, y, 327, 40));
    f->setPlaceholder(placeholder);
    f->setText(text);
    view->addSubview(f);
    y += 52;
    return f;
  };
  addField("First name", "");
  addField("Last name", "Lovelace")->setActive(true);
  addField("Email", "ada@")->setErrorString("invalid");
  addField("Device", "Six-lead monitor")->setDropDown(true);

  y += 4;
  auto place = [&](const std::shared_ptr<SizeableButton>& b, const char* text) {
    if (text)
      b->setTitle(text, ControlState::normal);
    Size s = b->sizeThatFits({327, 0});
    b->setFrame(Rect(24 + (327 - s.width) / 2, y, s.width, s.height));
    view->addSubview(b);
    y += s.height + 10;
  };
  place(ZQButton::primaryButtonWithImage(std::nullopt, nullptr), "Start recording");
  place(ZQButton::secondaryButtonStyle(0, std::nullopt, nullptr), "Save");
  place(ZQButton::secondaryButtonStyle(1, std::nullopt, nullptr), "Retry");
  place(ZQButton::tertiaryButtonWithImage(kvq_imageNamed("Dropdown"), nullptr), "Details");
  place(ZQButton::dropdownButton(nullptr), nullptr);
  place(ZQButtons::zqPrimaryButton(), "Continue");

  harness.advance(0.2);
  EXPECT_TRUE(pill->unselectedRightButton()->isHidden());
  const std::filesystem::path folder = std::filesystem::current_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = snapshot(folder / "EcgKit-Widgets.png");
  EXPECT_TRUE(written) << written.error().description();
  // The pill agrees with the screen it stands on.
  EXPECT_EQ(pill->selectedTextLayer()->string, "Six-Lead EKG");
}

}  // namespace
