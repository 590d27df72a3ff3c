// The diary's view models in the started app: the symptoms of the day (region with the symptom
// feature) or of the latest reading (without it), the consumed items of the latest reading, and
// how both lay their lists out in rows of three.
#include <gtest/gtest.h>

#include "base/Milliseconds.h"
#include "data/Symptoms.h"
#include "platform/db/Configuration.h"
#include "platform/db/Database.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/BloodPressureDashboardTestSupport.h"
#include "vitals/bloodpressure/ConsumedViewModel.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"
#include "vitals/bloodpressure/diary/MyDiaryManager.h"

namespace apptest::diaryviewmodels {
namespace {

using vantaline::BloodPressure;
using vantaline::ConsumedViewModel;
using vantaline::SymptomInfo;
using vantaline::Symptoms;
using vantaline::SymptomsViewModel;
using vantaline::WhatIConsumed;

// Opens the database through the default configuration on each call, so the tests look at what was
// written and not at the objects a view model holds. A failed open counts as a test failure and
// gives an empty list instead of dereferencing nothing.
std::vector<Symptoms> storedDays() {
  auto database = platform::db::Database::open();
  EXPECT_TRUE(database);
  return database ? (*database)->objects<Symptoms>().toVector() : std::vector<Symptoms>{};
}

// Keyed by symptom, so a comparison does not depend on the order of the entries in the record. Two
// entries with the same key would collapse into the later one.
std::map<std::string, bool> flags(const Symptoms& record) {
  std::map<std::string, bool> out;
  for (const auto& entry : record.normalSymptoms())
    out[entry.key()] = entry.isSelected();
  return out;
}

// Hands out a pointer into the model's own list, so a flag set through it changes the model. It
// stays good only while that list is not resized or replaced; an id that is not offered gives
// null.
SymptomInfo* offered(SymptomsViewModel& model, const std::string& id) {
  for (auto& item : model.availableSymptoms)
    if (item.id == id)
      return &item;
  return nullptr;
}

// The shipped regions offer the symptom feature: the day's record.
class DaySymptomsTest : public BPDashboardAppTest {
 protected:
  void SetUp() override {
    BPDashboardAppTest::SetUp();
    launch("US");
  }
};

TEST_F(DaySymptomsTest, TapsWriteTheDaysOneRecordAtOnce) {
  // The latest reading carries a typed-in symptom, so a model that took its lists from the reading
  // would show one entry below instead of none.
  vantaline::ManualSymptom onReading;
  onReading.setKey("Cough_MANUAL_1");
  onReading.setIsSelected(true);
  auto reading = storeReading(kNow - 600);
  reading.setManualSymptoms({onReading});
  BloodPressure changed(reading.detachedCopy());
  storeRecord(changed);

  SymptomsViewModel model;
  EXPECT_FALSE(model.currentReading) << "the day's record, never a reading";
  EXPECT_FALSE(model.currentSymptoms);
  EXPECT_TRUE(model.manualSymptoms.empty());
  ASSERT_EQ(model.availableSymptoms.size(), 6u);

  // The first tap makes the day's record: every offered symptom with its flag.
  SymptomInfo* headache = offered(model, "headache");
  ASSERT_TRUE(headache);
  headache->selected = true;
  model.saveSymptom(*headache);
  auto days = storedDays();
  ASSERT_EQ(days.size(), 1u);
  // An exact match in milliseconds needs the app's clock to stand still between the tap and this
  // check.
  EXPECT_EQ(days[0].createdDate(), vantaline::currentTimeMilliseconds());
  EXPECT_EQ(flags(days[0]), (std::map<std::string, bool>{{"dryCough", false},
                                                         {"headache", true},
                                                         {"dizziness", false},
                                                         {"palpitation", false},
                                                         {"hotFlash", false},
                                                         {"swollenness", false}}));
  EXPECT_EQ(days[0].syncTimestamp(), 0);

  // A typed-in symptom joins it; a second view model reads the day back.
  const SymptomInfo nausea{"MANUAL", "Nausea", std::nullopt, true};
  // A tap on a typed-in symptom takes both calls, the update first and the save second; after the
  // pair the model's list and the stored record agree.
  model.updateManualSymptoms(nausea);
  model.saveSymptom(nausea);
  // The constructor loads the day by itself, without a call to loadSymptoms.
  SymptomsViewModel again;
  ASSERT_TRUE(again.currentSymptoms);
  EXPECT_TRUE(offered(again, "headache")->selected);
  ASSERT_EQ(again.manualSymptoms.size(), 1u);
  EXPECT_EQ(again.manualSymptoms[0].title, "Nausea");
  // The lookup by title ignores case: "NAUSEA" finds "Nausea" at place 0.
  EXPECT_EQ(again.indexOfManualSymptom("NAUSEA"), 0u);

  // After a failed write the model holds no record: the next tap finds the day's record again.
  model.currentSymptoms.reset();
  SymptomInfo* dizziness = offered(model, "dizziness");
  dizziness->selected = true;
  model.saveSymptom(*dizziness);
  days = storedDays();
  ASSERT_EQ(days.size(), 1u) << "still one record of the day";
  EXPECT_TRUE(flags(days[0]).at("dizziness"));
  // Nausea was stored before the model let go of the record, so it has to survive a save that
  // concerns only dizziness.
  EXPECT_EQ(days[0].manualSymptoms().size(), 1u);

  // Tapping the typed-in symptom removes it from the record and from the list.
  SymptomInfo tapped = model.manualSymptoms.at(0);
  tapped.selected = false;
  model.updateManualSymptoms(tapped);
  model.saveSymptom(tapped);
  EXPECT_TRUE(model.manualSymptoms.empty());
  EXPECT_TRUE(storedDays()[0].manualSymptoms().empty());

  // A day without a record keeps the flags and empties the typed-in list.
  model.manualSymptoms.push_back(nausea);
  model.loadSymptoms(platform::Date(kNow - 2 * 86400));
  EXPECT_FALSE(model.currentSymptoms);
  EXPECT_TRUE(model.manualSymptoms.empty());
  EXPECT_TRUE(offered(model, "dizziness")->selected);
}

// One step and three calls: the first shows the step, the second finds none left in the list, the
// third finds no list at all. The last two each report an empty item and post overlayEnded, which
// gives the count of 2.
TEST_F(DaySymptomsTest, TheNextTutorialStepAndItsEnd) {
  SymptomsViewModel model;
  int ended = 0;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "overlayEnded", [&](const platform::Notification&) { ++ended; });
  std::vector<std::string> shown;
  // The listener receives an empty item when there is no step; writing it down as "none" keeps the
  // order of all three answers in one list.
  model.tutorialOverlayObserver.listener = [&](const auto& item) {
    shown.push_back(item ? item->name : std::string("none"));
  };
  vantaline::TutorialOverlayDetailItem step;
  step.name = "TUTORIAL_OVERLAY_SYMPTOMS_TODAY";
  // A flag left under this name would make the check after the help call fail for the wrong
  // reason.
  platform::UserDefaults::standard()->removeObjectForKey(step.name);
  model.symptomsTutorialOverlays.emplace(std::vector<vantaline::TutorialOverlayDetailItem>{step});
  model.getNextTutorialOverlay(vantaline::TutorialFetchType::help, true);
  EXPECT_FALSE(platform::UserDefaults::standard()->boolForKey(step.name)) << "help stores none";
  model.getNextTutorialOverlay(vantaline::TutorialFetchType::data, false);
  model.symptomsTutorialOverlays.reset();
  model.getNextTutorialOverlay(vantaline::TutorialFetchType::data, false);
  app().settle();
  EXPECT_EQ(shown, (std::vector<std::string>{step.name, "none", "none"}));
  EXPECT_EQ(ended, 2) << "once per call without a step";
  // The observer writes to the local counter by reference, so it has to go before the test
  // returns; a later overlayEnded would otherwise write to a variable that no longer exists.
  platform::NotificationCenter::defaultCenter().removeObserver(token);
}

// A database that does not open (a key other than the one it was written with): the panels load
// empty, a tap writes nothing and is logged, and nothing stops.
TEST_F(DaySymptomsTest, AnUnopenableDatabaseGivesEmptyPanelsAndWritesNothing) {
  auto configuration = platform::db::Configuration::defaultConfiguration();
  // A file of its own keeps the two keys away from the database the app was started with.
  configuration.fileURL = app().sandbox() / "keyed.db";
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  // This open ties the file to the first key. Without it there would be no file for the second key
  // to be wrong for.
  ASSERT_TRUE(platform::db::Database::open());
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  // The default configuration is replaced as a whole; changing the local copy alone would leave
  // the first key in use.
  platform::db::Configuration::setDefaultConfiguration(configuration);
  auto sink = std::make_shared<platform::RecordingLogSink>();
  // The sink has to be in place before the view model is built, because the constructor already
  // tries to load.
  platform::Log::addSink(sink);
  SymptomsViewModel symptoms;
  EXPECT_FALSE(symptoms.currentSymptoms);
  EXPECT_TRUE(symptoms.manualSymptoms.empty());
  SymptomInfo* headache = offered(symptoms, "headache");
  // The offered symptoms do not come from the database, so the panel can still be tapped.
  ASSERT_TRUE(headache);
  headache->selected = true;
  symptoms.saveSymptom(*headache);
  EXPECT_FALSE(symptoms.currentSymptoms);
  ConsumedViewModel consumed;
  EXPECT_FALSE(consumed.currentConsumed);
  EXPECT_TRUE(consumed.manualConsumed.empty());
  platform::Log::removeSink(sink);
  EXPECT_TRUE(sink->contains("symptoms not loaded"));
  // Only the first key opens the file again, and the count of 0 then proves that the tap left no
  // record behind.
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  EXPECT_EQ((*database)->objects<Symptoms>().count(), 0u) << "nothing written";
}

// A region without the symptom feature: the latest valid reading's lists, in memory only.
class ReadingSymptomsTest : public BPDashboardAppTest {
 protected:
  void SetUp() override {
    BPDashboardAppTest::SetUp();
    // The changed resources have to be in place before launch, so that the app starts with the
    // feature switched off.
    platform::Bundle::setResourceRoot(
        shippedResourcesWithRegion("diary-reading-mode", [](platform::Dictionary& configuration) {
          // The nested dictionary is taken out, changed and put back under its key; without the
          // last step the shipped setting would stay. The dereference relies on the configuration
          // having this section.
          platform::Dictionary display = *configuration.get("DISPLAY_CONFIGURATION").asDictionary();
          display.set("SYMPTOMS_FEATURE", platform::Value(false));
          configuration.set("DISPLAY_CONFIGURATION", platform::Value(display));
        }));
    launch("US");
  }
};

TEST_F(ReadingSymptomsTest, TheLatestReadingsListsChangeInMemory) {
  // A record for the same day exists as well, so an empty currentSymptoms means that the model
  // passed it over and not that there was none.
  Symptoms day;
  day.setCreatedDate(static_cast<int64_t>(kNow * 1000));
  storeRecord(day);
  auto reading = storeReading(kNow - 600);
  vantaline::NormalSymptom cough;
  cough.setKey("dryCough");
  cough.setIsSelected(true);
  vantaline::ManualSymptom fever;
  fever.setKey("Fever_MANUAL_1");
  fever.setIsSelected(true);
  reading.setNormalSymptoms({cough});
  reading.setManualSymptoms({fever});
  // The lists were set on the object at hand; storing the detached copy brings them into the
  // database. It replaces the stored reading, as the count of one further down shows.
  BloodPressure changed(reading.detachedCopy());
  storeRecord(changed);

  SymptomsViewModel model;
  EXPECT_FALSE(model.currentSymptoms) << "a reading, never the day's record";
  ASSERT_TRUE(model.currentReading);
  EXPECT_TRUE(offered(model, "dryCough")->selected);
  ASSERT_EQ(model.manualSymptoms.size(), 1u);

  // Titles are compared without regard to case. The reading already has "Fever", so it stays at
  // one entry, while the model's list takes the new item and grows from 1 to 2.
  model.updateManualSymptoms({"MANUAL", "fever", std::nullopt, true});  // its title is there
  EXPECT_EQ(model.currentReading->manualSymptoms().size(), 1u);
  EXPECT_EQ(model.manualSymptoms.size(), 2u);
  // Unticking removes the match from the reading, 1 to 0, but takes just one item from the model's
  // list, 2 to 1.
  model.updateManualSymptoms({"MANUAL", "FEVER", std::nullopt, false});
  EXPECT_TRUE(model.currentReading->manualSymptoms().empty());
  EXPECT_EQ(model.manualSymptoms.size(), 1u);
  model.updateManualSymptoms({"MANUAL", "Chills", std::nullopt, true});
  EXPECT_EQ(model.currentReading->manualSymptoms().size(), 1u);
  auto stored = storedReadings();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].manualSymptoms().size(), 1u) << "nothing written";
  // Memory and database now hold one entry each, so the count alone cannot tell them apart. The
  // title can: "Chills" is in the model's reading, "Fever" is still in the stored one.
  EXPECT_EQ(vantaline::manualEntryTitle(stored[0].manualSymptoms()[0].key()), "Fever");
}

TEST_F(ReadingSymptomsTest, ConsumedItemsOfTheLatestReading) {
  auto reading = storeReading(kNow - 600);
  // This first model serves to learn an id from the catalogue, so the test does not depend on
  // which item comes first.
  ConsumedViewModel plain;
  ASSERT_FALSE(plain.availableConsumed.empty()) << "the shipped catalogue";
  const std::string first = plain.availableConsumed[0].id;
  vantaline::NormalConsumed ticked;
  ticked.setKey(first);
  ticked.setIsSelected(true);
  vantaline::ManualConsumed tea;
  tea.setKey("Green tea_MANUAL_1");
  tea.setIsSelected(true);
  // The same title in other letters under a second key: the part before "_MANUAL_" is the title,
  // and both entries are listed.
  vantaline::ManualConsumed teaAgain;
  teaAgain.setKey("GREEN TEA_MANUAL_2");
  teaAgain.setIsSelected(true);
  reading.setNormalConsumed({ticked});
  reading.setManualConsumed({tea, teaAgain});
  BloodPressure changed(reading.detachedCopy());
  storeRecord(changed);

  ConsumedViewModel model;
  ASSERT_TRUE(model.currentConsumed);
  EXPECT_TRUE(model.availableConsumed[0].selected);
  ASSERT_EQ(model.manualConsumed.size(), 2u);
  EXPECT_EQ(model.manualConsumed[0].title, "Green tea");
  EXPECT_FALSE(model.manualConsumed[0].image);

  // One call clears both tea entries from the reading, 2 to 0, whereas the displayed list loses
  // one, 2 to 1.
  model.updateManualConsumed({"MANUAL", "green tea", std::nullopt, false});
  EXPECT_TRUE(model.currentConsumed->manualConsumed().empty()) << "every entry of the title";
  EXPECT_EQ(model.manualConsumed.size(), 1u);
  model.updateManualConsumed({"MANUAL", "Coffee", std::nullopt, true});
  ASSERT_EQ(model.currentConsumed->manualConsumed().size(), 1u);
  EXPECT_EQ(vantaline::manualEntryTitle(model.currentConsumed->manualConsumed()[0].key()),
            "Coffee");

  // Without a reading a typed-in item only joins the list; unticking does nothing.
  ConsumedViewModel none(ConsumedViewModel::Empty{});
  none.updateManualConsumed({"MANUAL", "Water", std::nullopt, true});
  none.updateManualConsumed({"MANUAL", "Water", std::nullopt, false});
  EXPECT_EQ(none.manualConsumed.size(), 1u);
}

// Rows of three: n chosen standard items, m typed-in ones and u unchosen ones.
TEST(DiaryGridCountsTest, SectionsItemsAndRows) {
  // The expected values: items holds the item count of each section in the chosen grid, rows its
  // total rows, and availableRows the rows of the grid of unchosen items.
  struct Case {
    size_t chosen, typed, unchosen;
    std::vector<int> items;
    int rows, availableRows;
  };
  // In the first case 7 chosen items fill sections of 3, 3 and 1, and the 2 typed-in ones share a
  // section of their own. Each typed-in item takes a whole row, so the rows are 3 + 2 = 5.
  // Unchosen items round up to full rows: 4 of them need 2.
  const Case cases[] = {
      {7, 2, 0, {3, 3, 1, 2}, 5, 0}, {6, 0, 1, {3, 3}, 2, 1}, {0, 0, 6, {}, 0, 2},
      {4, 0, 2, {3, 1}, 2, 1},       {0, 3, 4, {3}, 3, 2},    {5, 0, 0, {3, 2}, 2, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.chosen) + "+" + std::to_string(c.typed));
    // The Empty models need no started app and no database, which is why these are plain tests
    // without a fixture.
    SymptomsViewModel symptoms{SymptomsViewModel::Empty{}};
    ConsumedViewModel consumed{ConsumedViewModel::Empty{}};
    for (size_t i = 0; i < c.chosen + c.unchosen; ++i) {
      symptoms.availableSymptoms.push_back({"s" + std::to_string(i), "S", {}, i < c.chosen});
      consumed.availableConsumed.push_back({"c" + std::to_string(i), "C", "", i < c.chosen});
    }
    for (size_t i = 0; i < c.typed; ++i) {
      symptoms.manualSymptoms.push_back({"MANUAL", "t" + std::to_string(i), {}, true});
      consumed.manualConsumed.push_back({"MANUAL", "t" + std::to_string(i), {}, true});
    }
    std::vector<int> symptomItems, consumedItems;
    // The argument false asks for the chosen grid and true for the available one. With nothing
    // chosen or typed in there are no sections, the loop does not run and the list stays empty
    // like the expected one.
    for (int s = 0; s < symptoms.numberOfSections(false); ++s)
      symptomItems.push_back(symptoms.numberOfItems(s, false));
    for (int s = 0; s < consumed.numberOfSections(false); ++s)
      consumedItems.push_back(consumed.numberOfItems(s, false));
    EXPECT_EQ(symptomItems, c.items);
    EXPECT_EQ(consumedItems, c.items);
    EXPECT_EQ(symptoms.numberOfRows(false), c.rows);
    EXPECT_EQ(consumed.numberOfRows(false), c.rows);
    EXPECT_EQ(symptoms.numberOfRows(true), c.availableRows);
    // The available grid is a single section even when it has no items, as in the first case.
    EXPECT_EQ(symptoms.numberOfSections(true), 1);
    EXPECT_EQ(symptoms.numberOfItems(0, true), static_cast<int>(c.unchosen));
  }
}

// A stored reading's grid counts its ticked entries only, and an entry is found by its place
// among them: unticked entries before it do not shift it, positions past the end answer none.
TEST(DiaryGridCountsTest, AStoredReadingCountsItsTickedEntries) {
  // The static functions work on the reading passed in, so it is never stored. Here the ticked
  // standard symptoms form one section whatever their number, and the ticked typed-in ones form
  // the next.
  BloodPressure reading;
  std::vector<vantaline::NormalSymptom> normal;
  for (const auto& [key, ticked] : std::vector<std::pair<std::string, bool>>{
           {"dryCough", false}, {"headache", true}, {"dizziness", false}, {"hotFlash", true}}) {
    vantaline::NormalSymptom entry;
    entry.setKey(key);
    entry.setIsSelected(ticked);
    normal.push_back(entry);
  }
  // The first entry is never ticked and relies on the default being false.
  vantaline::ManualSymptom off, on;
  off.setKey("Off_MANUAL_1");
  on.setKey("On_MANUAL_2");
  on.setIsSelected(true);
  reading.setNormalSymptoms(normal);
  reading.setManualSymptoms({off, on});
  EXPECT_EQ(SymptomsViewModel::numberOfSections(reading), 2);
  EXPECT_EQ(SymptomsViewModel::numberOfItems(0, reading), 2);
  EXPECT_EQ(SymptomsViewModel::numberOfItems(1, reading), 1);
  // Entry 3 of the stored list, but number 1 among the ticked ones: headache is 0, hotFlash is 1.
  EXPECT_EQ(SymptomsViewModel::symptom(0, 1, reading), "hotFlash");
  EXPECT_EQ(SymptomsViewModel::symptom(1, 0, reading), "On_MANUAL_2");
  EXPECT_EQ(SymptomsViewModel::symptom(0, 2, reading), std::nullopt);
  EXPECT_EQ(SymptomsViewModel::symptom(1, 1, reading), std::nullopt);
  EXPECT_EQ(SymptomsViewModel::symptom(2, 0, reading), std::nullopt);
}

// The consumed catalogue file: one item per object in file order, with the defaults of missing
// or mistyped keys; anything but a list of objects (or no file) gives no catalogue.
TEST(ConsumedCatalogueTest, ItemsFromTheFileAndTheirDefaults) {
  // The parse result is dereferenced unchecked, so the texts passed in must be valid JSON.
  const auto item = [](const char* json) {
    return vantaline::MyDiaryManager::consumedItem(*platform::Json::parse(json));
  };
  const WhatIConsumed full = item(R"({"id":"coffee","image":"Cup","selected":true})");
  EXPECT_EQ(full.id, "coffee");
  EXPECT_EQ(full.image, std::optional<std::string>("Cup"));
  EXPECT_TRUE(full.selected);
  const WhatIConsumed sparse = item(R"({"selected":"true"})");
  EXPECT_EQ(sparse.id, "");
  EXPECT_EQ(sparse.title, "");
  EXPECT_EQ(sparse.image, std::optional<std::string>("")) << "no image: the empty text";
  EXPECT_FALSE(sparse.selected) << "a text is no Boolean";

  struct Case {
    const char* name;
    std::optional<std::string> file;
    size_t items;
  };
  // A single element that is no object discards the whole list: the fourth case gives 0 items, not
  // the 1 good one.
  const Case cases[] = {
      {"a list", R"([{"id":"a"},{"id":"b"}])", 2},
      {"an object", R"({"id":"a"})", 0},
      {"no JSON", "not json", 0},
      {"a list holding a text", R"([{"id":"a"},"b"])", 0},
      {"no file", std::nullopt, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto folder = platform::files::makeTemporaryDirectory("consumed-catalogue");
    if (c.file) {
      ASSERT_TRUE(platform::files::writeTextAtomically(folder / "WhatIConsumed.json", *c.file));
    }
    // The catalogue is read anew on each call of the shared manager; a kept list would still give
    // 2 items in the second case. The root is reset before the folder it points to is deleted.
    platform::Bundle::setResourceRoot(folder);
    const auto items = vantaline::MyDiaryManager::shared().loadConsumedItems();
    platform::Bundle::setResourceRoot({});
    std::filesystem::remove_all(folder);
    EXPECT_EQ(items.size(), c.items);
    // A wrong count above does not stop the test, so the index is guarded by the expected size,
    // and the last case expecting 2 is the one with an item "b".
    if (c.items == 2) {
      EXPECT_EQ(items[1].id, "b");
    }
  }
}

}  // namespace
}  // namespace apptest::diaryviewmodels
