// The blood-pressure record's own operations: property names, diary entries from keys and from the
// diary screen's items (with the sync-time rule), the diary view models' look-ups, and lists that
// survive storing and a detached copy.
#include "tests/BloodPressureTestSupport.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/ConsumedViewModel.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"

namespace apptest {
namespace {

using platform::Value;
using namespace vantaline;

class BloodPressureRecordTest : public BloodPressureTest {
 protected:
  // Built on the fixture's database_, so the rule looks for stored readings in the same place
  // where storeReading puts them.
  BloodPressureSyncTimeModifierCase modifier() {
    return BloodPressureSyncTimeModifierCase::make(database_);
  }
};

TEST_F(BloodPressureRecordTest, PropertyNames) {
  EXPECT_STREQ(BloodPressure::rawValue(BloodPressure::Property::isHealthAppHistoricData),
               "isHealthAppHistoricData");
  EXPECT_EQ(BloodPressure::property("syncTimestamp"), BloodPressure::Property::syncTimestamp);
  // A measured value such as systolic has an accessor but no Property, and look-ups are
  // case-sensitive, so "StartDate" finds nothing either.
  EXPECT_FALSE(BloodPressure::property("systolic"));
  EXPECT_FALSE(BloodPressure::property("StartDate"));
  // Ties the property names to the stored schema: for these three, a name changed on one side only
  // fails here.
  for (auto p : {BloodPressure::Property::startDate, BloodPressure::Property::deviceModel,
                 BloodPressure::Property::ekgID})
    EXPECT_TRUE(BloodPressure::schema()->hasField(BloodPressure::rawValue(p)));
}

TEST_F(BloodPressureRecordTest, DiaryEntriesFromKeysAndBack) {
  BloodPressure r = reading(tokyoNov15(8));
  const std::string typed = "tea_MANUAL_1699999000000";
  // The _MANUAL_ mark decides which list a key goes to. The typed entry stands between two
  // catalogue ones, so salt is third in the input but has index 1 in the normal list.
  r.setConsumed({"coffee", typed, "salt"});
  ASSERT_EQ(r.normalConsumed().size(), 2u);
  EXPECT_EQ(r.normalConsumed()[1].key(), "salt");
  ASSERT_EQ(r.manualConsumed().size(), 1u);
  // The dictionary joins both lists again, with the full key of the typed entry, mark and number
  // included, and 1 as the value of a selected entry.
  EXPECT_EQ(r.consumedDictionary(),
            (platform::Dictionary{{"coffee", Value(1)}, {"salt", Value(1)}, {typed, Value(1)}}));

  // The list is a local copy, so the changed entry has to be put back through setNormalConsumed.
  // The dictionary then leaves out what is not selected.
  auto normal = r.normalConsumed();
  normal[0].setIsSelected(false);
  r.setNormalConsumed(normal);
  EXPECT_FALSE(r.consumedDictionary().contains("coffee"));

  // An empty key list clears both the catalogue and the typed entries instead of leaving the old
  // ones in place.
  r.setConsumed({});
  EXPECT_TRUE(r.normalConsumed().empty() && r.manualConsumed().empty());
  EXPECT_TRUE(r.consumedDictionary().empty());
  EXPECT_TRUE(r.symptomsDictionary().empty());
}

TEST_F(BloodPressureRecordTest, ManualKeys) {
  struct Case {
    const char* key;
    const char* title;
    bool matches;
  };
  // The title is the part of the key before the mark and has to match as a whole, so "green" does
  // not find "Green Tea". Case is ignored beyond ASCII, as É and é show. An empty title matches
  // nothing, not even an empty key. Dots and \E count as plain characters, so a pattern-based
  // comparison would have to escape both.
  const Case cases[] = {
      {"Green Tea_MANUAL_1699999000000", "green tea", true},
      {"Green Tea_MANUAL_1699999000000", "green", false},
      {"CAFÉ_MANUAL_1", "café", true},
      {"plain", "PLAIN", true},  // no mark: the whole key
      {"_MANUAL_1", "", false},  // nothing before the mark
      {"", "", false},
      {"a.b_MANUAL_1", "axb", false},  // the title is text, not a pattern
      {"x\\Ey_MANUAL_1", "X\\EY", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " / " + c.title);
    EXPECT_EQ(BloodPressure::manualKeyMatches(c.key, c.title), c.matches);
    // The two functions must stay exact opposites, also for empty titles, where the key counts as
    // different.
    EXPECT_EQ(BloodPressure::manualKeyDiffers(c.key, c.title), !c.matches);
  }
}

TEST_F(BloodPressureRecordTest, DiaryItemsToggleTypedEntriesAndSetCatalogueOnes) {
  BloodPressure r = reading(tokyoNov15(8));
  // An old value, so the jump to kNowMs after the update can be seen.
  r.setUpdatedTimestamp(1);
  // A typed item carries the bare mark as its key and its text as the title; the stored key is put
  // together as title, mark and current time: "Green tea_MANUAL_" plus kNowMs.
  const WhatIConsumed typed{"MANUAL", "Green tea", std::nullopt, true};
  const WhatIConsumed coffee{"coffee", "Coffee", std::string("coffee.png"), false};
  r.updateConsumed({typed, coffee}, modifier());
  EXPECT_EQ(r.updatedTimestamp(), kNowMs);
  ASSERT_EQ(r.manualConsumed().size(), 1u);
  EXPECT_EQ(r.manualConsumed()[0].key(), "Green tea_MANUAL_" + std::to_string(kNowMs));
  ASSERT_EQ(r.normalConsumed().size(), 1u);
  EXPECT_FALSE(r.normalConsumed()[0].isSelected()) << "kept, not selected";

  // Typed items toggle, while catalogue items are set to the state they carry. Coffee is not in
  // this list, and its entry stays: an update touches just the items it is given.
  r.updateConsumed({typed}, modifier());  // the same typed item again removes it
  EXPECT_TRUE(r.manualConsumed().empty());
  EXPECT_EQ(r.normalConsumed().size(), 1u);

  const SymptomInfo dizzy{"dizzy", "Dizzy", std::nullopt, true};
  r.updateSymptoms({dizzy}, modifier());
  EXPECT_EQ(r.symptomsDictionary(), (platform::Dictionary{{"dizzy", Value(1)}}));
}

// The sync-time rule of a diary update: a reading not stored yet of a user without cloud
// storage is kept out of uploads; a stored reading, or a cloud user's, keeps its state.
TEST_F(BloodPressureRecordTest, DiaryUpdatesFollowTheSyncTimeRule) {
  const WhatIConsumed salt{"salt", "Salt", std::nullopt, true};
  BloodPressure fresh = reading(tokyoNov15(8));
  fresh.updateConsumed({salt}, modifier());
  // The value -1 marks a reading kept out of uploads, as opposed to 0, which the cloud user's
  // reading below still has.
  EXPECT_EQ(fresh.syncTimestamp(), -1);

  BloodPressure kept = reading(tokyoNov15(9));
  kept.setSyncTimestamp(5);
  storeReading(kept);
  // The detached copy can be changed without a write transaction. The rule still treats it as a
  // stored reading, so the 5 survives.
  BloodPressure copy(storedReading(tokyoNov15(9))->detachedCopy());
  copy.updateConsumed({salt}, modifier());
  EXPECT_EQ(copy.syncTimestamp(), 5);

  setCloudUser(true);
  BloodPressure cloud = reading(tokyoNov15(10));
  // Even an empty item list runs the sync-time rule. This reading is not stored, like the first
  // one, yet it stays at 0 because the user has cloud storage.
  cloud.updateSymptoms({}, modifier());
  EXPECT_EQ(cloud.syncTimestamp(), 0);
}

TEST_F(BloodPressureRecordTest, DiaryViewModelLookUps) {
  BloodPressure r = reading(tokyoNov15(8));
  r.setConsumed({"coffee", "tea_MANUAL_1699999000000", "salt"});
  r.setSymptoms({"dizzy", "Ache_MANUAL_5"});
  // The index counts within the normal list alone, so salt is at 1 although it is the third key
  // given above.
  EXPECT_EQ(ConsumedViewModel::indexOfNormalConsumed("salt", r), 1u);
  EXPECT_FALSE(ConsumedViewModel::indexOfNormalConsumed("Salt", r));
  // Typed entries are found by title whatever the case, catalogue entries only by their exact key,
  // so "Salt" fails and "TEA" succeeds.
  EXPECT_EQ(ConsumedViewModel::indexOfManualConsumed("TEA", r), 0u);
  EXPECT_EQ(SymptomsViewModel::indexOfNormalSymptom("dizzy", r), 0u);
  EXPECT_EQ(SymptomsViewModel::indexOfManualSymptom("ache", r), 0u);
  EXPECT_FALSE(SymptomsViewModel::indexOfManualSymptom("Ach", r));

  // "Tea" meets the stored "tea" entry, so the list stays at one instead of gaining a second one.
  EXPECT_EQ(ConsumedViewModel::manualConsumedList({"MANUAL", "Tea", {}, true}, r).size(), 1u);
  // Only typed entries are searched, so the catalogue's coffee does not stand in the way. The new
  // entry is added at the end, stamped with the current time, and keeps the item's unselected
  // state.
  const auto added = ConsumedViewModel::manualConsumedList({"MANUAL", "Coffee", {}, false}, r);
  ASSERT_EQ(added.size(), 2u);
  EXPECT_EQ(added[1].key(), "Coffee_MANUAL_" + std::to_string(kNowMs));
  EXPECT_FALSE(added[1].isSelected());
  // Without a reading there is no list to extend, so the answer is empty even for a selected item.
  EXPECT_TRUE(
      ConsumedViewModel::manualConsumedList({"MANUAL", "Tea", {}, true}, std::nullopt).empty());
  EXPECT_EQ(SymptomsViewModel::manualSymptomList({"MANUAL", "Cough", {}, true}, r).size(), 2u);
}

// Sub-readings and diary entries are stored with the reading; a detached copy keeps them after the
// stored reading changed.
TEST_F(BloodPressureRecordTest, ListsAreStoredAndKeptByADetachedCopy) {
  BloodPressure head = reading(tokyoNov15(8));
  auto member = BloodPressureWithQuorel::copying(head);
  member.setConsecutiveMeasurement(1);
  head.setQuorel({member});
  head.setConsumed({"coffee"});
  head.setSymptoms({"Ache_MANUAL_5"});
  storeReading(head);

  auto stored = storedReading(tokyoNov15(8));
  ASSERT_TRUE(stored);
  // The copy has to be made before the write below, while the stored reading still has its lists.
  const BloodPressure copy(stored->detachedCopy());
  // A stored object may only be changed inside a write transaction, unlike the detached copy.
  ASSERT_TRUE(database_->write([&] {
    stored->setQuorel({});
    stored->setConsumed({});
  }));
  ASSERT_EQ(copy.quorel().size(), 1u);
  EXPECT_EQ(copy.quorel()[0].consecutiveMeasurement(), 1);
  EXPECT_EQ(copy.quorel()[0].systolic(), 120);
  EXPECT_EQ(copy.normalConsumed().size(), 1u);
  EXPECT_EQ(copy.manualSymptoms().size(), 1u);
  // Shows that the write really emptied the stored lists, so the copy above was not just reading
  // them live.
  EXPECT_TRUE(storedReading(tokyoNov15(8))->quorel().empty());
}

}  // namespace
}  // namespace apptest
