// Storing one object in the default database: a second save of the same key updates the stored
// object, an unusable database file is recorded and leaves the caller running. The Quorel pop-up's
// heights on the dashboard and from the history.
#include "data/RealmProvider.h"
#include "data/SaveOrUpdateObject.h"
#include "logging/CrashReporter.h"
#include "platform/foundation/Files.h"
#include "tests/DataTestSupport.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/QuorelView.h"

namespace apptest {
namespace {

class SaveOrUpdateObjectTest : public DataTest {};

vantaline::BloodPressure savedReading(int64_t systolic) {
  vantaline::BloodPressure reading;
  reading.setStartDate(1699800000000);
  reading.setSystolic(systolic);
  reading.setDiastolic(80);
  return reading;
}

TEST_F(SaveOrUpdateObjectTest, ASecondSaveOfAKeyUpdatesTheStoredObject) {
  ASSERT_TRUE(manager().openDatabaseSynchronously());
  EXPECT_TRUE(vantaline::saveOrUpdateObject(savedReading(120)));
  EXPECT_TRUE(vantaline::saveOrUpdateObject(savedReading(135)));
  auto provider = vantaline::RealmProvider::open();
  ASSERT_TRUE(provider);
  auto& database = *(*provider)->database();
  EXPECT_EQ(database.objects<vantaline::BloodPressure>().count(), 1u);
  auto stored = database.object<vantaline::BloodPressure>(platform::Value(int64_t{1699800000000}));
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->systolic(), 135);
  EXPECT_EQ(stored->diastolic(), 80);
}

TEST_F(SaveOrUpdateObjectTest, AnUnusableDatabaseIsRecordedAndNothingStops) {
  ASSERT_TRUE(platform::files::writeFileAtomically(defaultFile(), platform::Data(4096, 9)));
  platform::db::Configuration::setDefaultConfiguration(manager().defaultConfiguration());
  const size_t before = vantaline::CrashReporter::shared().recordedErrors().size();
  EXPECT_FALSE(vantaline::saveOrUpdateObject(savedReading(120)));
  EXPECT_EQ(vantaline::CrashReporter::shared().recordedErrors().size(), before + 1);
}

TEST(QuorelViewTest, HeightsOnTheDashboardAndFromTheHistory) {
  using vantaline::QuorelView;
  EXPECT_EQ(QuorelView::viewHeight(3, false), 260);
  EXPECT_EQ(QuorelView::viewHeight(3, true), 200);
  EXPECT_EQ(QuorelView::viewHeight(0, true), 0);
  EXPECT_EQ(QuorelView::viewHeight(0, false), 170);
  EXPECT_EQ(QuorelView::headerHeight(false), 80);
  EXPECT_EQ(QuorelView::headerHeight(true), 60);
}

}  // namespace
}  // namespace apptest
