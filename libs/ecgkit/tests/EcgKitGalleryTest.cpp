// Draws the kit's widgets on one screen for a person to look at: a bar in styling 5, the pill,
// text fields idle, active, in error and in drop-down mode, and one button of each style (the
// drop-down button beside the choice it opens). The picture is written to
// gallery/EcgKit-Widgets.png in the test's working folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "platform/testing/Reset.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/ViewController.h"
#include "ui/KVQNavigation.h"
#include "ui/ZQButton.h"
#include "ui/ZQImage.h"
#include "ui/ZQLabel.h"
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

  // What a button shows, its image and its title, in the button's own coordinates.
  const auto shown = [](SizeableButton& b) {
    b.layoutIfNeeded();
    Rect r;
    if (b.currentImage())
      r = r.unionWith(b.imageView()->frame());
    if (!b.currentTitle().empty())
      r = r.unionWith(b.titleLabel()->frame());
    return r;
  };
  // Each button stands in the column with what it shows on the column's centre line, whatever
  // room its insets keep beside that: the drop-down button keeps 8 points after its chevron for
  // a title it has none of.
  const double centreLine = 24 + 327 / 2.0;
  std::vector<std::shared_ptr<SizeableButton>> buttons;
  y += 4;
  auto place = [&](const std::shared_ptr<SizeableButton>& b, const char* text) {
    if (text)
      b->setTitle(text, ControlState::normal);
    Size s = b->sizeThatFits({327, 0});
    b->setFrame(Rect(0, y, s.width, s.height));
    b->setFrame(Rect(centreLine - shown(*b).midX(), y, s.width, s.height));
    view->addSubview(b);
    buttons.push_back(b);
    y += s.height + 10;
  };
  place(ZQButton::primaryButtonWithImage(std::nullopt, nullptr), "Start recording");
  place(ZQButton::secondaryButtonStyle(0, std::nullopt, nullptr), "Save");
  place(ZQButton::secondaryButtonStyle(1, std::nullopt, nullptr), "Retry");
  place(ZQButton::tertiaryButtonWithImage(kvq_imageNamed("Dropdown"), nullptr), "Details");

  // The drop-down button has a chevron and no title: it opens the choice a label beside it
  // shows, so it stands right after that label on the label's line, the two centred on the
  // column together.
  const double chevronGap = 4;
  auto chosen = ZQLabel::bDark();
  chosen->setText("30 seconds");
  chosen->sizeToFit();
  auto dropdown = ZQButton::dropdownButton(nullptr);
  {
    const Size s = dropdown->sizeThatFits({327, 0});
    dropdown->setFrame(Rect(0, 0, s.width, s.height));
    const Rect chevron = shown(*dropdown);
    const double rowHeight = std::max(chosen->frame().height(), s.height);
    const double left = centreLine - (chosen->frame().width() + chevronGap + chevron.width()) / 2;
    chosen->setFrame(Rect(left, y + (rowHeight - chosen->frame().height()) / 2,
                          chosen->frame().width(), chosen->frame().height()));
    dropdown->setFrame(Rect(chosen->frame().maxX() + chevronGap - chevron.minX(),
                            y + (rowHeight - s.height) / 2, s.width, s.height));
    view->addSubview(chosen);
    view->addSubview(dropdown);
    y += rowHeight + 10;
  }
  place(ZQButtons::zqPrimaryButton(), "Continue");

  harness.advance(0.2);
  EXPECT_TRUE(pill->unselectedRightButton()->isHidden());
  for (const auto& b : buttons) {
    const Rect r = shown(*b);
    EXPECT_FALSE(r.isEmpty()) << b->currentTitle() << ": shows nothing";
    EXPECT_NEAR(b->frame().minX() + r.midX(), centreLine, 0.5)
        << b->currentTitle() << ": off the column's centre line";
  }

  // The chevron reads as the control of a choice only beside a label of the screen that shows
  // it: a label with text on the chevron's line, ending just before it.
  const Rect chevron = dropdown->convertRectTo(shown(*dropdown), view.get());
  EXPECT_FALSE(chevron.isEmpty()) << "the drop-down button shows no chevron";
  std::shared_ptr<Label> beside;
  for (const auto& sub : view->subviews())
    if (auto label = std::dynamic_pointer_cast<Label>(sub);
        label && !label->text().empty() && std::abs(label->frame().midY() - chevron.midY()) < 1 &&
        label->frame().maxX() <= chevron.minX() && chevron.minX() - label->frame().maxX() <= 8)
      beside = label;
  ASSERT_TRUE(beside) << "the chevron stands alone, with no label of the choice it opens";
  EXPECT_NEAR(beside->frame().unionWith(chevron).midX(), centreLine, 0.5)
      << "the choice and its chevron are off the column's centre line";
  const std::filesystem::path folder = std::filesystem::current_path() / "gallery";
  std::filesystem::create_directories(folder);
  auto written = snapshot(folder / "EcgKit-Widgets.png");
  EXPECT_TRUE(written) << written.error().description();
  // The pill agrees with the screen it stands on.
  EXPECT_EQ(pill->selectedTextLayer()->string, "Six-Lead EKG");
}

}  // namespace
