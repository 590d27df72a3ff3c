// The partner record-service link status as the profile download and the sharing screen hand it
// over (which forms link, the dates, the vitals chosen, the tokens that are never stored) and the
// app-tracking rows the settings screens show: a new item, the row's on/off state given by its
// screen, and rows without a delegate that do nothing.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "analytics/WQAnalytics.h"
#include "devices/telehealth/PartnerSettings.h"
#include "health/AppTrackingCells.h"
#include "platform/db/Database.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "tests/AnalyticsTestSupport.h"
#include "ui/CustomSegmentedControl.h"
#include "ui/Localization.h"

namespace apptest::partnerlinkstatus {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::AppTrackingItem;
using vantaline::ZLTVitalStatus;

// Each test starts with the application's records registered and the database open. The assertion
// in the set-up is fatal, so when the database does not open GoogleTest skips the test body and no
// test reads or writes without a database.
class PartnerLinkStatusTest : public AnalyticsAppTest {
 protected:
  void SetUp() override {
    AnalyticsAppTest::SetUp();
    vantaline::registerApplicationClassesAndRecords();
    ASSERT_TRUE(vantaline::DataManager::shared().openDatabaseSynchronously());
  }
};

TEST_F(PartnerLinkStatusTest, OnlyTheTextOneLinksAndEachFieldKeepsItsDefaultOnAnotherType) {
  struct Case {
    const char* name;
    // An empty optional leaves both keys out of the form, which is a different case from a key
    // that is there with a value of the wrong type. Both must end in false.
    std::optional<Value> flag;  // under "linked" and "disconnected"; none: absent
    bool set;
  };
  const std::vector<Case> cases{
      {"the text 1", Value("1"), true},
      {"the text true", Value("true"), false},
      {"the text 0", Value("0"), false},
      {"the Bool true", Value(true), false},
      {"the Bool false", Value(false), false},
      {"the number 1", Value(int64_t{1}), false},
      {"the number 2", Value(int64_t{2}), false},
      {"the number 0", Value(int64_t{0}), false},
      {"a list", Value(Array{Value("1")}), false},
      {"absent", std::nullopt, false},
  };
  // The same value goes under both keys, so one row checks both flags. Only the text 1 sets them:
  // the Bool true and the number 1 leave them false, and nothing is converted on the way.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Dictionary form;
    if (c.flag) {
      form.set("linked", *c.flag);
      form.set("disconnected", *c.flag);
    }
    const ZLTVitalStatus status(form);
    EXPECT_EQ(status.linked(), c.set);
    EXPECT_EQ(status.disconnected(), c.set);
  }

  // Two dates are numbers and one is the same kind of number as text, so the 0 for unlinkedDt
  // comes from its type alone and does not disturb its neighbours. The list and the token set get
  // a wrong type in the same form.
  const ZLTVitalStatus dated(Dictionary{{"linkedDt", Value(int64_t{1700000000123})},
                                        {"unlinkedDt", Value("1700000000456")},
                                        {"disconnectedDt", Value(int64_t{1700000000789})},
                                        {"pref", Value("bp")},
                                        {"tokens", Value("secret")}});
  EXPECT_EQ(dated.linkedDt(), 1700000000123);
  EXPECT_EQ(dated.unlinkedDt(), 0) << "a date given as text is not read";
  EXPECT_EQ(dated.disconnectedDt(), 1700000000789);
  EXPECT_TRUE(dated.prefKeys().empty()) << "pref that is no list";
  EXPECT_FALSE(dated.tokens) << "tokens that are no dictionary";

  // An entry that is no text is dropped by itself and the others keep their order: bp, 3, sleep
  // gives bp, sleep. An empty list and a value that is no list both give no keys.
  EXPECT_EQ(ZLTVitalStatus(
                Dictionary{{"pref", Value(Array{Value("bp"), Value(int64_t{3}), Value("sleep")})}})
                .prefKeys(),
            (std::vector<std::string>{"bp", "sleep"}));
  EXPECT_TRUE(ZLTVitalStatus(Dictionary{{"pref", Value(Array{})}}).prefKeys().empty());
}

TEST_F(PartnerLinkStatusTest, AStatusReadBackKeepsItsFieldsAndNoTokens) {
  // The address is what the record is looked up by further down. Both flags carry the text 1 and
  // each has its own date, so a mix-up of the two dates in storage would show.
  const Dictionary form{
      {"emailAddress", Value("partner@example.com")},
      {"zlt", Value(Dictionary{{"linked", Value("1")},
                               {"linkedDt", Value(int64_t{1700000000000})},
                               {"disconnected", Value("1")},
                               {"disconnectedDt", Value(int64_t{1700000500000})},
                               {"pref", Value(Array{Value("weight"), Value("bp")})},
                               {"tokens", Value(Dictionary{{"access_token", Value("at-1")},
                                                           {"token_type", Value("Bearer")},
                                                           {"expires_in", Value(int64_t{3600})},
                                                           {"refresh_token", Value("rt-1")},
                                                           {"scope", Value("vitals")}})}})}};
  const vantaline::PartnerSettings settings(form);
  auto status = settings.zlt();
  // The assertions on optionals are fatal because the lines after them dereference the value;
  // going on without one would be undefined behaviour instead of a failed test.
  ASSERT_TRUE(status);
  // The token set of the form is read where the form is read (the sharing screen's model).
  const ZLTVitalStatus fromForm(*form.get("zlt").asDictionary());
  ASSERT_TRUE(fromForm.tokens);
  EXPECT_EQ(fromForm.tokens->accessToken, "at-1");
  EXPECT_EQ(fromForm.tokens->expiresIn, 3600);

  vantaline::PartnerSettings stored = settings;
  store(stored);
  // The record is fetched through a database opened here, by its address, so the checks below see
  // what was written and not the object still in memory.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  auto read = (*database)->object<vantaline::PartnerSettings>(Value("partner@example.com"));
  ASSERT_TRUE(read);
  auto back = read->zlt();
  ASSERT_TRUE(back);
  EXPECT_TRUE(back->linked());
  EXPECT_EQ(back->linkedDt(), 1700000000000);
  EXPECT_TRUE(back->disconnected());
  EXPECT_EQ(back->disconnectedDt(), 1700000500000);
  // The order of the chosen vitals survives storage as well: weight stays before bp, as the form
  // had it, and is not sorted.
  EXPECT_EQ(back->prefKeys(), (std::vector<std::string>{"weight", "bp"}));
  EXPECT_FALSE(back->tokens) << "the token set is never stored";
}

TEST_F(PartnerLinkStatusTest, ANewItemIsOnWithTag501AndTheRowShowsWhatItsScreenGivesIt) {
  // These defaults matter to the sharing model too, whose rows are expected to carry the same tag
  // 501, status on and isStandard false.
  const AppTrackingItem item;
  EXPECT_TRUE(item.status);
  EXPECT_EQ(item.tag, 501);
  EXPECT_EQ(item.id, 0);
  EXPECT_FALSE(item.isStandard);
  EXPECT_TRUE(item.key.empty() && item.title.empty() && item.image.empty() &&
              item.notificationKey.empty());

  vantaline::registerAppClasses();
  auto nib = platform::ui::Storyboard::nibNamed("AppTrackingTableCell");
  ASSERT_TRUE(nib);
  // The nib hands back a general object, and the cast gives null if it built another class. The
  // assertion after it also covers the segment control and the label, which the rest of the test
  // uses unchecked.
  auto cell = std::dynamic_pointer_cast<vantaline::AppTrackingTableCell>(
      nib->instantiateNib("AppTrackingTableCell", nullptr));
  ASSERT_TRUE(cell && cell->trackingControlSegment && cell->trackingTitleLabel);
  // The options are one text with a bar between the choices and a space around each. On stands
  // first and off second, which fixes the indexes expected below.
  EXPECT_EQ(cell->trackingControlSegment->options(),
            " " + vantaline::localized("def_on") + " | " + vantaline::localized("def_off") + " ");
  EXPECT_FALSE(cell->trackingStatus);

  AppTrackingItem bp;
  bp.key = "bp";
  bp.title = "def_blood_pressure";
  bp.image = "AppleHealthIcon";
  // Assigning the item is followed by an explicit configure call, and the label is read only after
  // it. The title of an item is a localization key, so the label shows the localized text and not
  // the key.
  cell->trackingItem = bp;
  cell->configureTrackingItem();
  EXPECT_EQ(cell->trackingTitleLabel->text(), vantaline::localized("def_blood_pressure"));
  // Segments count from 1 here: on is 1 and off is 2. The item's own status is still true when off
  // is given, so the row follows the call and not the item. Switching off first makes the later
  // step to on a real change.
  cell->setTrackingStatus(false);
  EXPECT_EQ(cell->trackingControlSegment->selectedIndex(), 2);
  cell->setTrackingStatus(true);
  EXPECT_EQ(cell->trackingControlSegment->selectedIndex(), 1);
  // Configuring a row that has lost its item clears the title, so a row used again does not go on
  // showing the blood pressure text.
  cell->trackingItem.reset();
  cell->configureTrackingItem();
  EXPECT_EQ(cell->trackingTitleLabel->text(), "");
}

// One object stands in for the delegates of both cells and writes into one list, so the test can
// check the order of the calls across the two rows as well as their arguments.
class RecordingTrackingDelegate : public vantaline::AppTrackingTableViewCellDelegate,
                                  public vantaline::AppHealthTrackingCellDelegate {
 public:
  std::vector<std::string> heard;
  void trackingSegmentChanged(vantaline::CustomSegmentedControl&,
                              const std::optional<AppTrackingItem>& item) override {
    // A row without an item is recorded with a dash, which keeps a call without an item apart from
    // one with an empty key.
    heard.push_back("segment " + (item ? item->key : std::string("-")));
  }
  void helpButtonClicked(const std::string& helpText) override {
    heard.push_back("help " + helpText);
  }
  void zltButtonTapped() override { heard.push_back("zlt"); }
  void tandryButtonTapped() override { heard.push_back("tandry"); }
  void performSegueWithIdentifier(const std::string& identifier, platform::Object*) override {
    heard.push_back("segue " + identifier);
  }
};

TEST_F(PartnerLinkStatusTest, RowsAnswerTheirDelegateAndWithoutOneDoNothing) {
  selectCountry("US");
  // Consent is given before the first round of taps, so the missing event there can be put down to
  // the missing delegate. The second round shows that an event does get through with the same
  // set-up.
  optIn();
  vantaline::registerAppClasses();
  auto tracking = std::dynamic_pointer_cast<vantaline::AppTrackingTableCell>(
      platform::ui::Storyboard::nibNamed("AppTrackingTableCell")
          ->instantiateNib("AppTrackingTableCell", nullptr));
  auto linked = std::dynamic_pointer_cast<vantaline::AppHealthTrackingTableCell>(
      platform::ui::Storyboard::nibNamed("AppHealthTrackingTableCell")
          ->instantiateNib("AppHealthTrackingTableCell", nullptr));
  ASSERT_TRUE(tracking && linked);
  EXPECT_EQ(linked->shareTitleLabel->text(), vantaline::localized("app_setting_share_data"));
  EXPECT_EQ(linked->zltButton->currentTitle(), vantaline::localized("def_zlt"));
  EXPECT_EQ(linked->tandryButton->currentTitle(), vantaline::localized("def_app_name"));
  // The handlers are called directly, without going through the controls. Their order here is the
  // order expected in the list of what was heard.
  auto tapAll = [&] {
    tracking->trackingSegmentValueChanged();
    tracking->helpButtonAction();
    linked->healthAppButtonClicked();
    linked->zltButtonClicked();
    linked->tandryButtonClicked();
  };

  // The names are copied into a new list on each call, so the one taken before the taps does not
  // grow with later events.
  auto tracked = [] {
    std::vector<std::string> names;
    for (const auto& event : vantaline::WQAnalytics::shared().trackedEvents())
      names.push_back(event.name);
    return names;
  };
  // Without delegates: nothing heard, no analytics.
  const auto before = tracked();
  tapAll();
  EXPECT_EQ(tracked(), before);

  auto delegate = std::make_shared<RecordingTrackingDelegate>();
  tracking->delegate = delegate;
  linked->delegate = delegate;
  AppTrackingItem sleep;
  sleep.key = "sleep";
  tracking->trackingItem = sleep;
  tracking->trackingTitleLabel->setText("");  // no title: the help button does nothing
  tapAll();
  tracking->trackingTitleLabel->setText("Sleep");
  tracking->helpButtonAction();
  // Six handler calls leave five entries. The first round gives the segment, the segue, zlt and
  // tandry, with nothing from the help button because the title is empty; the sixth call, made
  // with a title, adds the help entry with the title as its text.
  EXPECT_EQ(delegate->heard,
            (std::vector<std::string>{"segment sleep", "segue LinkedAppsViewController", "zlt",
                                      "tandry", "help Sleep"}));
  const auto after = tracked();
  // Just one event is added by all these taps, the one for the health app button. The size check
  // is fatal because back() needs an element.
  ASSERT_EQ(after.size(), before.size() + 1);
  EXPECT_EQ(after.back(), "APP_AND_WATCH_SETTING_HEALTH_APP_ACTION");
}

}  // namespace
}  // namespace apptest::partnerlinkstatus
