// The ECG history list: the merge of the combined monitor's readings with its recordings, the
// filters, the date windows, deleting a row and the tutorial steps.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/HistoryEKGViewModel.h"
#include "tests/BloodPressureTestSupport.h"

namespace apptest::historyekgviewmodeltest {
namespace {

using vantaline::BloodPressure;
using vantaline::EKGRecord;
using vantaline::EKGViewType;
using vantaline::HistoryEKGViewModel;
using Ids = std::vector<std::string>;

// Fixture that stores readings and recordings by their hour on one Tokyo day, so that an expected
// list can be written as short ids. The tests load or filter a model over that stored data and
// compare `ids()` with the rows wanted, latest first.
class HistoryEKGViewModelTest : public BloodPressureTest {
 protected:
  // A combined-monitor reading at that Tokyo hour, linked to a recording when ekgID is not empty.
  void storeCombined(int hour, const std::string& ekgID) {
    auto r = reading(tokyoNov15(hour));
    // This device model makes the reading one of the combined monitor's, which is what puts it in
    // the combined list.
    r.setDeviceModel("RQ-4410T_E3");
    if (!ekgID.empty())
      r.setEkgID(ekgID);
    storeReading(r);
  }
  void storeRecording(const std::string& uuid,
                      int hour,
                      const std::string& deviceType,
                      std::function<void(EKGRecord&)> change = nullptr) {
    EKGRecord r;
    r.setUuid(uuid);
    r.setTimeZone("32400");
    r.setMeasurementDate(tokyoNov15(hour));
    // The local date is the instant moved by the zone's offset, nine hours or 32400 seconds here.
    // The merge orders its rows by this value, so it has to agree with the zone set above.
    r.setMeasurementLocalDate(tokyoNov15(hour) + kTokyoOffsetMs);
    vantaline::EKGDevice device;
    device.setDeviceType(deviceType);
    r.setDevice(device);
    if (change)
      change(r);
    // A failed write ends only this helper, because a fatal assertion returns from the function it
    // stands in; the calling test runs on and then fails on its list.
    ASSERT_TRUE(database_->write([&] { database_->add(r, platform::db::UpdatePolicy::all); }));
  }
  static void determination(EKGRecord& r, const std::string& paiResult) {
    vantaline::EKGEvaluation evaluation;
    evaluation.setPaiResult(paiResult);
    r.setEvaluationResult(evaluation);
  }

  // Combined: readings at 7 (linked to "duo-7"), 6 (no link), 5 (linked to a missing recording);
  // recordings "duo-7" and "duo-3" of the combined monitor. Stand-alone: plain, starred, guest,
  // over-read, AFib (upper case) and normal recordings.
  void storeFixture() {
    const std::string tessaro = vantaline::KVQDeviceTypeTessaroOne;
    const std::string mobile = vantaline::KVQDeviceTypeMobile;
    storeCombined(7, "duo-7");
    storeCombined(6, "");
    storeCombined(5, "nowhere");
    storeRecording("duo-7", 7, tessaro);
    storeRecording("duo-3", 3, tessaro, [](EKGRecord& r) { r.setStarredByUser(true); });
    storeRecording("plain", 1, mobile);
    storeRecording("starred", 2, mobile, [](EKGRecord& r) { r.setStarredByUser(true); });
    storeRecording("guest", 3, mobile, [](EKGRecord& r) { r.setIsGuestUser(true); });
    storeRecording("over-read", 4, mobile,
                   [](EKGRecord& r) { r.setOverReads({vantaline::EKGOverReads()}); });
    storeRecording("afib", 5, mobile, [](EKGRecord& r) { determination(r, "AFib"); });
    storeRecording("normal", 6, mobile, [](EKGRecord& r) { determination(r, "normal"); });
  }

  // Each row as its recording's uuid or "bp<hour>".
  static Ids ids(const HistoryEKGViewModel& model) {
    Ids out;
    for (const auto& row : model.ekgAndBpReadingsList) {
      // The recording is looked at first, so a row that joins a reading and a recording counts as
      // the recording. A reading gives its whole hours since Tokyo midnight: 6 * 3600000 ms /
      // 3600000 is "bp6".
      if (row->ekgRecord)
        out.push_back(row->ekgRecord->uuid());
      else if (row->bpReading)
        out.push_back("bp" +
                      std::to_string((row->bpReading->startDate() - tokyoNov15(0)) / 3600000));
      else
        out.push_back("?");
    }
    return out;
  }
  static HistoryEKGViewModel model(EKGViewType type) {
    HistoryEKGViewModel m;
    m.viewType = type;
    return m;
  }
};

TEST_F(HistoryEKGViewModelTest, TheMergeReplacesLinkedReadingsAndSortsLatestFirst) {
  storeFixture();
  auto combined = model(EKGViewType::bpAndEKG);
  combined.loadReadings();
  // "duo-7" takes the place of the reading linked to it. The reading at 5 names a recording that
  // is not stored and so stays a reading, and "duo-3", which no reading links to, gets a row of
  // its own.
  EXPECT_EQ(ids(combined), (Ids{"duo-7", "bp6", "bp5", "duo-3"}));
  auto alone = model(EKGViewType::ekg);
  alone.loadReadings();
  EXPECT_EQ(ids(alone), (Ids{"normal", "afib", "over-read", "guest", "starred", "plain"}));

  // Equal local dates keep the merge order: the readings first, then unmatched recordings.
  auto same = reading(tokyoNov15(9));
  EKGRecord recording;
  recording.setUuid("same");
  recording.setMeasurementLocalDate(same.measurementLocalDate());
  auto rows = HistoryEKGViewModel::merge({same}, {recording});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0]->bpReading);
  EXPECT_TRUE(rows[1]->ekgRecord);
}

TEST_F(HistoryEKGViewModelTest, EachFilterOptionListsItsRecordings) {
  storeFixture();
  struct Case {
    const char* name;
    std::optional<vantaline::EKGFilterOption> option;
    EKGViewType type;
    Ids expected;
  };
  using Option = vantaline::EKGFilterOption;
  // The type and the code choose the rows, not the title: the German title finds the same
  // recording as the English one. "AFib" is found whatever its case. An unknown type filters
  // nothing. Under Favorite the combined list drops its readings and keeps the starred "duo-3",
  // and UserType 4 leaves out the guest alone.
  const std::vector<Case> cases{
      {"no option", std::nullopt, EKGViewType::bpAndEKG, {"duo-7", "bp6", "bp5", "duo-3"}},
      {"None", Option{"All", "None", 0}, EKGViewType::bpAndEKG, {"duo-7", "bp6", "bp5", "duo-3"}},
      {"unknown type",
       Option{"?", "Mystery", 9},
       EKGViewType::bpAndEKG,
       {"duo-7", "bp6", "bp5", "duo-3"}},
      {"EKGType 2", Option{"AFIB", "EKGType", 2}, EKGViewType::ekg, {"afib"}},
      {"EKGType 2 in German",
       Option{"Mögliches Vorhofflimmern", "EKGType", 2},
       EKGViewType::ekg,
       {"afib"}},
      {"EKGType by code", Option{"normal", "EKGType", 3}, EKGViewType::ekg, {"normal"}},
      {"Favorite alone", Option{"Starred", "Favorite", 1}, EKGViewType::ekg, {"starred"}},
      {"Favorite combined", Option{"Starred", "Favorite", 1}, EKGViewType::bpAndEKG, {"duo-3"}},
      {"UserType 5", Option{"Guest", "UserType", 5}, EKGViewType::ekg, {"guest"}},
      {"UserType 4",
       Option{"Me", "UserType", 4},
       EKGViewType::ekg,
       {"normal", "afib", "over-read", "starred", "plain"}},
      {"AnalysisReport", Option{"Reports", "AnalysisReport", 6}, EKGViewType::ekg, {"over-read"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model for each case keeps one case's option and rows out of the next.
    auto m = model(c.type);
    m.selectedFilterOption = c.option;
    m.fetchFilteredReadings();
    EXPECT_EQ(ids(m), c.expected);
  }
}

TEST_F(HistoryEKGViewModelTest, WindowsNeedBothEndsAndListOnlyLinkedReadings) {
  storeFixture();
  storeCombined(22, "");  // outside the window below
  // The fixture counts in milliseconds and Date in seconds, hence the division.
  const platform::Date dayStart(static_cast<double>(tokyoNov15(0)) / 1000);
  const platform::Date at6(static_cast<double>(tokyoNov15(6, 30)) / 1000);
  auto m = model(EKGViewType::bpAndEKG);
  m.selectedStartDate = dayStart;
  m.fetchFilteredReadings();
  EXPECT_EQ(ids(m), (Ids{"duo-7", "duo-3"})) << "a start alone windows nothing, lists no reading";
  m.selectedEndDate = at6;
  m.fetchFilteredReadings();
  // The window ends at 6:30, so "duo-7" at 7 falls out. The reading at 5 is listed because it
  // carries a link, even though no recording answers to it.
  EXPECT_EQ(ids(m), (Ids{"bp5", "duo-3"})) << "the unlinked reading at 6 is not listed";
  // The plain load pays no heed to the window, although both dates are still set on the model.
  m.loadReadings();
  EXPECT_EQ(ids(m), (Ids{"bp22", "duo-7", "bp6", "bp5", "duo-3"}));
}

TEST_F(HistoryEKGViewModelTest, DeletingDropsTheSelectedRowsOnly) {
  storeFixture();
  auto m = model(EKGViewType::bpAndEKG);
  m.loadReadings();
  // A copy, not a reference into the list: the delete drops the row that holds the original.
  auto recording = *m.ekgAndBpReadingsList.front()->ekgRecord;
  m.selectedEKGReading = recording;
  ASSERT_TRUE(m.deleteEKGReading(recording));
  EXPECT_FALSE(m.selectedEKGReading);
  EXPECT_EQ(ids(m), (Ids{"bp6", "bp5", "duo-3"}));
  database_->refresh();
  auto stored = EKGRecord::find("duo-7", *database_);
  ASSERT_TRUE(stored);
  // Deleting marks the record and zeroes its sync timestamp; the record itself stays in the
  // database.
  EXPECT_TRUE(stored->isDeleted());
  EXPECT_EQ(stored->syncTimestamp(), 0);

  auto bp = *m.ekgAndBpReadingsList.front()->bpReading;
  m.selectedBPReading = bp;
  ASSERT_TRUE(m.deleteBPReading(bp));
  EXPECT_FALSE(m.selectedBPReading);
  EXPECT_EQ(ids(m), (Ids{"bp5", "duo-3"}));
  EXPECT_TRUE(storedReading(tokyoNov15(6))->isDeleted());
  m.loadReadings();
  // With its recording deleted, the reading at 7 is no longer replaced and comes back as a row of
  // its own. The reading at 6 was deleted itself and stays away.
  EXPECT_EQ(ids(m), (Ids{"bp7", "bp5", "duo-3"})) << "the reading of the deleted recording stays";
}

TEST_F(HistoryEKGViewModelTest, TutorialStepsComeFromTheEndOfEachList) {
  HistoryEKGViewModel m;
  vantaline::TutorialOverlayDetailItem a, b;
  a.name = "A";
  b.name = "B";
  m.tutorialOverlays = std::vector{a, b};
  m.tutorialEKGOverlays = std::vector{a};
  Ids seen;
  // Binding reports nothing by itself: three calls give exactly three entries, the last one empty
  // because the list has run out. The ECG steps go to an observer of their own and do not show up
  // here.
  m.tutorialOverlayObserver.bind(
      [&](const auto& item) { seen.push_back(item ? item->name : "-"); });
  for (int i = 0; i < 3; ++i)
    m.getNextTutorialOverlay();
  m.getNextEKGTutorialOverlay();
  EXPECT_EQ(seen, (Ids{"B", "A", "-"}));
  EXPECT_EQ(m.tutorialEKGOverlayObserver.value->name, "A");
}

}  // namespace
}  // namespace apptest::historyekgviewmodeltest
