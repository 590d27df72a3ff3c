// Daily tags: today's answers saved per day, the cloud form both ways, range reads, the upload
// marking only days unchanged since their batch was read, a download leaving pending days alone;
// and both preference records on a database that does not open with the key in force.
#include <algorithm>

#include "data/DataManager.h"
#include "platform/db/Configuration.h"
#include "platform/foundation/Log.h"
#include "shell/AppRecords.h"
#include "tests/VitalDataTestSupport.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/BloodPressureDataManager.h"
#include "vitals/bloodpressure/UserDailyTags.h"
#include "vitals/bloodpressure/UserTimePref.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using namespace vantaline;

// Local midnight of 2023-11-15 (the virtual now, 22:13:20 UTC on the 14th) in Kolkata, and days.
constexpr int64_t kKolkataNov15Ms = 1699986600000;
// 24 * 60 * 60 * 1000. Kolkata has no daylight saving time, so adding or subtracting whole
// multiples moves from one local midnight to another.
constexpr int64_t kTagsDayMs = 86400000;

// A day's answers form one record whose key is the local midnight in milliseconds, and the tests
// follow such records through saving, downloading, range reads and uploading. Answers saved on the
// device start out unsynced; fetchUnsynced hands them out as a batch and markSynced confirms that
// batch, while saveDownloaded brings in the cloud's days as already synced. The fixture fixes the
// time zone, on which the day of a record depends, and the tests move the virtual clock to change
// the day or the timestamp.
class UserDailyTagsTest : public VitalDataTest {
 protected:
  void SetUp() override {
    VitalDataTest::SetUp();
    // At the virtual now it is 03:43:20 on the 15th in Kolkata but still the 14th in UTC, so a day
    // computed in UTC would give a different startDate.
    platform::TimeZone::setDefault(platform::TimeZone::create("Asia/Kolkata"));
  }

  // The result is empty when the write fails, so callers can assert on it directly.
  std::optional<UserDailyTags> saveAnswers(const std::map<std::string, bool>& answers) {
    UserDailyTags day;
    day.setTags(answers);
    return day.saveToday(*database_);
  }
  // The refresh comes first so that the lookup by key sees writes made through other handles.
  std::optional<UserDailyTags> storedDay(int64_t startDate) {
    database_->refresh();
    return database_->object<UserDailyTags>(Value(startDate));
  }
  static std::map<std::string, bool> answersOf(const UserDailyTags& day) {
    std::map<std::string, bool> out;
    for (const auto& tag : day.tags())
      out[tag.key()] = tag.value();
    return out;
  }
  // An absent date leaves the key out altogether, which stands for a cloud day that never named
  // one.
  static Dictionary cloudDay(Value tagDate, Value tag) {
    Dictionary day;
    if (!tagDate.isAbsent())
      day.set("tagDate", tagDate);
    day.set("tag", tag);
    return day;
  }
};

TEST_F(UserDailyTagsTest, TodaysAnswersAreOneRecordPerDay) {
  ASSERT_TRUE(saveAnswers({{"salt", true}, {"coffee", false}}));
  // A minute later it is still the same local day, so the key stays and only updatedTimestamp
  // moves.
  clock_->clock().runFor(60.0);
  auto second = saveAnswers({{"walk", true}});
  ASSERT_TRUE(second);
  EXPECT_EQ(second->startDate(), kKolkataNov15Ms);
  EXPECT_EQ(stored<UserDailyTags>(), 1u);
  auto day = storedDay(kKolkataNov15Ms);
  ASSERT_TRUE(day);
  // The second save replaces the answers and does not merge them: salt and coffee are gone.
  EXPECT_EQ(answersOf(*day), (std::map<std::string, bool>{{"walk", true}}));
  EXPECT_FALSE(day->isSynced());
  EXPECT_EQ(day->updatedTimestamp(), kNowMs + 60000);

  // After local midnight the answers belong to the next day.
  clock_->clock().setWallTime(platform::Date((kKolkataNov15Ms + kTagsDayMs) / 1000.0));
  // The clock stands exactly on midnight, which already counts as the new day. Saving no answers
  // at all still creates that day's record.
  ASSERT_TRUE(saveAnswers({}));
  EXPECT_TRUE(storedDay(kKolkataNov15Ms + kTagsDayMs));
  EXPECT_EQ(stored<UserDailyTags>(), 2u);
}

TEST_F(UserDailyTagsTest, CloudFormBothWays) {
  struct Case {
    Value tagDate;
    Value tag;
    int64_t startDate;
    std::map<std::string, bool> answers;
  };
  // A tagDate is taken only as a number; as text, or when missing, it gives 0. A nonzero answer
  // counts as yes, -1 included. A single answer that is not a number empties the whole set, as
  // does a tag that is an array, yet the date 5 is kept in both cases.
  const Case cases[] = {
      {Value(int64_t{1699986600000}),
       Value(Dictionary{{"a", Value(int64_t{2})}, {"b", Value(int64_t{0})}}),
       1699986600000,
       {{"a", true}, {"b", false}}},
      {Value("1699986600000"), Value(Dictionary{{"a", Value(int64_t{-1})}}), 0, {{"a", true}}},
      {Value(), Value(Dictionary{}), 0, {}},
      {Value(int64_t{5}), Value(Dictionary{{"a", Value(int64_t{1})}, {"b", Value("1")}}), 5, {}},
      {Value(int64_t{5}), Value(Array{Value(int64_t{1})}), 5, {}},
  };
  for (const auto& c : cases) {
    UserDailyTags day(cloudDay(c.tagDate, c.tag));
    EXPECT_EQ(day.startDate(), c.startDate) << c.tagDate.description();
    // Whatever comes in the cloud form is taken as synced, so a download is not offered for upload
    // again.
    EXPECT_TRUE(day.isSynced());
    EXPECT_EQ(answersOf(day), c.answers) << c.tag.description();
  }

  UserDailyTags empty;
  empty.setStartDate(kKolkataNov15Ms);
  // A day without answers still sends its tag, as an empty object.
  EXPECT_EQ(empty.toDictionary(),
            (Dictionary{{"tag", Value(Dictionary{})}, {"tagDate", Value(kKolkataNov15Ms)}}));
  UserDailyTags answered;
  answered.setTags({{"salt", true}, {"coffee", false}});
  const auto sent = answered.toDictionary();
  // The answers go up as booleans, although the download reads them from numbers.
  EXPECT_EQ(sent.get("tag"), Value(Dictionary{{"coffee", Value(false)}, {"salt", Value(true)}}));
  EXPECT_EQ(sent.get("tagDate"), Value(int64_t{0}));
}

TEST_F(UserDailyTagsTest, RangeReadsDistinguishNoDaysFromNoneInRange) {
  // With no day stored at all the result is empty, unlike the empty list expected further down.
  EXPECT_FALSE(UserDailyTags::fetch(0, kKolkataNov15Ms * 2, true, *database_));
  // The days are saved newest first, so the ascending read below cannot simply be repeating the
  // order of insertion.
  ASSERT_TRUE(UserDailyTags::saveDownloaded(Array{
      Value(cloudDay(Value(kKolkataNov15Ms), Value(Dictionary{}))),
      Value(cloudDay(Value(kKolkataNov15Ms - kTagsDayMs), Value(Dictionary{}))),
      Value(cloudDay(Value(kKolkataNov15Ms - 2 * kTagsDayMs), Value(Dictionary{}))),
  }));
  // The upper bound lies one millisecond before the earliest day. Days exist but none is in range,
  // so the answer is a list with nothing in it.
  auto outside = UserDailyTags::fetch(0, kKolkataNov15Ms - 2 * kTagsDayMs - 1, true, *database_);
  ASSERT_TRUE(outside);
  EXPECT_TRUE(outside->empty());
  auto startDates = [](const std::vector<UserDailyTags>& days) {
    std::vector<int64_t> out;
    for (const auto& day : days)
      out.push_back(day.startDate());
    return out;
  };
  // Both bounds are included.
  auto ascending =
      UserDailyTags::fetch(kKolkataNov15Ms - kTagsDayMs, kKolkataNov15Ms, true, *database_);
  ASSERT_TRUE(ascending);
  EXPECT_EQ(startDates(*ascending),
            (std::vector<int64_t>{kKolkataNov15Ms - kTagsDayMs, kKolkataNov15Ms}));
  auto descending = UserDailyTags::fetch(0, kKolkataNov15Ms, false, *database_);
  ASSERT_TRUE(descending);
  EXPECT_EQ(startDates(*descending),
            (std::vector<int64_t>{kKolkataNov15Ms, kKolkataNov15Ms - kTagsDayMs,
                                  kKolkataNov15Ms - 2 * kTagsDayMs}));
}

TEST_F(UserDailyTagsTest, UploadMarksOnlyDaysUnchangedSinceTheBatch) {
  ASSERT_TRUE(UserDailyTags::saveDownloaded(
      Array{Value(cloudDay(Value(kKolkataNov15Ms - kTagsDayMs), Value(Dictionary{})))}));
  // Yesterday's answers changed locally, then today's.
  auto yesterday = storedDay(kKolkataNov15Ms - kTagsDayMs);
  ASSERT_TRUE(yesterday);
  // The downloaded day is synced, so the change has to clear the flag as well; otherwise yesterday
  // would not be part of the batch.
  ASSERT_TRUE(database_->writeSilently([&] {
    yesterday->setTags({{"salt", true}});
    yesterday->setIsSynced(false);
    yesterday->setUpdatedTimestamp(kNowMs - 1000);
  }));
  ASSERT_TRUE(saveAnswers({{"salt", true}}));

  auto batch = UserDailyTags::fetchUnsynced();
  ASSERT_TRUE(batch);
  ASSERT_EQ(batch->size(), 2u);
  // Today is answered again (within the same millisecond) while the upload is under way.
  ASSERT_TRUE(saveAnswers({{"salt", false}}));
  // The call answers true although one day was passed over; a day changed in the meantime is no
  // failure.
  ASSERT_TRUE(UserDailyTags::markSynced(*batch));

  EXPECT_TRUE(storedDay(kKolkataNov15Ms - kTagsDayMs)->isSynced());
  auto today = storedDay(kKolkataNov15Ms);
  EXPECT_FALSE(today->isSynced());
  EXPECT_EQ(answersOf(*today), (std::map<std::string, bool>{{"salt", false}}));
  // The day left out comes back in the next batch, now with the later answer.
  auto next = UserDailyTags::fetchUnsynced();
  ASSERT_TRUE(next);
  ASSERT_EQ(next->size(), 1u);
  EXPECT_EQ(next->front().startDate(), kKolkataNov15Ms);
  EXPECT_EQ(next->front().toDictionary().get("tag"), Value(Dictionary{{"salt", Value(false)}}));
}

TEST_F(UserDailyTagsTest, DownloadLeavesDaysWaitingForUploadAlone) {
  ASSERT_TRUE(saveAnswers({{"salt", true}}));
  // The cloud's answer for today contradicts the one still waiting and must lose. The text in the
  // middle is no day; it is skipped without stopping the day after it from being saved.
  ASSERT_TRUE(UserDailyTags::saveDownloaded(Array{
      Value(cloudDay(Value(kKolkataNov15Ms), Value(Dictionary{{"salt", Value(int64_t{0})}}))),
      Value("not a day"),
      Value(cloudDay(Value(kKolkataNov15Ms - kTagsDayMs),
                     Value(Dictionary{{"walk", Value(int64_t{1})}}))),
  }));
  auto today = storedDay(kKolkataNov15Ms);
  EXPECT_FALSE(today->isSynced());
  EXPECT_EQ(answersOf(*today), (std::map<std::string, bool>{{"salt", true}}));
  auto yesterday = storedDay(kKolkataNov15Ms - kTagsDayMs);
  ASSERT_TRUE(yesterday);
  EXPECT_TRUE(yesterday->isSynced());

  // Once uploaded, the cloud's copy replaces the day in all its fields.
  ASSERT_TRUE(UserDailyTags::markSynced(*UserDailyTags::fetchUnsynced()));
  ASSERT_TRUE(UserDailyTags::saveDownloaded(Array{
      Value(cloudDay(Value(kKolkataNov15Ms), Value(Dictionary{{"coffee", Value(int64_t{3})}})))}));
  // salt is gone, so the cloud's answers replace the stored ones and are not merged with them.
  EXPECT_EQ(answersOf(*storedDay(kKolkataNov15Ms)),
            (std::map<std::string, bool>{{"coffee", true}}));
}

// A database file that does not open with the key in force: nothing stops, reads answer none,
// writes answer false, the windows fall back to the defaults and each unit is logged.
TEST_F(UserDailyTagsTest, AWrongKeyIsReportedNotFatal) {
  // The fixture's handle is dropped before the default configuration is pointed at another file.
  database_.reset();
  platform::db::Configuration configuration;
  configuration.fileURL = root_ / "keyed.db";
  configuration.schemaVersion = DataManager::schemaVersion;
  configuration.registry = appRecordRegistry();
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x11));
  {
    platform::db::Configuration::setDefaultConfiguration(configuration);
    UserTimePref pref;
    pref.setMorningStartHours(6);
    pref.setMorningEndHours(7);
    // This save creates the file under the first key, with a morning window of 06 to 07 that later
    // reads must not be able to see.
    ASSERT_TRUE(pref.save("someone@example.com"));
  }
  platform::testing::resetAll();
  // The user is set after the reset, so that the reset cannot clear it again.
  UserProfileManager::setCurrentUserEmail("someone@example.com");
  // The same file with a different key, which is what makes every later open fail.
  configuration.encryptionKey = platform::Data(std::vector<uint8_t>(64, 0x22));
  platform::db::Configuration::setDefaultConfiguration(configuration);
  // The rest of the test means nothing if the file opens, so it stops here in that case.
  ASSERT_FALSE(platform::db::Database::open());
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);

  EXPECT_FALSE(UserTimePref::fetch("someone@example.com"));
  EXPECT_FALSE(UserTimePref::dictionary("someone@example.com"));
  EXPECT_FALSE(UserTimePref().save("someone@example.com"));
  EXPECT_FALSE(UserTimePref::saveDownloaded(Dictionary{}, "someone@example.com"));
  BloodPressure r;
  r.setMeasurementLocalDate(1700006400000 + 10 * 3600000);  // 10:00, outside the stored 06-07
  // With the stored window a reading at 10:00 would not be a morning one. That it counts as one
  // shows the default window is in use.
  EXPECT_TRUE(BloodPressureDataManager::shared().isMorningReading(r));
  EXPECT_FALSE(BloodPressureDataManager::shared().isEveningReading(r));
  EXPECT_TRUE(sink->contains("Vantaline/UserTimePref"));

  EXPECT_FALSE(UserDailyTags::fetchUnsynced());
  // The batch holds one record, so there is something to mark and the call cannot succeed merely
  // by having no work.
  EXPECT_FALSE(UserDailyTags::markSynced({UserDailyTags()}));
  EXPECT_FALSE(UserDailyTags::saveDownloaded(Array{Value(Dictionary{})}));
  EXPECT_TRUE(sink->contains("Vantaline/UserDailyTags"));
  platform::Log::removeSink(sink);
}

// A write that fails (a full disk) is answered, not fatal.
TEST_F(UserDailyTagsTest, FailedWritesAnswerFalse) {
  auto sink = std::make_shared<platform::RecordingLogSink>();
  platform::Log::addSink(sink);
  {
    // Writes fail only while this object lives. The block ends it before the counts at the bottom
    // are read.
    FullDisk full;
    UserDailyTags day;
    day.setTags({{"salt", true}});
    EXPECT_FALSE(day.saveToday(*database_));
    UserTimePref pref;
    EXPECT_FALSE(pref.save("someone@example.com"));
  }
  platform::Log::removeSink(sink);
  // The test still holds the sink, so its messages can be read after it has been removed from the
  // log.
  EXPECT_TRUE(sink->contains("Vantaline/UserDailyTags"));
  EXPECT_TRUE(sink->contains("Vantaline/UserTimePref"));
  // A failed write must leave no partial record behind.
  EXPECT_EQ(stored<UserDailyTags>(), 0u);
  EXPECT_EQ(stored<UserTimePref>(), 0u);
}

}  // namespace
}  // namespace apptest
