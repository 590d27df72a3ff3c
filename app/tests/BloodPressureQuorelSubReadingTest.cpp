// The single measurements of a Quorel reading: what a sub-reading takes over from its reading,
// that queries over the readings never return sub-readings, and the header of the measurements
// table built from its nib.
#include <gtest/gtest.h>

#include "platform/ui/TableView.h"
#include "tests/BloodPressureTestSupport.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/BloodPressureWithQuorel.h"
#include "vitals/bloodpressure/dashboard/QuorelTableHeaderView.h"

namespace apptest {
namespace {

using namespace vantaline;

// An empty subclass that only gives these tests their own suite name; the store, the clock and
// builders such as reading() come from BloodPressureTest.
class BloodPressureQuorelSubReadingTest : public BloodPressureTest {};

TEST_F(BloodPressureQuorelSubReadingTest, ASubReadingKeepsTheMeasurementButNotTheDiary) {
  auto head = reading(tokyoNov15(8), 131, 84);
  head.setNotes("after the walk");
  head.setIsManual(false);
  head.setConsecutiveMeasurement(2);
  head.setDeviceModel("BP-7");
  // The copy is taken after all setters have run, so each field set above had its chance to be
  // carried over.
  const auto member = BloodPressureWithQuorel::copying(head);
  EXPECT_EQ(member.systolic(), 131);
  EXPECT_EQ(member.diastolic(), 84);
  EXPECT_EQ(member.startDate(), tokyoNov15(8));
  EXPECT_EQ(member.consecutiveMeasurement(), 2);
  EXPECT_EQ(member.deviceModel(), "BP-7");
  // The three diary fields are compared with a freshly built object, not with literals, so the
  // check holds whatever the defaults are. A copied "after the walk" would fail here.
  EXPECT_EQ(member.notes(), BloodPressureWithQuorel().notes());
  EXPECT_EQ(member.timeZone(), BloodPressureWithQuorel().timeZone());
  EXPECT_EQ(member.measurementLocalDate(), BloodPressureWithQuorel().measurementLocalDate());
}

TEST_F(BloodPressureQuorelSubReadingTest, QueriesOverReadingsNeverReturnSubReadings) {
  auto head = reading(tokyoNov15(8));
  auto first = BloodPressureWithQuorel::copying(reading(tokyoNov15(7, 58)));
  auto second = BloodPressureWithQuorel::copying(reading(tokyoNov15(7, 59)));
  head.setQuorel({first, second});
  storeReading(head);
  database_->refresh();
  // Stored with two members, the head still counts as one reading. Were the members kept as
  // BloodPressure records too, the count would be 3.
  EXPECT_EQ(database_->objects<BloodPressure>().count(), 1u);
  const auto latest = BloodPressure::fetchLatestValidReading(*database_);
  ASSERT_TRUE(latest);
  EXPECT_EQ(latest->startDate(), tokyoNov15(8));
  // The members are hidden from queries but not lost: they are reached through the head that owns
  // them.
  EXPECT_EQ(latest->quorel().size(), 2u);
}

TEST_F(BloodPressureQuorelSubReadingTest, HeaderFromItsNibShowsTheColumnTitles) {
  platform::ui::TableView table(platform::ui::Rect(0, 0, 375, 400));
  QuorelTableHeaderView::registerIn(table);
  // The cast gives null when the table hands back a view of another class, and the assertion after
  // it then ends the test before the header is used.
  auto header = std::dynamic_pointer_cast<QuorelTableHeaderView>(
      table.dequeueReusableHeaderFooterView(QuorelTableHeaderView::reuseIdentifier));
  ASSERT_TRUE(header);
  ASSERT_TRUE(header->recordingLabel && header->bpmLabel);
  // Titles are filled in by this call, so the label texts are read only after it.
  header->showTitles();
  EXPECT_EQ(header->recordingLabel->text(), localized("bp_quorel_recording_number_title"));
  EXPECT_EQ(header->sysWithUnitLabel->text(), localized("quorel_sys_reading"));
  EXPECT_EQ(header->diaWithUnitLabel->text(), localized("quorel_dia_reading"));
  EXPECT_EQ(header->bpmLabel->text(), "BPM");
}

}  // namespace
}  // namespace apptest
