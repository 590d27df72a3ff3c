// The kit's alerts: the card's header by severity, its buttons in a row or a stack, its size and
// scrolling, the header dropped when space runs short, taps, the controller's life on the window,
// the one-call alerts (kit and platform), and a card over a screen as a PNG.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/ui/AppHarness.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Window.h"
#include "ui/ZQAlert.h"
#include "ui/ZQAlertController.h"
#include "ui/ZQAlertView.h"
#include "ui/ZQColor.h"
#include "ui/ZQImage.h"

using namespace ritmova;
using platform::ui::Rect;

namespace {

// Each test gets its own harness and so its own window. Cards are tested in two ways: built
// directly and laid out by hand, or raised through ZQAlert and then looked up on the window.
class EcgKitAlertsTest : public ::testing::Test {
 protected:
  // The order of the titles is the order of the buttons, so a title's position is the index used
  // for buttons() and buttonTapped. The specs have no action.
  static ZQAlertView::Specs specs(std::vector<std::string> titles) {
    ZQAlertView::Specs out;
    for (auto& t : titles)
      out.push_back(ZQAlertViewButtonSpec::specWithText(t, nullptr));
    return out;
  }
  // The card laid out at the size it asks for in the space.
  static std::shared_ptr<ZQAlertView> laidOut(std::shared_ptr<ZQAlertView> view,
                                              Size space = {375, 667}) {
    // The order matters: the card is asked for its size, takes it as its frame, and only then lays
    // out its subviews, whose frames the tests read.
    const Size size = view->sizeThatFits(space);
    view->setFrame(Rect(0, 0, size.width, size.height));
    view->layoutIfNeeded();
    return view;
  }
  // The container on the key window, when an alert is shown.
  std::shared_ptr<ZQAlertContainerView> shownContainer() const {
    // The container is recognised by its type among the window's direct subviews. A null result is
    // how the tests see that no alert is up.
    for (const auto& v : harness.window()->subviews())
      if (auto c = std::dynamic_pointer_cast<ZQAlertContainerView>(v))
        return c;
    return nullptr;
  }

  platform::ui::AppHarness harness;
};

TEST_F(EcgKitAlertsTest, SeverityGivesTheHeaderItsColourAndIcon) {
  struct Case {
    long severity;
    std::optional<Color> color;
    const char* icon;
  };
  // Severities 1 and 2 share an icon and differ in colour. 0 and 5, the values on either side of
  // the known ones, give no header at all.
  const Case cases[] = {{0, std::nullopt, nullptr},
                        {1, ZQColor::red(), "error_exclamation_lg"},
                        {2, ZQColor::yellow(), "error_exclamation_lg"},
                        {3, ZQColor::green(), "success_lg"},
                        {4, ZQColor::blue(), "information_lg"},
                        {5, std::nullopt, nullptr}};
  for (const auto& c : cases) {
    auto view = ZQAlertView::alertViewWithTitle("Title", "Text", c.severity, specs({"OK"}));
    EXPECT_EQ(view->showHeader(), c.color.has_value()) << c.severity;
    // Without a colour there is no header to look at, and the row's icon name is null.
    if (!c.color)
      continue;
    EXPECT_EQ(view->headerColor(), c.color) << c.severity;
    ASSERT_TRUE(view->headerImage()) << c.severity;
    // The images are compared by size only.
    EXPECT_EQ(view->headerImage()->size(), kvq_imageNamed(c.icon)->size()) << c.severity;
  }
  const auto custom = imageWithColor(ZQColor::teal(), Rect(0, 0, 20, 10));
  // The given image takes the place of the icon that severity 3 would bring.
  auto view = ZQAlertView::alertViewWithTitle("T", "D", 3, custom, specs({"OK"}));
  EXPECT_EQ(view->headerImage()->size(), Size(20, 10));
  laidOut(view);
  // The image keeps its own 20 by 10 points and is not stretched to the 60-point header.
  EXPECT_EQ(view->headerImageView()->frame().size, Size(20, 10));
  EXPECT_EQ(view->headerView()->frame().size.height, 60);
}

TEST_F(EcgKitAlertsTest, ShortButtonsStandInARowLongOnesStackFirstAtTheBottom) {
  auto row = laidOut(ZQAlertView::alertViewWithTitle("Title", "Text", 0, specs({"No", "Yes"})));
  const auto& two = row->buttons();
  ASSERT_EQ(two.size(), 2u);
  const double w = row->bounds().size.width;
  // The row reaches one point beyond the card on the left and on the right, so the outer edges of
  // the buttons lie outside it.
  EXPECT_EQ(two[0]->frame().minX(), -1);
  EXPECT_EQ(two[1]->frame().maxX(), w + 1);
  EXPECT_EQ(two[0]->frame().minY(), two[1]->frame().minY());
  EXPECT_EQ(two[0]->frame().maxY(), row->bounds().size.height);
  EXPECT_EQ(two[0]->frame().size.height, 45);

  auto stack = laidOut(ZQAlertView::alertViewWithTitle(
      "Title", "Text", 0,
      specs({"Keep the recording on this phone", "Send the recording to my doctor",
             "Delete the recording for good"})));
  const auto& three = stack->buttons();
  ASSERT_EQ(three.size(), 3u);
  const double h = stack->bounds().size.height;
  for (size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(three[i]->frame().minX(), -1) << i;
    EXPECT_EQ(three[i]->frame().maxX(), stack->bounds().size.width + 1) << i;
    // The bottom edges stand at h, h - 44 and h - 88, so the array runs upwards from the bottom of
    // the card.
    EXPECT_EQ(three[i]->frame().maxY(), h - 44.0 * double(i)) << i;  // the first at the bottom
  }
  EXPECT_EQ(three[0]->titleLabel()->text(), "Keep the recording on this phone");
}

TEST_F(EcgKitAlertsTest, CardIsAtMost400WideAndScrollsWhatDoesNotFit) {
  auto view = ZQAlertView::alertViewWithTitle("Title", "Text", 2, specs({"OK"}));
  // The card leaves 64 points of the width free, up to its limit: 375 - 64 = 311, while 500 - 64 =
  // 436 is cut to 400.
  EXPECT_EQ(view->sizeThatFits({500, 800}).width, 400);
  EXPECT_EQ(view->sizeThatFits({375, 800}).width, 311);

  // In a 500-point container the card is 400 wide, centred.
  auto container = std::make_shared<ZQAlertContainerView>(Rect(0, 0, 500, 700));
  // The container needs both steps: view tells it which card to place, and addSubview puts that
  // card into its hierarchy.
  container->view = view;
  container->addSubview(view);
  container->layoutIfNeeded();
  EXPECT_EQ(view->frame().size.width, 400);
  // (500 - 400) / 2 = 50 points remain on each side.
  EXPECT_EQ(view->frame().minX(), 50);
  EXPECT_EQ(container->backgroundColor(), ZQColors::blackPulsor().withAlpha(0.75));

  std::string longText;
  for (int i = 0; i < 80; ++i)
    longText += "The recording could not be sent because the connection was lost. ";
  auto tall =
      laidOut(ZQAlertView::alertViewWithTitle("Title", longText, 0, specs({"OK"})), {375, 667});
  // The height stops 96 points short of the space, at 571. The text that does not fit scrolls, and
  // the button stays at the bottom edge of the card.
  EXPECT_EQ(tall->bounds().size.height, 667 - 96);
  EXPECT_GT(tall->scrollView()->contentSize().height, tall->scrollView()->frame().size.height);
  EXPECT_EQ(tall->buttons()[0]->frame().maxY(), tall->bounds().size.height);
}

TEST_F(EcgKitAlertsTest, HeaderIsDroppedForGoodWhenTheTextGetsUnder75Points) {
  auto view = ZQAlertView::alertViewWithTitle("Title", "Text", 1, specs({"A", "B"}));
  // A header of 60 and a button row of 44 leave 70 points for the text, which is under 75.
  view->setFrame(Rect(0, 0, 300, 60 + 44 + 70));
  view->layoutIfNeeded();
  EXPECT_FALSE(view->showHeader());
  // This frame would leave 296 points for the text even with a header, but the earlier layout has
  // already cleared showHeader and nothing sets it again. The scroll view therefore starts at the
  // very top.
  view->setFrame(Rect(0, 0, 300, 400));
  view->layoutIfNeeded();
  EXPECT_FALSE(view->showHeader());
  EXPECT_EQ(view->scrollView()->frame().minY(), 0);

  auto roomy = ZQAlertView::alertViewWithTitle("Title", "Text", 1, specs({"A", "B"}));
  // Here 80 points remain for the text, enough to keep the header.
  roomy->setFrame(Rect(0, 0, 300, 60 + 44 + 80));
  roomy->layoutIfNeeded();
  EXPECT_TRUE(roomy->showHeader());
}

TEST_F(EcgKitAlertsTest, TapsRunTheirSpecAndNothingElse) {
  // The start value -1 is no button index, so it shows that no action has run yet.
  int tapped = -1, info = 0;
  // The actions hold references to the locals above, so they may run only within this test.
  ZQAlertView::Specs s = {ZQAlertViewButtonSpec::specWithText("A", [&] { tapped = 0; }),
                          ZQAlertViewButtonSpec::specWithText("B", true, nullptr)};
  // The plain text stays readable through descriptionString even when an attributed text is given
  // as well.
  auto view = ZQAlertView::alertViewWithTitle(std::nullopt, "Plain",
                                              platform::graphics::AttributedString("Attributed"),
                                              std::nullopt, 0, s);
  EXPECT_EQ(view->descriptionString(), "Plain");
  EXPECT_TRUE(view->titleLabel()->isHidden());
  EXPECT_TRUE(view->buttonSpecs()[1].hasEmphasis());
  // Index 1 has no action, and 7 and -1 are outside the list; all three must pass without a crash
  // and without running the action of "A".
  view->buttonTapped(1);
  view->buttonTapped(7);
  view->buttonTapped(-1);
  EXPECT_EQ(tapped, -1);
  view->buttonTapped(0);
  EXPECT_EQ(tapped, 0);

  EXPECT_TRUE(view->descriptionInfoButton()->isHidden());
  // Setting a spec is what makes the info button appear; until then it stays hidden.
  view->setInfoButtonSpec(ZQAlertViewButtonSpec::specWithText("Learn more", [&] { ++info; }));
  EXPECT_FALSE(view->descriptionInfoButton()->isHidden());
  laidOut(view);
  // Without a title the description starts 16 points down.
  EXPECT_EQ(view->descriptionLabel()->frame().minY(), 16);
  view->infoButtonTapped();
  EXPECT_EQ(info, 1);
}

TEST_F(EcgKitAlertsTest, KitAlertLivesOnTheWindowUntilItsButtonDismissesIt) {
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  int handled = 0;
  ZQAlert::showAlertOrangeDefaultTitleOkayToDismissWithError(
      platform::Error::withDescription("Test", 5, "The server did not answer."),
      [&] { ++handled; });
  // Half a second lets the fade-in finish, so that alpha is exactly 1.
  harness.advance(0.5);
  auto container = shownContainer();
  ASSERT_TRUE(container);
  EXPECT_EQ(container->alpha(), 1);
  // A weak pointer watches the controller without keeping it alive, which would spoil the check at
  // the end.
  std::weak_ptr<ZQAlertController> controller = container->controller;
  ASSERT_FALSE(controller.expired()) << "the container keeps the controller";
  auto card = std::dynamic_pointer_cast<ZQAlertView>(container->view);
  ASSERT_TRUE(card);
  EXPECT_EQ(card->titleString(), "Something went wrong.");
  EXPECT_EQ(card->descriptionString(), "The server did not answer.");
  // The method says orange, but the header has the yellow of severity 2.
  EXPECT_EQ(card->headerColor(), ZQColor::yellow());
  EXPECT_TRUE(harness.isShowingText("Okay"));

  ASSERT_TRUE(harness.tap(card->buttons()[0]));
  // The handler runs exactly once for a tap, and the same tap takes the container off the window.
  EXPECT_EQ(handled, 1);
  EXPECT_FALSE(shownContainer());
  // The test still holds the container, and the container held the controller. The controller can
  // be gone only if dismissing also cleared that reference.
  EXPECT_TRUE(controller.expired()) << "nothing keeps a dismissed alert";
}

TEST_F(EcgKitAlertsTest, AnAlertLeftOnScreenGoesWithItsWindow) {
  auto window = std::make_shared<platform::ui::Window>();
  // The alert goes to the key window, so this makes it land on the new window and not on the
  // harness's own.
  window->makeKeyAndVisible();
  ZQAlert::showAlertWithSeverity(1, "Lost", "The recording stopped.", "Close", nullptr, "Retry",
                                 nullptr);
  std::shared_ptr<ZQAlertContainerView> container;
  // shownContainer searches the harness's window only, so the new window is searched here.
  for (const auto& v : window->subviews())
    if (auto c = std::dynamic_pointer_cast<ZQAlertContainerView>(v))
      container = c;
  ASSERT_TRUE(container);
  std::weak_ptr<ZQAlertController> controller = container->controller;
  std::weak_ptr<platform::ui::View> card = container->view;
  ASSERT_FALSE(controller.expired());
  EXPECT_EQ(controller.lock()->containerView(), container);
  // The local reference has to go first, or the container would outlive its window and the checks
  // below would fail.
  container.reset();
  // The harness's window becomes key again before the other one is released, so the app is not
  // left with a key window that is going away.
  harness.window()->makeKey();
  window.reset();
  // No button was tapped, so the usual dismissal did not run; the end of the window alone has to
  // break the cycle.
  EXPECT_TRUE(controller.expired()) << "the container and its controller keep each other";
  EXPECT_TRUE(card.expired());
}

TEST_F(EcgKitAlertsTest, TwoButtonKitAlertRunsTheChosenHandler) {
  harness.show(std::make_shared<platform::ui::ViewController>());
  std::string chosen;
  ZQAlert::showAlertOrangeDefaultWithTitle(
      "Delete?", "The recording goes for good.", "Cancel", [&] { chosen = "cancel"; }, "Delete",
      [&] { chosen = "delete"; });
  harness.settle();
  auto card = std::dynamic_pointer_cast<ZQAlertView>(shownContainer()->view);
  ASSERT_EQ(card->buttons().size(), 2u);
  // The buttons follow the order of the arguments, so "Cancel" is index 0 and "Delete" is index 1.
  EXPECT_EQ(card->buttons()[0]->titleLabel()->text(), "Cancel");
  ASSERT_TRUE(harness.tap(card->buttons()[1]));
  EXPECT_EQ(chosen, "delete");
  EXPECT_FALSE(shownContainer());
}

TEST_F(EcgKitAlertsTest, PlatformAlertsCarryTheirActions) {
  auto screen = std::make_shared<platform::ui::ViewController>();
  harness.show(screen);
  bool removed = false;
  auto alert = ZQAlert::destructiveAlertWithCancelDismissAndTitle(
      "Remove", "Remove the device?", screen, "Remove", [&](auto&) { removed = true; });
  // The cancel action is added by the method itself and comes first; the caller supplies only the
  // destructive one.
  ASSERT_EQ(alert->actions().size(), 2u);
  EXPECT_EQ(alert->actions()[0]->title(), "Cancel");
  EXPECT_EQ(alert->actions()[1]->style(), platform::ui::AlertActionStyle::destructive);
  EXPECT_EQ(harness.presentedAlert(), alert);
  ASSERT_TRUE(harness.tapAlertButton("Remove"));
  EXPECT_TRUE(removed);

  // With a null screen the alert is built and returned but not presented, so a caller can show it
  // later.
  auto unshown = ZQAlert::alertWithOkDismissAndTitle("T", "M", nullptr);
  ASSERT_EQ(unshown->actions().size(), 1u);
  EXPECT_EQ(unshown->actions()[0]->title(), "OK");
  EXPECT_FALSE(unshown->presentingViewController());
}

TEST_F(EcgKitAlertsTest, AlertCardOverAScreenAsAPicture) {
  auto screen = std::make_shared<platform::ui::ViewController>();
  screen->view()->setBackgroundColor(ZQColor::greyOne());
  harness.show(screen);
  ZQAlert::showAlertWithSeverity(3, "Recording saved",
                                 "Your EKG was saved to your history. You can share it as a PDF "
                                 "with your doctor.",
                                 "Close", nullptr, "Share PDF", nullptr);
  // The card must be fully faded in before the picture is taken, or it would come out half
  // transparent.
  harness.advance(0.5);
  const std::filesystem::path folder = std::filesystem::current_path() / "gallery";
  // The folder is made under the working directory of the run; an existing one is no error.
  std::filesystem::create_directories(folder);
  auto written = platform::ui::snapshot(folder / "EcgKit-Alert.png");
  // Only the writing is checked, not the pixels. The message is evaluated only on failure, so
  // error() is not called when a picture was written.
  EXPECT_TRUE(written) << written.error().description();
}

}  // namespace
