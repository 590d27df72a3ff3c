// The signed-in user's ECG settings record: first settings from the default-settings dictionary,
// saving under the user's e-mail, the recorder and lead changes, and the chosen-recorder question,
// in the app's database with the virtual clock.
#include <gtest/gtest.h>

#include "base/CurrentUserEmail.h"
#include "base/Milliseconds.h"
#include "data/UserEKGSettings.h"
#include "data/UserReminder.h"
#include "tests/CloudSyncTestSupport.h"
#include "user/UserProfileManager.h"

namespace apptest {
namespace {

using platform::Dictionary;
using platform::Value;
using vantaline::UserEKGSettings;

// Checks the static calls of UserEKGSettings by reading the database back after them.
// createDefault() makes the signed-in user's record if there is none, save() writes a whole record
// under an e-mail key, and saveDeviceType() and saveLeadsConfig() change one value of a record
// that exists. Tests share the database handle and the virtual clock, which stands still unless a
// test runs it forward, so timestamps can be compared exactly.
class EcgSettingsRecordTest : public CloudSyncTest {
 protected:
  std::optional<UserEKGSettings> stored() {
    // Refreshing first lets this handle see what the static calls have just written.
    database_->refresh();
    return database_->object<UserEKGSettings>(Value(vantaline::storedUserEmail()));
  }
  size_t storedCount() {
    database_->refresh();
    // Counts the records of all users, so an extra record under a wrong key is noticed too.
    return database_->objects<UserEKGSettings>().toVector().size();
  }
};

// The initial values are those of a new record, so a case sets just the fields it expects to
// differ. The order of the fields matters, since one case below fills them by position.
struct Expected {
  int64_t maxDuration = 30;
  bool isVoiceNotes = false;
  int64_t mainsFilter = 60;
  std::string paperSize = "KVQPaperSizeA4";
  int64_t filterType = 2;
  std::string deviceType = "KVQDeviceTypeUnknown";
  int64_t leadsConfig = 1;
};

// First settings: a missing entry, an entry of another type, given values and values of the wrong
// type (skipped); the new record's values fill in the rest.
TEST_F(EcgSettingsRecordTest, CreateDefaultTakesTheEntryAndKeepsTheNewRecordsValuesElsewhere) {
  struct Case {
    const char* name;
    Dictionary defaults;
    Expected expected;
  };
  // Three values are changed and the other four stay at a new record's values, which is what a
  // partly filled entry should give.
  Expected given;
  given.maxDuration = 120;
  given.mainsFilter = 50;
  given.paperSize = "KVQPaperSizeLetter";
  // Filled in field order: duration 60, voice notes on, mains filter 50, Letter paper, filter 1,
  // the device type, leads 2. Each differs from the new record's value, so a key that was ignored
  // would show.
  Expected allGiven{60, true, 50, "KVQPaperSizeLetter", 1, "KVQDeviceTypeQuillon", 2};
  const Case cases[] = {
      {"no entry", Dictionary{{"other", Value(int64_t{1})}}, Expected{}},
      {"entry not a dictionary", Dictionary{{"userEKGSettings", Value("x")}}, Expected{}},
      {"120, 50, Letter",
       Dictionary{{"userEKGSettings", Dictionary{{"maxDuration", Value(int64_t{120})},
                                                 {"mainsFilter", Value(int64_t{50})},
                                                 {"paperSize", Value("KVQPaperSizeLetter")}}}},
       given},
      {"text where numbers belong",
       Dictionary{{"userEKGSettings", Dictionary{{"maxDuration", Value("120")},
                                                 {"isVoiceNotes", Value(int64_t{1})},
                                                 {"paperSize", Value(int64_t{4})},
                                                 {"leadsConfig", Value("2")}}}},
       Expected{}},
      {"every key",
       Dictionary{{"userEKGSettings", Dictionary{{"maxDuration", Value(int64_t{60})},
                                                 {"isVoiceNotes", Value(true)},
                                                 {"mainsFilter", Value(int64_t{50})},
                                                 {"paperSize", Value("KVQPaperSizeLetter")},
                                                 {"filterType", Value(int64_t{1})},
                                                 {"deviceType", Value("KVQDeviceTypeQuillon")},
                                                 {"leadsConfig", Value(int64_t{2})},
                                                 {"emailAddress", Value("other@example.com")},
                                                 {"updatedTimestamp", Value(int64_t{5})},
                                                 {"metaData", Value("m")}}}},
       allGiven},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // createDefault() leaves an existing record alone, so without this the second case would still
    // find the first one's values.
    ASSERT_TRUE(database_->write([&] { database_->removeAll("UserEKGSettings"); }));
    // Taken before the call; the clock does not move in between, so the record's timestamp must
    // equal it to the millisecond.
    const int64_t created = vantaline::currentTimeMilliseconds();
    UserEKGSettings::createDefault(c.defaults);
    auto settings = stored();
    ASSERT_TRUE(settings);
    EXPECT_EQ(storedCount(), 1u);
    // The last case offers another e-mail in the dictionary, and the record still gets the
    // signed-in user's.
    EXPECT_EQ(settings->emailAddress(), vantaline::storedUserEmail());
    EXPECT_EQ(settings->maxDuration(), c.expected.maxDuration);
    EXPECT_EQ(settings->isVoiceNotes(), c.expected.isVoiceNotes);
    EXPECT_EQ(settings->mainsFilter(), c.expected.mainsFilter);
    EXPECT_EQ(settings->paperSize(), c.expected.paperSize);
    EXPECT_EQ(settings->filterType(), c.expected.filterType);
    EXPECT_EQ(settings->deviceType(), c.expected.deviceType);
    EXPECT_EQ(settings->leadsConfig(), c.expected.leadsConfig);
    EXPECT_FALSE(settings->reminders());
    // The 5 given as "updatedTimestamp" in the last case is not taken over; the time of creation
    // is.
    EXPECT_EQ(settings->updatedTimestamp(), created);
    // The "m" given as "metaData" is not taken over either.
    EXPECT_EQ(settings->string(UserEKGSettings::kMetaData), "");
    // Moves the clock on a second, so a timestamp left from an earlier case could not pass in the
    // next one.
    vclock().runFor(1.0);
  }
}

TEST_F(EcgSettingsRecordTest, CreateDefaultLeavesAnExistingRecordAsItWas) {
  UserEKGSettings::createDefault(Dictionary{});
  // Makes the record differ from a new one, so a reset to the defaults would be seen below.
  UserEKGSettings::saveDeviceType("KVQDeviceTypeMobile");
  // The dictionary of the whole record is kept, so the later comparison covers its timestamp as
  // well as its settings.
  const Dictionary before = stored()->toDictionary();
  // Five seconds pass, so even a rewrite with equal values would show if it stamped the record
  // with the new time.
  vclock().runFor(5.0);
  UserEKGSettings::createDefault(
      Dictionary{{"userEKGSettings",
                  Dictionary{{"maxDuration", Value(int64_t{300})}, {"deviceType", Value("x")}}}});
  EXPECT_EQ(stored()->toDictionary(), before);
  EXPECT_EQ(storedCount(), 1u);
}

// A record without e-mail is stored under the user's; a second save with that key replaces every
// field, the reminder link too.
TEST_F(EcgSettingsRecordTest, SaveKeysByTheUserAndReplacesEveryField) {
  // No e-mail is set here, so save() has to fill in the key; the returned record is checked for it
  // as well as the stored one.
  UserEKGSettings first;
  first.set(UserEKGSettings::kMaxDuration, Value(int64_t{180}));
  vantaline::UserReminder reminder;
  reminder.setId(200);
  reminder.setHour(8);
  reminder.setMinute(30);
  first.setReminders(reminder);
  auto saved = UserEKGSettings::save(first);
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->emailAddress(), vantaline::storedUserEmail());
  ASSERT_TRUE(stored());
  ASSERT_TRUE(stored()->reminders());
  EXPECT_EQ(stored()->reminders()->hour(), 8);
  EXPECT_EQ(stored()->maxDuration(), 180);

  // Apart from the e-mail this record has a new record's values. Saving it takes the duration from
  // 180 back to 30 and drops the reminder, so save() replaces and does not merge. A caller that
  // wants to change one field must start from a copy of the stored record.
  UserEKGSettings second;
  second.setEmailAddress(vantaline::storedUserEmail());
  ASSERT_TRUE(UserEKGSettings::save(second));
  EXPECT_EQ(storedCount(), 1u);
  EXPECT_EQ(stored()->maxDuration(), 30);
  EXPECT_FALSE(stored()->reminders());

  // A key that is already set is kept, so this becomes a second record and not an update of the
  // signed-in user's.
  UserEKGSettings other;
  other.setEmailAddress("someone.else@example.com");
  ASSERT_TRUE(UserEKGSettings::save(other));
  EXPECT_EQ(storedCount(), 2u) << "a record's own e-mail is its key";
}

// The recorder and lead changes need a record and create none; the chosen-recorder question
// follows the device type.
TEST_F(EcgSettingsRecordTest, RecorderAndLeadChangesAndTheChosenRecorder) {
  // Both calls run with an empty database and must pass quietly, leaving the count at 0.
  UserEKGSettings::saveLeadsConfig(true);
  UserEKGSettings::saveDeviceType("KVQDeviceTypeMobile");
  EXPECT_EQ(storedCount(), 0u);
  EXPECT_FALSE(UserEKGSettings::current());
  // Without a record the answer is no, the same as for the unknown type below.
  EXPECT_FALSE(UserEKGSettings::isNonTessaroDeviceSelected());

  UserEKGSettings::createDefault(Dictionary{});
  // The flag is stored as a number: true becomes 2 and false becomes 1, the latter being a new
  // record's value too.
  UserEKGSettings::saveLeadsConfig(true);
  EXPECT_EQ(stored()->leadsConfig(), 2);
  UserEKGSettings::saveLeadsConfig(false);
  EXPECT_EQ(stored()->leadsConfig(), 1);

  // The unknown type is listed with false because "nothing chosen yet" must not count as having
  // chosen another recorder.
  for (const auto& [type, nonTessaro] :
       std::vector<std::pair<std::string, bool>>{{"KVQDeviceTypeUnknown", false},
                                                 {"KVQDeviceTypeTessaroOne", false},
                                                 {"KVQDeviceTypeMobile", true},
                                                 {"KVQDeviceTypeQuillon", true}}) {
    SCOPED_TRACE(type);
    UserEKGSettings::saveDeviceType(type);
    EXPECT_EQ(UserEKGSettings::current()->deviceType(), type);
    EXPECT_EQ(UserEKGSettings::isNonTessaroDeviceSelected(), nonTessaro);
    // UserProfileManager answers the same question through its own method, and the two must agree
    // for each type.
    EXPECT_EQ(vantaline::UserProfileManager::isPartnerEKGDeviceSelected(), nonTessaro);
  }
}

}  // namespace
}  // namespace apptest
