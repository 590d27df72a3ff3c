// The screen crawl: the app started as `vantaline` starts it (launchApplication(), the simulated
// radio, the web-service stand-in on loopback, the virtual clock; no app service installed here)
// for a user and device of a start, then driven as a curious person would: on each screen every
// visible control is tapped in turn (buttons, bar buttons, switches, tab items, views that take a
// tap, the rows of each table section and the items of each collection section up to a bound,
// alert and pop-up buttons), the main queue runs until it is idle, the screen landed on is recorded
// (the class of the top screen and what it presents), and the crawl goes back (alert cancel,
// pop-up close, dismiss, back button, the tab it came from) or, when that does not lead back,
// follows the taps again from a screen on the way there (or, when that fails, from a fresh
// start). Breadth first: the screens one tap from the start are crawled before those two taps
// away, so the bound on taps leaves out the farthest. Bounded by depth and by taps; the ways
// between the app's main parts (a tab, the side menu's button and its entries) cost no depth.
// A choice list (a table whose row, chosen, puts a button beside it in sight, as "Next" under the
// device choice) has each of its rows chosen once and followed by that button. A form is filled in
// as a person fills it before going on (ScreenCrawlForms.h): once with one invalid value, whose
// answer is recorded, then validly; the taps after it are made on the form filled. A start may
// give a road, the way a person goes from where the app opens (a new user's sign-up to the first
// dashboard), which the crawl follows before it spreads out. Each distinct screen is audited
// (platform/ui/ScreenAudit.h) and drawn once.
// A tap that throws, holds the main queue for more than 5 s of virtual time, lands on a screen
// that offers nothing to tap, or changes nothing is a finding of its own.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "devices/connectivity/ConnectedDevice.h"

#include "platform/foundation/Value.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/ScreenAudit.h"
#include "platform/ui/ScrollView.h"

namespace platform::db {
class Database;
}
namespace sim {
class WebServiceStandIn;
class SimulatedRadio;
}  // namespace sim

namespace screencrawl {

// After a scroll down that brought `view` into sight: a table moved to the nearest row boundary
// (the row at the top whole below its section's floating header), on further when one keeps the
// middle of `view` in sight, else back; kept as it is when none does. Any other scroll view is
// left as it is.
void settleOnRowBoundary(const std::shared_ptr<platform::ui::ScrollView>& scroller,
                         const std::shared_ptr<platform::ui::View>& view);

// Scrolls the scroll view around `view` as a finger drags it until `view` stands in sight with 16
// points of the content beyond it where the content goes on that far, then settles a table on a
// row boundary. Nothing happens when no scroll view brings it into sight.
void scrollIntoSight(platform::ui::AppHarness& app,
                     const std::shared_ptr<platform::ui::View>& view);

// A fresh install; a new phone whose user has passed the welcome screen and chosen a country (the
// sign-in screen); a signed-in user keeping data in the cloud, with a paired monitor, a monitor
// that detects AFib, a monitor that records an ECG with its readings, a scale and a year of
// readings of every kind; a signed-in user keeping data on the phone only; a signed-in user of the
// older app whose data has moved, with a monitor of the older watch companion app and a
// telehealth monitor that the older apps registered; the same user with the telehealth monitor
// only (the migrated devices list leads to the instructions of its first device); a user keeping
// data on the phone who has just signed up and not yet set up the profile (the questions about
// themselves, then the goals); a signed-in user keeping data in the cloud with no paired device
// (My devices offers to add a telehealth device); a fresh install whose user already has an
// account at the web service (signs in on the new phone).
enum class User {
  freshInstall,
  returningUser,
  pastWelcome,
  cloudUser,
  localUser,
  newLocalUser,
  olderAppUser,
  olderAppTelehealthUser,
  unpairedCloudUser
};

struct Start {
  std::string name;  // "cloud-phone-en"
  User user = User::freshInstall;
  std::string profile = "phone";  // a device profile: "phone", "tablet"
  std::string language = "en-US";
  // The signed-in user's country; empty: "DE" in Arabic, else "US" (a local user: "NL").
  std::string country = {};
  // The cloud user keeps a medication: my medications lists its card, whose edit opens the
  // add-medicine screen; without one its empty state offers the medicine search.
  bool withMedication = false;
  // Empty: the crawl begins where the app opens; else a scene of the "Profile" storyboard that
  // the start pushes onto the app's navigation once it is up, as the profile opens it, or the
  // class `open` shows as the screen that opens it does.
  std::string firstScreen = {};
  std::function<void(platform::ui::AppHarness&)> open = {};
  // The way a person goes from where the app opens, step by step, before the crawl spreads out
  // from each screen on it: each step the text of the target to tap (the first target whose id
  // holds it; "{key}" stands for the app's text of the key in the start's language, "form in"
  // fills in the form on screen).
  std::vector<std::string> road = {};
  // What happens outside the app at each of a road's steps "event", in order (a paired monitor
  // takes a reading; time passes while the app answers it, as a person waits for it).
  std::vector<std::function<void(platform::ui::AppHarness&)>> events = {};
  // The crawl spreads out from the road's last screen only (the screens on the way there are
  // recorded; their taps are the other starts').
  bool fromRoadsEnd = false;
  // What the web service knows of the user beyond the account (a care team, a message, products
  // it recommends), set before the app starts.
  std::function<void(sim::WebServiceStandIn&)> service = {};
  // What the phone holds beyond the start's user and readings (a watch, nights, a scale of
  // another model), stored before the app starts.
  std::function<void(platform::db::Database&)> phone = {};
  // What lies in range of the phone's radio (the simulated devices a pairing meets).
  std::function<void(sim::SimulatedRadio&)> radio = {};
  // The app's resources of a test configuration (a region's history set otherwise); empty: the
  // shipped ones.
  std::function<std::filesystem::path()> resources = {};
  // Notifications the phone delivers to the running app: each is offered, at the root of a tab,
  // as a tap of its own (opened by the user, or arriving while the app is in the foreground).
  struct Delivery {
    std::string name;
    std::string identifier;
    platform::Value userInfo;
    bool opened = true;
  };
  std::vector<Delivery> deliveries = {};
  // Bounds of its own (-1: those limitsFor() gives the start's user).
  int depth = -1;
  int taps = -1;
};

// The devices the older apps registered for a start's user, as the start stores them: those a
// user in `country` can have (none for a user of this app).
std::vector<vantaline::ConnectedDevice> olderAppDevices(User user, const std::string& country);

// Every start: each user on the phone and the tablet, in English and in Arabic (the cloud user
// with a medication on the tablet); the older app's users, the new user and, from My devices, the
// user without a device on the phone in English.
std::vector<Start> allStarts();
// The start of that name among allStarts(); nothing when there is none.
std::optional<Start> startNamed(const std::string& name);

// What a user of a start types into a field at the most it takes: the longest word (letters
// without a break) or the longest sentence (words and spaces), `count` characters in the start's
// language.
std::string longestTypedText(size_t count, bool arabic, bool sentence);

// Puts the sample blood-pressure monitor in pairing mode on the radio (two users, the first with
// two readings not sent yet): a device of the link family, which the test program's simulators
// build (ScreenCrawlDevices.cpp sets it; empty where they are not linked, and no monitor is in
// range).
std::function<void(sim::SimulatedRadio&)>& monitorInPairingMode();

// The same monitor new from its box (no reading), and what it does once paired: it takes a
// reading of its first user and announces it (false when no such monitor is in range). Empty
// where the simulators are not linked.
std::function<void(sim::SimulatedRadio&)>& newMonitorInPairingMode();
std::function<bool()>& newMonitorMeasures();

// Puts a watch-type monitor (the KV-592) new from its box in pairing mode on the radio: a device
// of the link family (ScreenCrawlDevices.cpp sets it; empty where the simulators are not linked).
std::function<void(sim::SimulatedRadio&)>& watchMonitorInPairingMode();

// Holds the single-lead recorder to the phone's microphone (true: its tone plays for forty
// seconds) or takes it away (false): built with the test program's simulators
// (ScreenCrawlDevices.cpp sets it; empty where they are not linked, and no ECG recording is
// crawled).
std::function<void(bool)>& recorderAtMicrophone();

struct Limits {
  int depth = 5;
  // Above what the fullest start (the cloud user's phone in English) needs today, so that a new
  // screen does not push the farthest ones out of reach; a crawl ends when it runs out of screens.
  int taps = 1200;
  int targetsPerScreen = 30;
};

// The bounds a start is crawled with: each user's phone in English goes the whole way; the
// pad and Arabic see the same screens laid out otherwise and are crawled less deep, so that the
// crawl of every start keeps within the test suite's time.
Limits limitsFor(const Start& start);

struct Finding {
  std::string screen;
  // An audit kind ("contrast", ...) or "throw", "hang", "nothing-to-tap" (a screen that offers
  // no way on or back), "no-change" (a tap that changed nothing), "tutorial-stuck" (a tutorial
  // step that took no tap to go on).
  std::string kind;
  std::string view;
  std::string detail;
  std::vector<std::string> path;
};

struct Screen {
  std::string id;  // "DashboardViewController > AlertController"
  std::vector<std::string> path;
  std::string picture;  // relative to the crawl's folder; empty when none was drawn
  std::vector<Finding> findings;
};

struct Tap {
  std::string from;
  std::string tap;
  std::string to;
};

struct Crawl {
  Start start;
  std::vector<Screen> screens;
  std::vector<Tap> taps;
  // Every screen class seen on screen: top screens, the screens under them in navigation stacks
  // and tab bars, and what they present.
  std::set<std::string> classesReached;
  int tapsMade = 0;
  int restarts = 0;
  // Where the start's road stopped short of its end, and why (empty when it went the whole way).
  std::string roadStoppedAt;
};

// Crawls one start; pictures go to `folder`/<start>/ when a folder is given.
Crawl crawl(const Start& start, const Limits& limits, const std::filesystem::path& folder = {});

// Crawls each start with the bounds limitsFor() gives it, in up to `processes` child processes at
// once (one start in one child; the children take the starts in order as they finish); the
// crawls come back in the order of `starts`. With one process, or in a program that already runs
// threads, the starts are crawled here one after the other. `registered`, when given, receives
// the screen classes the app registers (registeredScreenClasses()) as the crawling processes see
// them once their app has run.
std::vector<Crawl> crawlAll(const std::vector<Start>& starts,
                            const std::filesystem::path& folder,
                            int processes,
                            std::set<std::string>* registered = nullptr);

// The app started for `start` as the crawl starts it, driven along `path` (taps named as
// screens.json names them; one no longer offered is left out), and audited where it lands, as the
// crawl audits a screen. The app is closed again before it returns.
struct Visit {
  std::string screen;  // where the taps led, as the crawl names a screen
  std::vector<std::string> leftOut;
  // The taps of the path that, as the crawl judges a tap, changed nothing they should have (a
  // "no-change" finding of the crawl).
  std::vector<std::string> unchanged;
  // Where the taps led offers nothing to tap and no way back (a "nothing-to-tap" finding).
  bool nothingToTap = false;
  std::vector<platform::ui::AuditFinding> findings;
};
// `look`, when given, sees the app where the taps led before it is closed.
Visit visit(const Start& start,
            const std::vector<std::string>& path,
            const std::function<void(platform::ui::AppHarness&)>& look = {});

// Whether `id` names a row or an item already listed under another label, one of the two taken
// before its cell was laid out (without a label): the same row, which the crawl does not list again
// (a second tap would only choose again what the first chose).
bool listedUnderAnotherLabel(const std::set<std::string>& listed, const std::string& id);

// The screen classes the app registers: the scenes of the shipped storyboards and every class of
// the class registry that is a screen.
std::set<std::string> registeredScreenClasses();

// Writes screens.json and the screen map (screen-map.dot, drawn to screen-map.png by Graphviz's
// dot) into `folder`; false with a message when the map could not be drawn.
bool writeReport(const std::filesystem::path& folder,
                 const std::vector<Crawl>& crawls,
                 const std::set<std::string>& registered,
                 std::string& message);

// Rewrites the reviewed lists in `dir` (reviewed-findings.json: screen, kind, view and reason;
// reviewed-unreached.json: class and reason) to hold what the crawls found: entries still seen
// keep their reasons, new ones get "not mended yet" or "not reached yet", the rest are dropped.
bool updateReviewedLists(const std::filesystem::path& dir,
                         const std::vector<Crawl>& crawls,
                         const std::set<std::string>& registered);

}  // namespace screencrawl
