// The activity upload's read through its repository: the repository's result set of activity
// days, or none for another kind or a failed read (reported).
#include "data/RealmProvider.h"
#include "logging/CrashReporter.h"
#include "platform/db/DbError.h"
#include "tests/BloodPressureTestSupport.h"
#include "vitals/activity/Activity.h"
#include "vitals/activity/ActivityGetUnsyncedDataUse.h"
#include "vitals/bloodpressure/BloodPressureNHDBRepository.h"

namespace apptest {
namespace {

using namespace vantaline;

// Answers every activity day, or fails.
class ActivityDaysRepository : public DBRepository {
 public:
  // The flag picks the answer for the object's whole life, so the test swaps repositories to
  // change the outcome.
  ActivityDaysRepository(std::shared_ptr<DBProvider> provider, bool fails)
      : DBRepository(std::move(provider)), fails_(fails) {}
  // The time limit is ignored: every stored day comes back whatever is asked. The result travels
  // as std::any, so the use case itself has to check which kind of record it holds.
  platform::Result<std::any> fetchUnsyncedData(int64_t) const override {
    if (fails_)
      return platform::fail(
          platform::db::makeError(platform::db::ErrorCode::failed, "the read failed"));
    return std::any(provider->database()->objects<Activity>());
  }

 private:
  bool fails_;
};

class ActivityGetUnsyncedDataUseTest : public BloodPressureTest {};

TEST_F(ActivityGetUnsyncedDataUseTest, TheRepositorysActivityDaysOrNone) {
  Activity day;
  day.setStartDate(tokyoNov15(0));
  ASSERT_TRUE(database_->write([&] { database_->add(day); }));
  auto provider = std::make_shared<RealmProvider>(database_);

  ActivityGetUnsyncedDataUse useCase{std::make_shared<ActivityDaysRepository>(provider, false)};
  auto days = useCase.fetchUnsyncedActivities(0);
  ASSERT_TRUE(days);
  EXPECT_EQ(days->count(), 1u);

  // The same use case gets another repository, so it must ask the current one at each call. A
  // successful read of the wrong kind has to give none, not a bad cast.
  useCase.repository = std::make_shared<BloodPressureNHDBRepository>(provider);
  EXPECT_FALSE(useCase.fetchUnsyncedActivities(0)) << "another kind of record";

  useCase.repository = std::make_shared<ActivityDaysRepository>(provider, true);
  EXPECT_FALSE(useCase.fetchUnsyncedActivities(0));
  // The caller sees the same none for a wrong kind and a failed read; the recorded error is what
  // tells of the failure.
  EXPECT_FALSE(CrashReporter::shared().recordedErrors().empty()) << "the failure is reported";
}

}  // namespace
}  // namespace apptest
