// Helpers shared by the app's screen and service tests: a web-service stand-in the web client
// talks to, the network on or off, the run loop settled with the web requests in flight, the
// custom pop-up on screen found and its buttons tapped, a user signed in at the stand-in as a
// finished sign-in leaves the phone, a record stored in the default database, and the shipped
// resources with a region file of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/db/Database.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/Image.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"
#include "sim/webservice/WebServiceStandIn.h"
#include "ui/CustomAlertView.h"
#include "ui/ErrorView.h"

namespace vantaline {
class CustomReadingsDateSelectionView;
class UserMedication;
}  // namespace vantaline

namespace apptest {

// The network as the reachability monitor reports it: Wi-Fi when online, none when offline.
void setOnline(bool online);
// A web-service stand-in on loopback that the web client's base address points at, on a network
// that is reachable.
std::unique_ptr<sim::WebServiceStandIn> startStandIn();
// A schedule of every weekday at the times (hour, minute), started that many days before today
// (its start the day's first moment), its id "<medicineId>_<start ms>", synchronised now.
vantaline::UserMedication everyDayMedication(const std::string& medicineId,
                                             const std::string& name,
                                             const std::string& dosage,
                                             const std::vector<std::pair<int, int>>& times,
                                             int daysAgo = 10);

// Runs the main run loop for `seconds` of virtual time (long enough for the stand-in to answer
// what was sent), then settles the harness.
void settleRunLoop(platform::ui::AppHarness& app, double seconds = 5.0);

// Types the two days into the shown custom range entry in the region's order, as a user types
// them, and taps its Set button. False when the tap failed.
bool enterCustomRange(platform::ui::AppHarness& app,
                      vantaline::CustomReadingsDateSelectionView& entry,
                      platform::Date firstDay,
                      platform::Date lastDay);

// The screen the user sees in the app's own window: its top screen, inside navigation and tab
// containers; null without a window.
std::shared_ptr<platform::ui::ViewController> innermostAppScreen();

// The custom pop-up on screen, or null.
std::shared_ptr<vantaline::CustomAlertView> shownAlert();
// The message of the custom pop-up on screen; none without a pop-up or without a message label.
std::optional<std::string> alertMessage();
// Taps the visible positive or destructive button of that title on the pop-up on screen, then
// settles the harness, after running the run loop for `runSeconds` when they are more than 0.
// False when there is no such button or the tap failed.
bool tapPopUpButton(platform::ui::AppHarness& app,
                    const std::string& title,
                    double runSeconds = 0.0);

// Stores tokens the stand-in issued as a successful "/login" would have them stored.
void saveStandInTokens(const sim::WebServiceStandIn::Tokens& tokens);
// An account of that address and password at the stand-in, signed in: the tokens it issues are
// stored and returned.
sim::WebServiceStandIn::Tokens signInAtStandIn(sim::WebServiceStandIn& standIn,
                                               const std::string& email,
                                               const std::string& password);
// The user types the address (unless the screen shows it already, as after a sign-out) and
// password into the sign-in screen the started app shows (the top screen of its window) and taps
// sign-in; the run loop settles after the routing. False, with
// a test failure, when the sign-in screen is not shown or a step fails.
bool signInOnTheSignInScreen(platform::ui::AppHarness& app,
                             const std::string& email,
                             const std::string& password);
// The phone's sign-in state as a finished sign-in leaves it: the marker file, the
// "isUserLoggedIn" default and the current user's address.
void markUserSignedIn(const std::string& email);

// The started app's selected tab's navigation stack (from the app delegate's window); null when
// the window's root is no tab bar or the tab holds no navigation stack.
std::shared_ptr<platform::ui::NavigationController> selectedTabStack();
// Shows the profile tab of the started app and taps the option of the profile grid with that
// identifier (scrolled into view), then settles the harness. False, with a test failure, when
// the profile tab or the option is missing or the tap failed.
bool tapProfileOption(platform::ui::AppHarness& app, const std::string& identifier);

// A user who has been through every tutorial: each step of the shipped catalogue counts as seen,
// so the dashboard starts none by itself. markTutorialsUnseen() takes the marks away again (a
// first use).
void markTutorialsSeen();
void markTutorialsUnseen();

// The table scrolled to its end (the content's foot at its bottom edge) and the app settled: the
// rows then in sight.
std::vector<platform::ui::IndexPath> scrollTableToItsEnd(platform::ui::AppHarness& app,
                                                         platform::ui::TableView& table);

// The default database, refreshed to read what other connections wrote since it was last read;
// nullptr (and a test failure) when it cannot be opened.
std::shared_ptr<platform::db::Database> refreshedDatabase();

// The profile screen pushed on the selected tab, its sign-out button tapped and confirmed: the user
// is signed out.
void signOutOnTheProfile(platform::ui::AppHarness& app);

// Adds the record to the default database, or updates the stored one.
template <class Record>
void storeRecord(Record& record) {
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database) << database.error().description();
  auto written =
      (*database)->write([&] { (*database)->add(record, platform::db::UpdatePolicy::all); });
  ASSERT_TRUE(written) << written.error().description();
}

// Whether a light line (a view at most 2 points high, mostly opaque white) among the subviews of
// `container` runs along the whole bottom edge of `field`: how a field without a frame of its own
// shows on a coloured form.
bool hasLightLineAlongBottom(const platform::ui::View& field, const platform::ui::View& container);

// What is wrong with a shown error box as the user sees it on screen, or nullopt when nothing is:
// the box must run from the left to the right edge of `row` (the field it explains), its label
// must stand 10 points in from the sides and be tall enough for the whole message, and the
// drawn picture must show the box's red at both ends and white text inside.
std::optional<std::string> errorBoxFault(const vantaline::ErrorView& box,
                                         const platform::ui::View& row);

// What is wrong with the arrow that tells the user `box` opens a list to choose from, or nullopt
// when nothing is: the arrow must be shown with its picture inside the box, in its trailing half
// (the leading half under right-to-left), at least 8 points from the box's edges, centred in the
// box's height, and clear of the lines of text `text` draws (the field or label that shows the
// choice, inside the box or the box itself). Lays the box out first.
std::optional<std::string> dropDownArrowFault(platform::ui::View& box,
                                              const std::shared_ptr<platform::ui::ImageView>& arrow,
                                              platform::ui::View& text,
                                              bool rightToLeft);

// The darkest colour drawn on screen inside the label's text (its drawn text rectangle in the
// window): the colour the text reads in, as far as the pixels show it. nullopt without a picture
// or text.
std::optional<platform::graphics::Pixel> inkOf(const platform::ui::Label& label);

// What is wrong with a screen's main green button as the user sees it on screen, or nullopt when
// nothing is: its green must fill the middle of its left edge but leave its outermost corner
// pixels to what lies behind (rounded corners), and its title must read in Lato-Bold 15.
std::optional<std::string> mainButtonLookFault(platform::ui::Button& button);

// A new temporary folder (its name begins with `prefix`) that holds links to the shipped
// resources, except the files named in `leftOut`, and the region file `regionFile` (the
// North-American one unless named) of the shipped resources as `changeRegion` changes its
// configuration. The main bundle is left on the shipped resources: the caller points it at the
// folder when it has added what it needs.
std::filesystem::path shippedResourcesWithRegion(
    const std::string& prefix,
    const std::function<void(platform::Dictionary& configuration)>& changeRegion,
    const std::set<std::string>& leftOut = {},
    const std::string& regionFile = "NADefaultConfiguration.json");

}  // namespace apptest
