// The care-team records: members and shared vitals read from the service's dictionaries, their
// keys and dictionary forms, storing and replacing the team in the default database, and a
// database that cannot be opened.
#include "data/CareTeamRecords.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Label.h"
#include "platform/ui/Storyboard.h"
#include "reports/CareTeamCells.h"
#include "reports/CareTeamManager.h"
#include "shell/CompositionRoot.h"
#include "tests/DataTestSupport.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::CareTeamMember;
using vantaline::CareTeamMemberShareInfo;
using vantaline::CareTeamSupportedFeature;
using vantaline::ReportFrequency;

// Builds one share entry with the four keys the records read and write, so the same dictionary
// serves as input and as expected output. The title is derived from the type: "BP" gives "BP
// title". The flags are separate arguments because the feature records and the member records
// treat them differently.
Dictionary recordVital(const std::string& type, int64_t active, int64_t enabled = 1) {
  return Dictionary{{"active", Value(active)},
                    {"enabled", Value(enabled)},
                    {"title", Value(type + " title")},
                    {"type", Value(type)}};
}

// Every member made here is accepted and weekly; a test that needs another status or rhythm builds
// its own dictionary. The name follows the id, so "c-1" gives "Dr c-1", which the dictionary
// comparison further down relies on.
Dictionary recordMember(const std::string& email, const std::string& id, Array shareInfo = {}) {
  return Dictionary{{"careGiverEmail", Value(email)}, {"careGiverId", Value(id)},
                    {"name", Value("Dr " + id)},      {"status", Value("ACCEPTED")},
                    {"frequency", Value("WEEKLY")},   {"shareInfo", Value(shareInfo)}};
}

class CareTeamRecordsTest : public DataTest {
 protected:
  // The base runs first because manager() belongs to it. The language is fixed since frequency
  // titles are localized texts ("Weekly", "Monthly"), and the default configuration is set so that
  // fetchAll and replaceAll, which take no database, work on the test's own one.
  void SetUp() override {
    DataTest::SetUp();
    platform::Locale::setPreferredLanguages(std::vector<std::string>{"en-US"});
    platform::db::Configuration::setDefaultConfiguration(manager().defaultConfiguration());
  }
};

TEST_F(CareTeamRecordsTest, StatusAndFrequencyAreReadFromTheServiceTexts) {
  struct Case {
    const char* what;
    Value status;
    int64_t expectedStatus;
  };
  // The texts are matched exactly: "accepted" in lower case lands on 2 together with any unknown
  // text. A missing status or one that is a number gives 0, the same value as "PENDING", so
  // absence cannot be told from pending afterwards.
  const std::vector<Case> statuses = {
      {"pending", Value("PENDING"), 0},
      {"accepted", Value("ACCEPTED"), 1},
      {"lower case", Value("accepted"), 2},
      {"other text", Value("REVOKED"), 2},
      {"none", Value(), 0},
      {"not a text", Value(int64_t{1}), 0},
  };
  for (const auto& c : statuses) {
    SCOPED_TRACE(c.what);
    Dictionary d{{"careGiverEmail", "a@b.c"}};
    // A null value here stands for a key that is absent: it is left out of the dictionary and not
    // stored as null.
    if (!c.status.isNull())
      d.set("status", c.status);
    EXPECT_EQ(CareTeamMember::fromDictionary(d).status(), c.expectedStatus);
  }
  struct FrequencyCase {
    const char* what;
    Value code;
    std::string title;
    ReportFrequency frequency;
  };
  // An unknown code does not fall back to weekly: a text other than "WEEKLY" reads as monthly,
  // even "weekly". Without the key the title stays empty while the rhythm is still weekly, so
  // title and rhythm have to be checked separately.
  const std::vector<FrequencyCase> frequencies = {
      {"weekly", Value("WEEKLY"), "Weekly", ReportFrequency::weekly},
      {"monthly", Value("MONTHLY"), "Monthly", ReportFrequency::monthly},
      {"weekly in lower case", Value("weekly"), "Monthly", ReportFrequency::monthly},
      {"none", Value(), "", ReportFrequency::weekly},
  };
  for (const auto& c : frequencies) {
    SCOPED_TRACE(c.what);
    Dictionary d;
    if (!c.code.isNull())
      d.set("frequency", c.code);
    auto read = CareTeamMember::fromDictionary(d);
    EXPECT_EQ(read.frequency(), c.title);
    EXPECT_EQ(read.reportFrequency(), c.frequency);
  }
  // A title stored while another language was in use keeps its rhythm; an unknown one is weekly.
  CareTeamMember foreign;
  // The titles go in through setFrequency and not as service codes, with English still the
  // preferred language. The rhythm must therefore be recognised from titles of other languages
  // too, or a monthly member would turn weekly after a change of language.
  for (const auto& [title, rhythm] : std::vector<std::pair<std::string, ReportFrequency>>{
           {"Monatlich", ReportFrequency::monthly},
           {"毎月", ReportFrequency::monthly},
           {"Wöchentlich", ReportFrequency::weekly},
           {"Fortnightly", ReportFrequency::weekly}}) {
    SCOPED_TRACE(title);
    foreign.setFrequency(title);
    EXPECT_EQ(foreign.reportFrequency(), rhythm);
  }
  // The order counts as well as the texts: pickers address these titles by row, so 0 has to stay
  // weekly and 1 monthly.
  EXPECT_EQ(vantaline::reportfrequency::localizedTitles(),
            (std::vector<std::string>{"Weekly", "Monthly"}));
}

TEST_F(CareTeamRecordsTest, ShareEntriesAreKeyedByTheMemberAndTheirType) {
  Dictionary untyped{{"active", Value(int64_t{1})}, {"enabled", Value(int64_t{1})}};
  auto first = CareTeamMember::fromDictionary(
      recordMember("a@b.c", "c-1", Array{Value(recordVital("BP", 1)), Value(untyped)}));
  // The second member shares the type "BP" with the first. The entries need different keys,
  // "c-1BP" and "c-2BP", or storing the second member would overwrite the first one's entry.
  auto second = CareTeamMember::fromDictionary(
      recordMember("d@e.f", "c-2", Array{Value(recordVital("BP", 0))}));
  ASSERT_EQ(first.shareInfo().size(), 2u);
  EXPECT_EQ(first.shareInfo()[0].careGiverType(), "c-1BP");
  EXPECT_EQ(first.shareInfo()[1].careGiverType(), "c-1") << "no type: the member's id alone";
  EXPECT_EQ(second.shareInfo()[0].careGiverType(), "c-2BP");

  std::vector<CareTeamMember> team{first, second};
  ASSERT_TRUE(CareTeamMember::replaceAll(team));
  auto database = openDefault();
  ASSERT_TRUE(database);
  // Three entries: "c-1BP", "c-1" and "c-2BP". Keyed by type alone, the two blood pressure entries
  // would collapse into one and the count would be 2.
  EXPECT_EQ(database->objects<CareTeamMemberShareInfo>().count(), 3u);
  auto stored = CareTeamMember::fetchAll();
  ASSERT_EQ(stored.size(), 2u);
  EXPECT_EQ(stored[0].emailAddress(), "a@b.c");
  EXPECT_EQ(stored[0].shareInfo().size(), 2u);
  // The second member was given 0 and the first 1 for the same type, so reading 0 back shows that
  // each member kept an entry of its own.
  EXPECT_EQ(stored[1].shareInfo()[0].active(), 0);

  EXPECT_TRUE(CareTeamMember::exists("a@b.c", *database));
  EXPECT_FALSE(CareTeamMember::exists("A@b.c", *database)) << "case counts";
  // Deleting the members leaves their share entries.
  CareTeamMember::deleteAll(*database);
  EXPECT_TRUE(CareTeamMember::fetchAll().empty());
  EXPECT_EQ(database->objects<CareTeamMemberShareInfo>().count(), 3u);
}

TEST_F(CareTeamRecordsTest, DictionaryFormsAndFeaturesTakeTheirSelectionFromEnabled) {
  auto read = CareTeamMember::fromDictionary(
      recordMember("a@b.c", "c-1", Array{Value(recordVital("BP", 1))}));
  // The dictionary form is not the service's form: the frequency is the localized title and the
  // status a number. Read back through fromDictionary, that numeric status would become 0, since a
  // status that is not a text is ignored.
  const Dictionary expected{{"careGiverEmail", "a@b.c"},
                            {"careGiverId", "c-1"},
                            {"name", "Dr c-1"},
                            {"frequency", "Weekly"},
                            {"shareInfo", Value(Array{Value(recordVital("BP", 1))})},
                            {"status", Value(int64_t{1})}};
  EXPECT_EQ(read.toDictionary(), expected);
  EXPECT_EQ(read.shareInfoDictionaries(), (Array{Value(recordVital("BP", 1))}));
  EXPECT_TRUE(CareTeamMember().shareInfoDictionaries().empty());
  // Mistyped keys keep the defaults.
  auto odd = CareTeamMemberShareInfo::fromDictionary(
      Dictionary{{"active", "1"}, {"enabled", Value(true)}, {"title", Value(int64_t{4})}});
  // The text "1" is not converted to a number, so active is 0, and the number 4 does not become a
  // title. The missing type is written out as an empty text instead of being left out, so the form
  // always has its four keys.
  EXPECT_EQ(odd.toDictionary(), (Dictionary{{"active", Value(int64_t{0})},
                                            {"enabled", Value(int64_t{1})},
                                            {"title", ""},
                                            {"type", ""}}));

  struct Case {
    int64_t enabled;
    int64_t active;
  };
  // The two flags are opposed in both cases, so a feature that took its selection from "active"
  // would fail each time. Enabled 0 with active 1 must read as unselected, and enabled 1 with
  // active 0 as selected.
  for (const Case c : {Case{0, 1}, Case{1, 0}}) {
    auto feature = CareTeamSupportedFeature::fromDictionary(recordVital("BP", c.active, c.enabled));
    EXPECT_EQ(feature.active(), c.enabled);
    EXPECT_EQ(feature.enabled(), c.enabled);
  }
  // Blood pressure arrives active but not enabled, ECG the other way round. Only ECG may come out
  // of the manager's list of enabled features, which shows that the filter does not look at the
  // incoming "active".
  std::vector<CareTeamSupportedFeature> features{
      CareTeamSupportedFeature::fromDictionary(recordVital("BP", 1, 0)),
      CareTeamSupportedFeature::fromDictionary(recordVital("ECG", 0, 1))};
  ASSERT_TRUE(CareTeamSupportedFeature::replaceAll(features));
  auto enabled = vantaline::CareTeamManager::shared().enabledSupportedFeatures();
  ASSERT_EQ(enabled.size(), 1u);
  EXPECT_EQ(enabled[0].type(), "ECG");
  // A tick keeps the feature in its place.
  auto database = openDefault();
  auto stored = CareTeamSupportedFeature::fetchAll();
  // setActive changes a stored record and therefore runs inside a write on the open database. The
  // feature is blood pressure, whose active flag was 0 after reading because it is not enabled.
  ASSERT_TRUE(database->writeSilently(
      [&] { CareTeamSupportedFeature::setActive(stored[0], 1, *database); }));
  stored = CareTeamSupportedFeature::fetchAll();
  // Fetched again, the first feature is still blood pressure: changing a flag must not move it,
  // since screens address the features by position.
  EXPECT_EQ(stored[0].type(), "BP");
  EXPECT_EQ(stored[0].active(), 1);
}

TEST_F(CareTeamRecordsTest, AReplacedTeamIsTheNewOneInTheServicesOrder) {
  std::vector<CareTeamMember> old{CareTeamMember::fromDictionary(recordMember("old@b.c", "c-0"))};
  ASSERT_TRUE(CareTeamMember::replaceAll(old));
  std::vector<CareTeamMember> team{CareTeamMember::fromDictionary(recordMember("z@b.c", "c-2")),
                                   CareTeamMember::fromDictionary(recordMember("a@b.c", "c-1")),
                                   CareTeamMember::fromDictionary(Dictionary{}),
                                   CareTeamMember::fromDictionary(Dictionary{{"name", "x"}})};
  ASSERT_TRUE(CareTeamMember::replaceAll(team));
  std::vector<std::string> emails;
  for (const auto& m : CareTeamMember::fetchAll())
    emails.push_back(m.emailAddress());
  // Members without an address share the empty key: the later one stays.
  EXPECT_EQ(emails, (std::vector<std::string>{"z@b.c", "a@b.c", ""}));
  EXPECT_EQ(CareTeamMember::fetchAll()[2].name(), "x");
}

TEST_F(CareTeamRecordsTest, AnUnopenableDatabaseReadsEmptyAndRefusesWritesWithALog) {
  std::vector<CareTeamMember> team{CareTeamMember::fromDictionary(recordMember("a@b.c", "c-1"))};
  ASSERT_TRUE(CareTeamMember::replaceAll(team));
  // A team is stored before the database is made unopenable, so the empty reads below come from
  // the failed opening and not from an empty store. The error count is taken after this step,
  // which keeps anything recorded earlier out of the sum.
  useDatabaseOfAnotherKey();
  const size_t before = vantaline::CrashReporter::shared().recordedErrors().size();
  EXPECT_TRUE(CareTeamMember::fetchAll().empty());
  EXPECT_TRUE(CareTeamSupportedFeature::fetchAll().empty());
  EXPECT_FALSE(CareTeamMember::replaceAll(team));
  EXPECT_FALSE(CareTeamMember::store(team));
  std::vector<CareTeamSupportedFeature> features{
      CareTeamSupportedFeature::fromDictionary(recordVital("BP", 1))};
  EXPECT_FALSE(CareTeamSupportedFeature::replaceAll(features));
  // Five calls fail above: two reads, replacing and storing the members, and replacing the
  // features. The count grows by five, so a failure is not swallowed silently and none is reported
  // twice.
  EXPECT_EQ(vantaline::CrashReporter::shared().recordedErrors().size(), before + 5);
}

}  // namespace
}  // namespace apptest

namespace apptest {
namespace {

// The vital row and the add-member section from their nibs: the row shows a feature's tick and
// greyed state and reports a tap only once it was filled; the section hands its button on.
class RecordingFeatureOwner : public vantaline::CareTeamFeatureTableViewCellDelegate,
                              public vantaline::AddMemberButtonSectionDelegate {
 public:
  // Keeps the row alone, because the paths used below are all in section 0. A list is used instead
  // of the last value so that a tap reported twice would show.
  void didTapFeature(platform::ui::IndexPath path) override { taps.push_back(path.row); }
  void addAnotherMember() override { ++added; }
  std::vector<int> taps;
  int added = 0;
};

TEST_F(CareTeamRecordsTest, TheVitalRowAndTheAddMemberSectionReportToTheirOwner) {
  vantaline::registerApplicationClassesAndRecords();
  auto owner = std::make_shared<RecordingFeatureOwner>();
  auto row = std::dynamic_pointer_cast<vantaline::FeatureTableViewCell>(
      platform::ui::Storyboard::nibNamed("FeatureTableViewCell")
          ->instantiateNib("FeatureTableViewCell", nullptr));
  ASSERT_TRUE(row && row->boxImage && row->title && row->selectFeatureButtonOutlet);
  row->delegate = owner;
  // Called before configure, the row has no index path yet. It must stay quiet here, or the owner
  // would toggle a feature at a position nobody tapped.
  row->selectFeatureButtonAction();
  EXPECT_TRUE(owner->taps.empty()) << "not filled yet";
  const std::vector<CareTeamSupportedFeature> features{
      CareTeamSupportedFeature::fromDictionary(recordVital("BP", 1, 1)),
      CareTeamSupportedFeature::fromDictionary(recordVital("WT", 1, 0))};
  struct Case {
    int at;
    bool selectable;
    double alpha;
  };
  // Both vitals arrive with active 1 and differ in enabled alone, so the greying follows enabled:
  // 1 gives full opacity, 0 gives 0.3 and a row that cannot be selected.
  for (const Case c : {Case{0, true, 1.0}, Case{1, false, 0.3}}) {
    row->configure(features, platform::ui::IndexPath{0, c.at});
    EXPECT_EQ(row->isSelectable(), c.selectable);
    EXPECT_EQ(row->title->alpha(), c.alpha);
    EXPECT_EQ(row->title->text(), features[static_cast<size_t>(c.at)].title());
  }
  // The loop left the row on the second, greyed feature. It is filled again with the first, which
  // also shows that a reused row takes on the new path: the one tap recorded is row 0.
  row->configure(features, platform::ui::IndexPath{0, 0});
  row->selectFeatureButtonAction();
  EXPECT_EQ(owner->taps, std::vector<int>{0});

  auto section = std::dynamic_pointer_cast<vantaline::AddMemberButtonSection>(
      platform::ui::Storyboard::nibNamed("AddMemberButtonSection")
          ->instantiateNib("AddMemberButtonSection", nullptr));
  ASSERT_TRUE(section && section->addAnotherMemberButtonOutlet);
  section->delegate = owner;
  section->addMemberButtonAction();
  EXPECT_EQ(owner->added, 1);
  EXPECT_TRUE(platform::ui::Storyboard::nibNamed("CareTeamFeatureSection")
                  ->instantiateNib("CareTeamFeatureSection", nullptr));
}

}  // namespace
}  // namespace apptest
