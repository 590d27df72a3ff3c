// The option editor's view model on a recording stored in the app as `vantaline` starts it:
// what a stored list shows, toggling and typed-in options, whether anything changed, and saving
// one kind's list on the recording (marked for upload, the other lists kept).
#include <gtest/gtest.h>

#include "ecg/EKGRecordParts.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewModel.h"
#include "platform/db/Database.h"
#include "tests/EcgRecordingTestSupport.h"
#include "tests/EcgTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using vantaline::EKGOptionPtr;
using vantaline::EKGRecordingAssociatesTypes;
using vantaline::EKGSymptomsAndOtherOptionInfo;
using vantaline::EKGSymptomsAndOtherOptionsViewModel;
using Kind = EKGRecordingAssociatesTypes;

// Checks the option editor's model by a round trip through the app's database. The fixture writes
// a recording under one fixed id, opens a model on it, and after the edits reads the recording
// back to compare its lists. The tests share that id, so a table of cases has to clear the stored
// recordings before each row. Expected lists are compared in order, with typed-in options told
// apart from predefined ones.
constexpr const char* kUuid = "8d7c1e4a-0b3f-4c55-9e21-6f1a2b3c4d5e";

// Passing nullopt leaves the "isManual" key out altogether, which the model treats differently
// from a stored false: entry("Old", std::nullopt) is dropped on save, while a false entry with a
// known title stays.
platform::Value entry(const std::string& name, std::optional<bool> manual) {
  platform::Dictionary d{{"displayName", platform::Value(name)}};
  if (manual)
    d.set("isManual", platform::Value(*manual));
  return platform::Value(d);
}

class EcgSymptomOptionsTest : public EcgRecordingAppTest {
 protected:
  void SetUp() override {
    EcgRecordingAppTest::SetUp();
    startSignedIn("KVQDeviceTypeMobile");
  }
  // A stored recording whose symptoms and diet lists are given.
  static void storeRecording(std::vector<platform::Value> symptoms,
                             std::vector<platform::Value> diet = {}) {
    EKGRecord record;
    record.setUuid(kUuid);
    // Both times start at 5, a value other than zero, so that a save can be seen to reset the sync
    // time to 0 and move the updated time past 5.
    record.setSyncTimestamp(5);
    record.setUpdatedTimestamp(5);
    record.setCategories(vantaline::EKGCategories::fromDictionary(
        platform::Value(platform::Dictionary{{"symptoms", platform::Value(std::move(symptoms))},
                                             {"diet", platform::Value(std::move(diet))}})));
    storeRecord(record);
  }
  static EKGRecord stored() {
    auto database = platform::db::Database::open();
    EXPECT_TRUE(database);
    auto record = EKGRecord::find(kUuid, **database);
    EXPECT_TRUE(record);
    return record ? *record : EKGRecord();
  }
  // A star marks a typed-in option, so a manual "Cough" reads "Cough*" and one comparison covers
  // text, kind and order.
  static std::vector<std::string> names(const std::vector<vantaline::EKGCategoryData>& list) {
    std::vector<std::string> out;
    for (const auto& item : list)
      out.push_back(item.displayName() + (item.isManual() ? "*" : ""));
    return out;
  }
  static std::vector<std::string> titles(const std::vector<EKGOptionPtr>& options) {
    std::vector<std::string> out;
    for (const auto& option : options)
      out.push_back(option->title);
    return out;
  }
  // A model opened on the recording for the kind, as the editor opens it.
  static EKGSymptomsAndOtherOptionsViewModel open(Kind kind, const std::string& uuid = kUuid) {
    EKGSymptomsAndOtherOptionsViewModel model;
    model.loadPredefinedOptions();
    // The id has to be set before loadSavedOptions, which is given only the kind and finds the
    // recording through this field.
    model.ekgUUID = uuid;
    model.filterOptions(kind);
    model.loadSavedOptions(kind);
    return model;
  }
  // Each call makes a new object, so two options typed with the same text are equal in title but
  // are not the same pointer.
  static EKGOptionPtr typed(const std::string& text) {
    return std::make_shared<EKGSymptomsAndOtherOptionInfo>("Symptoms", "MANUAL", text, true);
  }
};

TEST_F(EcgSymptomOptionsTest, KindsAndTheirRawValues) {
  EXPECT_EQ(vantaline::associatesTypeFromRawValue("SharePDF"), Kind::SharePDF);
  // The lower-case word is a key of the stored categories dictionary, not a raw value of the enum,
  // so the lookup gives nullopt.
  EXPECT_EQ(vantaline::associatesTypeFromRawValue("symptoms"), std::nullopt);
  EXPECT_EQ(vantaline::categoryKey(Kind::Activities), "activities");
  EKGSymptomsAndOtherOptionsViewModel model;
  model.loadPredefinedOptions();
  ASSERT_FALSE(model.predefinedOptions.empty());
  model.filterOptions(Kind::Diet);
  EXPECT_EQ(titles(model.viewTypeOptionsItem),
            (std::vector<std::string>{vantaline::localized("ekg_option_caffeine"),
                                      vantaline::localized("ekg_option_alcohol")}));
  // Filtering for a kind without options must also clear the diet options left by the previous
  // call.
  model.filterOptions(Kind::SharePDF);
  EXPECT_TRUE(model.viewTypeOptionsItem.empty());
}

// What a stored list shows: a predefined option stored under another language's title is not
// selected, typed-in ones always show with their text, entries without "isManual" not at all;
// the recorded list is ordered by title length.
TEST_F(EcgSymptomOptionsTest, LoadingAStoredList) {
  const std::string palpitations = vantaline::localized("ekg_option_palpitations");
  const std::string fatigue = vantaline::localized("ekg_option_fatigue");
  storeRecording({entry(palpitations, false), entry("Herzklopfen", false),
                  entry("Hiccups after meals", true), entry("Sweat", true),
                  entry("No flag", std::nullopt)});
  auto model = open(Kind::Symptoms);
  std::vector<std::string> selected;
  for (const auto& option : model.viewTypeOptionsItem)
    if (option->selected)
      selected.push_back(option->title);
  EXPECT_EQ(selected, std::vector<std::string>{palpitations});
  EXPECT_EQ(titles(model.manualOptions),
            (std::vector<std::string>{"Hiccups after meals", "Sweat"}));
  // "Sweat" has 5 characters and "Hiccups after meals" 19, so this order relies on the localized
  // palpitations title having a length in between.
  EXPECT_EQ(titles(model.selectedOptions),
            (std::vector<std::string>{"Sweat", palpitations, "Hiccups after meals"}));
  // Nothing has been edited yet: stored names that the model does not show already count as a
  // change.
  EXPECT_TRUE(model.hasChanges(Kind::Symptoms)) << "four stored names, three shown";

  // A tap on a predefined option in the recorded list updates the offered list too.
  auto tired = std::find_if(model.viewTypeOptionsItem.begin(), model.viewTypeOptionsItem.end(),
                            [&](const EKGOptionPtr& o) { return o->title == fatigue; });
  ASSERT_NE(tired, model.viewTypeOptionsItem.end());
  // The copy is a separate object, so the toggle must find the offered option by its content;
  // matching by pointer would leave the original unselected.
  auto copy = std::make_shared<EKGSymptomsAndOtherOptionInfo>(**tired);
  model.toggleSelection(copy);
  EXPECT_TRUE((*tired)->selected);
  // The three options loaded before plus the one just tapped.
  EXPECT_EQ(model.selectedOptions.size(), 4u);
}

// Edge cases of editing and saving, one row each: what is stored for the kind afterwards and
// whether the model saw a change before saving.
TEST_F(EcgSymptomOptionsTest, EditingAndSaving) {
  const std::string dizziness = vantaline::localized("ekg_option_dizziness");
  // Each edit runs on a freshly loaded model, and the saved names use the star notation of
  // names().
  struct Case {
    std::string name;
    std::vector<platform::Value> storedSymptoms;
    std::function<void(EKGSymptomsAndOtherOptionsViewModel&)> edit;
    bool changed;
    std::vector<std::string> saved;
  };
  auto select = [](const std::string& title) {
    // The title is captured by value because the returned function outlives the parameter. A title
    // that is not offered selects nothing.
    return [title](EKGSymptomsAndOtherOptionsViewModel& m) {
      for (const auto& option : m.viewTypeOptionsItem)
        if (option->title == title)
          m.toggleSelection(option);
    };
  };
  const std::vector<Case> cases = {
      {"typed twice is stored twice",
       {},
       [](auto& m) {
         m.updateManualOption(typed("Cough"));
         m.updateManualOption(typed("Cough"));
       },
       true,
       {"Cough*", "Cough*"}},
      {"deselecting a typed text removes both",
       {entry("Cough", true), entry("Cough", true)},
       [](auto& m) {
         // This copies the shared pointer, so the option stays alive while the two calls below
         // change the model's lists.
         auto first = m.manualOptions.front();
         m.toggleSelection(first);
         m.updateManualOption(first);
       },
       true,
       {}},
      {"nothing stored, nothing chosen", {}, [](auto&) {}, false, {}},
      {"unchanged selection", {entry(dizziness, false)}, [](auto&) {}, false, {dizziness}},
      {"entry without isManual dropped on save",
       {entry("Old", std::nullopt), entry("Cold", true)},
       [](auto&) {},
       true,
       {"Cold*"}},
      {"ordered by length",
       {},
       [&](auto& m) {
         // Added in the order Shaking, dizziness, Ache, but saved by length: "Ache" with 4
         // characters goes before "Shaking" with 7.
         m.updateManualOption(typed("Shaking"));
         select(dizziness)(m);
         m.updateManualOption(typed("Ache"));
       },
       true,
       {"Ache*", "Shaking*", dizziness}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    {
      auto database = platform::db::Database::open();
      ASSERT_TRUE(database);
      // Without this, the recording of the previous row would still be stored under the same id.
      ASSERT_TRUE((*database)->write([&] { (*database)->removeAll("EKGRecord"); }));
    }
    // The diet entry is there to show that saving the symptoms leaves another kind's list alone.
    storeRecording(c.storedSymptoms, {entry("Coffee", true)});
    auto model = open(Kind::Symptoms);
    c.edit(model);
    EXPECT_EQ(model.hasChanges(Kind::Symptoms), c.changed);
    app().advance(1.0);
    model.saveOptions(Kind::Symptoms);
    const EKGRecord record = stored();
    ASSERT_TRUE(record.categories());
    EXPECT_EQ(names(record.categories()->symptoms()), c.saved);
    EXPECT_EQ(names(record.categories()->diet()), std::vector<std::string>{"Coffee*"});
    // This holds for the rows without a change too: saveOptions marks the recording for upload
    // regardless, so hasChanges is a separate question for the caller.
    EXPECT_EQ(record.syncTimestamp(), 0);
    EXPECT_GT(record.updatedTimestamp(), 5);
  }
}

TEST_F(EcgSymptomOptionsTest, AnUnknownRecordingLoadsNothingAndSavesNothing) {
  auto model = open(Kind::Other, "no-such-recording");
  EXPECT_TRUE(model.selectedOptions.empty());
  model.updateManualOption(typed("Travel"));
  // With no stored list to compare against, a single typed option is enough to count as a change.
  EXPECT_TRUE(model.hasChanges(Kind::Other));
  model.saveOptions(Kind::Other);
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // Saving must not create a recording for an id that is not found.
  EXPECT_EQ((*database)->objects<EKGRecord>().toVector().size(), 0u);
}

}  // namespace
}  // namespace apptest
