/*
 * Drives the running app for tests: it signs a user in, reaches tabs, the profile and pop-ups, and
 * reads layout and the drawn picture back to judge how a view looks. It holds no state of its own;
 * the helpers work on what the app shares, such as the current delegate's window, the message
 * presenter, the user defaults and the network settings, so their result depends on what the app
 * shows at that moment. Helpers that act on a screen settle the app afterwards, so that the next
 * one finds finished layout. Those named as faults return nothing when all is well and otherwise a
 * sentence on the first thing wrong.
 */
#include "tests/AppTestSupport.h"

#include <algorithm>
#include <cmath>

#include "account/ProfileViewController.h"
#include "account/ProfileViewModel.h"
#include "account/SignInViewController.h"
#include "base/Authentication.h"
#include "base/Milliseconds.h"
#include "history/CustomReadingsDateSelectionView.h"
#include "medication/UserMedication.h"
#include "platform/dispatch/Clock.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/RecordingContext.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/net/NetworkSettings.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "settings/TutorialOverlayManager.h"
#include "shell/AppDelegate.h"
#include "tabs/DashboardTabBarRoot.h"
#include "tabs/DashboardTabBarViewController.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/ThemedButtons.h"
#include "user/UserProfileManager.h"

namespace apptest {

void setOnline(bool online) {
  using Status = platform::net::NetworkReachabilityManager::Status;
  platform::net::NetworkReachabilityManager::setTestingStatus(
      online ? Status::reachableViaEthernetOrWiFi : Status::notReachable);
}

std::unique_ptr<sim::WebServiceStandIn> startStandIn() {
  auto standIn = std::make_unique<sim::WebServiceStandIn>();
  platform::net::NetworkSettings::setWebServiceBaseURL(standIn->baseURL());
  setOnline(true);
  return standIn;
}

vantaline::UserMedication everyDayMedication(const std::string& medicineId,
                                             const std::string& name,
                                             const std::string& dosage,
                                             const std::vector<std::pair<int, int>>& times,
                                             int daysAgo) {
  const platform::Calendar calendar = platform::Calendar::current();
  // The calendar steps back whole days from local midnight, where subtracting 86400 seconds a day
  // would miss midnight across a clock change. With `daysAgo` 0 the medication starts today at
  // midnight.
  const platform::Date start = calendar
                                   .dateByAdding(platform::Calendar::Component::day, -daysAgo,
                                                 calendar.startOfDay(platform::Clock::now()))
                                   .value_or(platform::Clock::now());
  vantaline::UserMedication medication;
  medication.setMedicineID(medicineId);
  medication.setStartDate(vantaline::milliseconds(start));
  // The id is built from the start date read back from the record, so the date must be set first.
  // "m1" starting at 1700000000000 becomes "m1_1700000000000"; two medications with the same
  // medicine id and start day therefore share an id.
  medication.setId(medicineId + "_" + std::to_string(medication.startDate()));
  medication.setMedicineName(name);
  medication.setDosage(dosage);
  // The daily frequency follows the list of times, so two times give 2 and an empty list gives 0
  // with no reminder times.
  medication.setFrequencyDay(static_cast<int64_t>(times.size()));
  std::vector<vantaline::ReminderDay> days;
  for (const char* day :
       {"sunday", "monday", "tuesday", "wednesday", "thursday", "friday", "saturday"})
    days.emplace_back(std::nullopt, day, true, vantaline::ReminderSkipState::none);
  medication.setReminderDays(days);
  std::vector<vantaline::ReminderTime> reminderTimes;
  for (const auto& [hour, minute] : times)
    reminderTimes.emplace_back(hour, minute);
  medication.setReminderTime(reminderTimes);
  medication.setSyncTimestamp(vantaline::currentTimeMilliseconds());
  return medication;
}

void settleRunLoop(platform::ui::AppHarness& app, double seconds) {
  platform::RunLoop::main().runUntil([] { return false; }, platform::secondsToDuration(seconds));
  app.settle();
}

// The dates are put into the fields by code, so the change handler is called by hand after each
// one, as typing would do. The result says whether the set button took the tap, not whether the
// range was accepted.
bool enterCustomRange(platform::ui::AppHarness& app,
                      vantaline::CustomReadingsDateSelectionView& entry,
                      platform::Date firstDay,
                      platform::Date lastDay) {
  vantaline::setDisplayedDate(*entry.startDateTextField, firstDay);
  entry.dateTextFieldDidChange(*entry.startDateTextField);
  vantaline::setDisplayedDate(*entry.endDateTextField, lastDay);
  entry.dateTextFieldDidChange(*entry.endDateTextField);
  const bool tapped = static_cast<bool>(app.tap(entry.setButton));
  app.settle();
  return tapped;
}

// Walks down from the window's top screen through tab bars and navigation stacks, for example
// tabs, then the selected stack, then its top screen. A container with nothing inside is returned
// itself; null comes back when there is no delegate, window or top screen.
std::shared_ptr<platform::ui::ViewController> innermostAppScreen() {
  auto delegate = vantaline::AppDelegate::current();
  auto screen = delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
  while (screen) {
    std::shared_ptr<platform::ui::ViewController> inner;
    if (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(screen))
      inner = navigation->topViewController();
    else if (auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(screen))
      inner = tabs->selectedViewController();
    if (!inner)
      return screen;
    screen = inner;
  }
  return screen;
}

// Null means either that no message shows or that the one showing is another kind of view.
std::shared_ptr<vantaline::CustomAlertView> shownAlert() {
  return std::dynamic_pointer_cast<vantaline::CustomAlertView>(
      platform::ui::MessagePresenter::shared().current());
}

// An alert with an empty message gives an empty string; no value means that there is no alert or
// no label in it.
std::optional<std::string> alertMessage() {
  auto alert = shownAlert();
  if (!alert || !alert->messageLabel)
    return std::nullopt;
  return alert->messageLabel->text();
}

// Looks at the positive button first and then the destructive one, and skips a hidden one even if
// its title matches. The title must be the text as shown, so in the current language. Pass
// `runSeconds` above 0 when the button starts work that needs the run loop, such as a request.
bool tapPopUpButton(platform::ui::AppHarness& app, const std::string& title, double runSeconds) {
  auto alert = shownAlert();
  if (!alert)
    return false;
  for (const auto& button : {alert->positiveButton, alert->destructiveButton}) {
    if (button && !button->isHidden() && button->currentTitle() == title) {
      auto tapped = app.tap(button);
      if (runSeconds > 0)
        settleRunLoop(app, runSeconds);
      else
        app.settle();
      return static_cast<bool>(tapped);
    }
  }
  return false;
}

// Stores the tokens and nothing more: the signed-in flags and the current address are set by
// `markUserSignedIn`.
void saveStandInTokens(const sim::WebServiceStandIn::Tokens& tokens) {
  vantaline::Authentication::saveTokens(platform::Dictionary{{"accessToken", tokens.accessToken},
                                                             {"refreshToken", tokens.refreshToken},
                                                             {"idToken", tokens.idToken},
                                                             {"expiresIn", tokens.expiresIn}});
}

sim::WebServiceStandIn::Tokens signInAtStandIn(sim::WebServiceStandIn& standIn,
                                               const std::string& email,
                                               const std::string& password) {
  standIn.addUser(email, password);
  auto tokens = standIn.issueTokens(email);
  saveStandInTokens(tokens);
  return tokens;
}

bool signInOnTheSignInScreen(platform::ui::AppHarness& app,
                             const std::string& email,
                             const std::string& password) {
  auto delegate = vantaline::AppDelegate::current();
  auto top = delegate && delegate->window() ? delegate->window()->topViewController() : nullptr;
  // Follows navigation stacks but not tab bars, so if the dashboard is showing, the cast below
  // fails and the message names its class.
  while (auto navigation = std::dynamic_pointer_cast<platform::ui::NavigationController>(top))
    top = navigation->topViewController();
  auto screen = std::dynamic_pointer_cast<vantaline::SignInViewController>(top);
  EXPECT_TRUE(screen) << "the sign-in screen shows, not " << (top ? top->className() : "none");
  auto cell = screen ? screen->signInCell() : nullptr;
  if (!cell)
    return false;
  // After a sign-out the screen shows the address already: the user leaves it as it is.
  const bool addressShown = cell->emailTextField->text() == email;
  // Each step runs only if the one before it worked, so a failed entry in a field leaves the
  // button untapped.
  const bool signedIn = (addressShown || app.type(cell->emailTextField, email)) &&
                        app.type(cell->passwordTextField, password) &&
                        app.tap(cell->dashboardButton);
  EXPECT_TRUE(signedIn) << "typing into or tapping the sign-in form";
  // Advancing the app and turning the run loop alternate, so that answers from the first round can
  // start further work and the second round can finish it. The result was fixed before this point:
  // it tells that the form was filled and tapped, and a refused password still returns true.
  app.advance(0.81);
  settleRunLoop(app, 10);
  app.advance(3);
  settleRunLoop(app, 10);
  return signedIn;
}

// Sets the login state, the stored flag and the current address together, without tokens or a
// profile. A test that also sends requests needs tokens from `signInAtStandIn`.
void markUserSignedIn(const std::string& email) {
  vantaline::Authentication::setUserLoggedIn();
  platform::UserDefaults::standard()->setBool(true, "isUserLoggedIn");
  vantaline::UserProfileManager::setCurrentUserEmail(email);
}

namespace {

// Each tutorial step's name is its key in the user defaults. Unseen removes the key instead of
// storing false, which leaves the defaults as if the step had never come up.
void markTutorials(bool seen) {
  auto defaults = platform::UserDefaults::standard();
  auto mark = [&](const std::string& key) {
    if (seen)
      defaults->setBool(true, key);
    else
      defaults->removeObjectForKey(key);
  };
  // The keys come from the manager's own list, so a step added there is covered without a change
  // here.
  for (const auto& screen : vantaline::TutorialOverlayManager::shared().tutorialOverlayDetailList)
    for (const auto& step : screen.messages)
      mark(step.name);
  // The blood-pressure card with symptoms remembers its two tours on their own.
  mark("showForBPDashboard");
  mark("showForSymptomsView");
}

}  // namespace

void markTutorialsSeen() {
  markTutorials(true);
}

void markTutorialsUnseen() {
  markTutorials(false);
}

std::filesystem::path shippedResourcesWithRegion(
    const std::string& prefix,
    const std::function<void(platform::Dictionary& configuration)>& changeRegion,
    const std::set<std::string>& leftOut,
    const std::string& regionFile) {
  namespace fs = std::filesystem;
  // Clears any resource root set earlier, so that the folder read next is the shipped one and not
  // the result of a previous call. The returned folder is not made the root here; that is up to
  // the caller.
  platform::Bundle::setResourceRoot({});
  const fs::path shipped = platform::Bundle::main().resourcePath();
  const fs::path folder = platform::files::makeTemporaryDirectory(prefix);
  for (const auto& entry : fs::directory_iterator(shipped)) {
    const std::string name = entry.path().filename().string();
    // Links go to resolved absolute paths, so they work from the temporary folder. Only top-level
    // names are compared with `leftOut`, and a linked folder comes with everything in it. The
    // region file is not linked, because the changed copy is written under that name as a file of
    // its own.
    if (name != regionFile && leftOut.count(name) == 0)
      fs::create_symlink(fs::canonical(entry.path()), folder / name);
  }
  auto region = platform::Json::parse(*platform::files::readText(shipped / regionFile));
  EXPECT_TRUE(region && region->isDictionary());
  // A region file that is not a dictionary fails the test and leaves the folder without one.
  if (!region || !region->isDictionary())
    return folder;
  platform::Dictionary configuration = *region->asDictionary();
  // The callback edits a copy in memory, so the shipped configuration stays unchanged.
  changeRegion(configuration);
  EXPECT_TRUE(platform::files::writeTextAtomically(
      folder / regionFile, *platform::Json::serialize(platform::Value(configuration))));
  return folder;
}

bool hasLightLineAlongBottom(const platform::ui::View& field, const platform::ui::View& container) {
  // Both rectangles are taken in window coordinates, so the field need not be a direct child of
  // the container. The lines looked for must be.
  const auto box = field.convertRectTo(field.bounds(), nullptr);
  for (const auto& view : container.subviews()) {
    const auto colour = view->backgroundColor();
    // A candidate is visible, at least half opaque, nearly white in every channel and at most 2
    // points high.
    if (view->isHidden() || !colour || colour->alpha < 0.5 || colour->red < 0.9 ||
        colour->green < 0.9 || colour->blue < 0.9 || view->frame().height() > 2)
      continue;
    const auto line = view->convertRectTo(view->bounds(), nullptr);
    // The line may reach past the field but not fall short by more than a point. For a field from
    // 20 to 300 with its bottom at 140, a line from 20.5 to 299.5 ending at 139.5 passes and one
    // starting at 30 does not.
    if (std::abs(line.maxY() - box.maxY()) <= 1 && line.minX() <= box.minX() + 1 &&
        line.maxX() >= box.maxX() - 1)
      return true;
  }
  return false;
}

std::optional<std::string> dropDownArrowFault(platform::ui::View& box,
                                              const std::shared_ptr<platform::ui::ImageView>& arrow,
                                              platform::ui::View& text,
                                              bool rightToLeft) {
  // Without this the frames compared below could be from before the last change.
  box.layoutIfNeeded();
  if (!arrow || !arrow->image())
    return "no arrow picture";
  if (arrow->isHidden() || arrow->alpha() < 0.5)
    return "the arrow is hidden";
  const auto bounds = box.bounds();
  const auto shown = arrow->convertRectTo(arrow->bounds(), &box);
  if (shown.width() < 16 || shown.height() < 16)
    return "the arrow is too small to see";
  // In a box 200 points wide read left to right, this and the next check together place the arrow
  // between 100 and 192; read right to left, between 8 and 100.
  if (shown.minX() < 8 || shown.maxX() > bounds.width() - 8 || shown.minY() < 0 ||
      shown.maxY() > bounds.height())
    return "the arrow is not inside the box";
  if (rightToLeft ? shown.maxX() > bounds.midX() : shown.minX() < bounds.midX())
    return "the arrow is not at the box's trailing end";
  if (std::abs(shown.midY() - bounds.midY()) > 1)
    return "the arrow is not centred in the box's height";
  // The text is drawn into a recording context because the view's frame may reach under the arrow
  // while its words stop short of it. What counts is where each drawn line ends.
  platform::graphics::RecordingContext ink({text.bounds().width(), text.bounds().height()});
  text.draw(ink, text.bounds());
  for (const auto& line : ink.operations(platform::graphics::OperationKind::drawText)) {
    const auto drawn = text.convertRectTo(line.bounds, &box);
    if (rightToLeft ? drawn.minX() < shown.maxX() : drawn.maxX() > shown.minX())
      return "the text \"" + line.text + "\" runs into the arrow";
  }
  return std::nullopt;
}

// Null when the window's root is no tab bar, as well as when the selected tab holds something
// other than a navigation stack.
std::shared_ptr<platform::ui::NavigationController> selectedTabStack() {
  auto delegate = vantaline::AppDelegate::current();
  auto tabs = std::dynamic_pointer_cast<platform::ui::TabBarController>(
      delegate && delegate->window() ? delegate->window()->rootViewController() : nullptr);
  return tabs ? std::dynamic_pointer_cast<platform::ui::NavigationController>(
                    tabs->selectedViewController())
              : nullptr;
}

std::vector<platform::ui::IndexPath> scrollTableToItsEnd(platform::ui::AppHarness& app,
                                                         platform::ui::TableView& table) {
  table.layoutIfNeeded();
  // Content of 1200 points in a table 500 high scrolls to 700. Content shorter than the table
  // would give a negative offset, so the limit of 0 keeps it at the top.
  table.setContentOffset(
      {0, std::max(0.0, table.contentSize().height - table.bounds().size.height)});
  app.settle();
  return table.indexPathsForVisibleRows();
}

std::shared_ptr<platform::db::Database> refreshedDatabase() {
  auto database = platform::db::Database::open();
  // The streamed text is worked out only when the expectation fails, so `error()` is not called on
  // a good result.
  EXPECT_TRUE(database) << database.error().description();
  if (!database)
    return nullptr;
  (*database)->refresh();
  return *database;
}

// Works from whichever tab is selected, by pushing a profile of its own onto that tab's stack. The
// assertions end this function but not the test that called it, so a caller that depends on the
// sign-out should check for a fatal failure.
void signOutOnTheProfile(platform::ui::AppHarness& app) {
  auto tabs = vantaline::dashboardTabBarRoot();
  ASSERT_TRUE(tabs) << "the dashboard's tabs";
  auto profile =
      platform::ui::Storyboard::named("Profile")->instantiate<vantaline::ProfileViewController>(
          "ProfileViewController");
  ASSERT_TRUE(profile);
  auto stack =
      std::dynamic_pointer_cast<platform::ui::NavigationController>(tabs->selectedViewController());
  ASSERT_TRUE(stack);
  stack->pushViewController(profile, false);
  app.settle();
  auto button = profile->navigationItem().rightBarButtonItem();
  ASSERT_TRUE(button && button->action);
  // The bar button's action is called directly rather than through a tap. It brings up the alert,
  // whose positive button then confirms the sign-out.
  button->action(*button);
  app.settle();
  auto alert = shownAlert();
  ASSERT_TRUE(alert && alert->positiveButton);
  alert->positiveButtonAction();
  settleRunLoop(app, 5);
  ASSERT_FALSE(vantaline::Authentication::isUserLoggedIn());
}

bool tapProfileOption(platform::ui::AppHarness& app, const std::string& identifier) {
  vantaline::BaseViewController::showProfileTab();
  app.settle();
  auto navigation = selectedTabStack();
  // The profile is taken from the bottom of the stack, so it is found even when another screen
  // lies on top.
  auto profile = navigation && !navigation->viewControllers().empty()
                     ? std::dynamic_pointer_cast<vantaline::ProfileViewController>(
                           navigation->viewControllers().front())
                     : nullptr;
  EXPECT_TRUE(profile) << "the profile tab";
  if (!profile)
    return false;
  const auto& options = profile->viewModel->profileOptions;
  for (size_t i = 0; i < options.size(); ++i)
    if (options[i][vantaline::ProfileViewModel::KEY_PROFILE_IDENTIFIER] ==
        platform::Value(identifier)) {
      const platform::ui::IndexPath path(0, static_cast<int>(i));
      // A collection view has cells only for items in view, so the option is scrolled there and
      // settled before its cell is asked for.
      profile->profileOptionsCollectionView->scrollToItem(path, false);
      app.settle();
      auto option = profile->profileOptionsCollectionView->cellForItem(path);
      EXPECT_TRUE(option) << identifier;
      if (!option)
        return false;
      const bool tapped = app.tap(option).has_value();
      EXPECT_TRUE(tapped) << identifier;
      app.settle();
      return tapped;
    }
  ADD_FAILURE() << "the profile offers no " << identifier;
  return false;
}

// Checks go from layout to the drawn picture, so a plain misplacement is reported before the
// pixels are read. The box has to be on screen in the window for the picture to show it.
std::optional<std::string> errorBoxFault(const vantaline::ErrorView& box,
                                         const platform::ui::View& row) {
  const auto frame = box.convertRectTo(box.bounds(), nullptr);
  const auto span = row.convertRectTo(row.bounds(), nullptr);
  auto where = [](const platform::ui::Rect& r) {
    return std::to_string(int(r.minX())) + "," + std::to_string(int(r.minY())) + " " +
           std::to_string(int(r.width())) + "x" + std::to_string(int(r.height()));
  };
  if (box.isHidden())
    return "the box is hidden";
  if (std::abs(frame.minX() - span.minX()) > 1 || std::abs(frame.maxX() - span.maxX()) > 1)
    return "the box at " + where(frame) + " does not span its row at " + where(span);
  const auto& label = *box.errorLabel;
  const auto text = label.frame();
  if (std::abs(text.minX() - vantaline::ErrorView::horizontalSpacing) > 0.5 ||
      std::abs(box.bounds().width() - text.maxX() - vantaline::ErrorView::horizontalSpacing) > 0.5)
    return "the message at " + where(text) + " is not 10 points in from the box's sides";
  // Measures the height that the text needs at the label's present width; 10000 stands for no
  // limit. If two lines need 36 points and the label has 18, the message is cut off. The half
  // point allows for rounding.
  const double needed = label.sizeThatFits({text.width(), 10000}).height;
  if (label.text().empty() || text.height() + 0.5 < needed)
    return "the message needs " + std::to_string(int(needed)) + " points, its label is " +
           where(text);
  auto image = platform::ui::snapshotImage();
  if (!image)
    return "no picture: " + image.error().description();
  const double scale = image->scale();
  // Views measure in points and the picture in pixels: at scale 2 the point 10 is pixel 20.
  auto pixel = [&](double x, double y) { return image->pixel(int(x * scale), int(y * scale)); };
  const auto red = vantaline::colorFromHexString("#D35050", 1);
  // Four points in from each side is box background, since the message starts 10 points in, so no
  // letter can disturb the colour.
  for (double x : {frame.minX() + 4, frame.maxX() - 4}) {
    const auto p = pixel(x, frame.midY());
    if (!p || std::abs(p->red - red.red * 255) > 8 || std::abs(p->green - red.green * 255) > 8 ||
        std::abs(p->blue - red.blue * 255) > 8)
      return "no red box drawn at " + std::to_string(int(x)) + "," +
             std::to_string(int(frame.midY()));
  }
  const auto message = label.convertRectTo(label.bounds(), nullptr);
  // Steps by one pixel of the picture, as thin letter strokes could slip through steps of a point.
  // The first nearly white pixel proves that text was drawn and ends the search with no fault.
  for (double y = message.minY(); y < message.maxY(); y += 1 / scale)
    for (double x = message.minX(); x < message.maxX(); x += 1 / scale)
      if (auto p = pixel(x, y); p && p->red > 235 && p->green > 235 && p->blue > 235)
        return std::nullopt;
  return "no white text drawn in " + where(message);
}

std::optional<std::string> mainButtonLookFault(platform::ui::Button& button) {
  const auto font = button.titleLabel()->font();
  if (font.name() != "Lato-Bold" || std::abs(font.pointSize() - 15) > 0.01)
    return "the title reads in " + font.name() + " " + std::to_string(font.pointSize());
  // At scale 1 a point is a pixel, so the frame's coordinates are used as they are.
  auto image = platform::ui::snapshotImage(1);
  if (!image)
    return "no picture: " + image.error().description();
  const auto frame = button.convertRectTo(button.bounds(), nullptr);
  const auto green = vantaline::colorFromHexString("#009E6A", 1);
  auto isGreen = [&](double x, double y) {
    const auto p = image->pixel(int(x), int(y));
    return p && std::abs(p->red - green.red * 255) < 12 &&
           std::abs(p->green - green.green * 255) < 12 && std::abs(p->blue - green.blue * 255) < 12;
  };
  // This comes before the corners, because a button that was not drawn at all would have no green
  // corners and would pass that check.
  if (!isGreen(frame.minX() + 1, frame.midY()))
    return "no green drawn at the middle of the left edge";
  // The far edges lie just outside the button, hence the 1 taken off: a frame from 20 to 120 has
  // its last pixel at 119. A rounded corner shows what is behind the button there.
  for (const auto& corner :
       {std::pair{frame.minX(), frame.minY()}, std::pair{frame.maxX() - 1, frame.minY()},
        std::pair{frame.minX(), frame.maxY() - 1}, std::pair{frame.maxX() - 1, frame.maxY() - 1}})
    if (isGreen(corner.first, corner.second))
      return "a square corner at " + std::to_string(int(corner.first)) + "," +
             std::to_string(int(corner.second));
  return std::nullopt;
}

// Finds the text colour as the darkest pixel within the drawn text, because the smoothed edges of
// letters are blends with the background. That holds for text darker than its background; light
// text on a dark ground would give the ground's colour. No value comes back for empty text, a
// failed picture or text outside it.
std::optional<platform::graphics::Pixel> inkOf(const platform::ui::Label& label) {
  const auto text = label.drawnTextRect();
  if (text.isEmpty())
    return std::nullopt;
  auto image = platform::ui::snapshotImage();
  if (!image)
    return std::nullopt;
  const auto shown = label.convertRectTo(text, nullptr);
  const double scale = image->scale();
  std::optional<platform::graphics::Pixel> darkest;
  auto sum = [](const platform::graphics::Pixel& p) { return p.red + p.green + p.blue; };
  // The sums of the three channels are compared: 40, 40, 40 gives 120 and wins over an edge pixel
  // of 150, 150, 150 with 450.
  for (int y = int(shown.minY() * scale); y < int(shown.maxY() * scale); ++y)
    for (int x = int(shown.minX() * scale); x < int(shown.maxX() * scale); ++x)
      if (auto p = image->pixel(x, y); p && (!darkest || sum(*p) < sum(*darkest)))
        darkest = p;
  return darkest;
}

}  // namespace apptest
