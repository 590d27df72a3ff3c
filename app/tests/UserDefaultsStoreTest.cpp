// The user defaults store: last-sync times, the stored e-mail address and the typed store.
#include "base/LastSyncKey.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/UserDefaults.h"
#include "region/Country.h"
#include "tests/RegionTestSupport.h"
#include "ui/LastSyncTimestamp.h"
#include "ui/UserDefaultsStore.h"

namespace apptest {
namespace {

using platform::Value;
using namespace vantaline;

// Exercises settings kept in the shared user defaults by writing through one side and reading
// through the other. A test puts raw values under literal key names with defaults() and reads them
// with the typed functions, or saves with those and inspects the raw value. Both sides meet in the
// one standard store, so the key strings here must match the ones the typed functions use. Times
// come from the fixture's clock, which has to be set before the sync times are written.
class UserDefaultsStoreTest : public RegionTest {
 protected:
  static std::shared_ptr<platform::UserDefaults> defaults() {
    return platform::UserDefaults::standard();
  }
};

// Written out by hand, so a new category has to be added here too. Of these fifteen, twelve have a
// last-sync key, which the first test counts.
constexpr VitalDataCategory kEveryCategory[] = {
    VitalDataCategory::bloodPressure,
    VitalDataCategory::activity,
    VitalDataCategory::sleep,
    VitalDataCategory::weight,
    VitalDataCategory::record,
    VitalDataCategory::symptom,
    VitalDataCategory::medicationReading,
    VitalDataCategory::userMedication,
    VitalDataCategory::ekg,
    VitalDataCategory::bloodOxygen,
    VitalDataCategory::activityAH,
    VitalDataCategory::temperature,
    VitalDataCategory::reminder,
    VitalDataCategory::sivaro,
    VitalDataCategory::ppwData,
};

TEST_F(UserDefaultsStoreTest, AllLastSyncTimesBecomeNowInRoundedMilliseconds) {
  // In milliseconds this is 1700000000499.6. Rounding gives ...500 where cutting off the fraction
  // would give ...499, so the value tells the two apart.
  clock_->clock().setWallTime(platform::Date(1700000000.4996));
  setLastSyncTimesToNow();
  size_t keys = 0;
  for (VitalDataCategory category : kEveryCategory) {
    auto key = lastSyncKey(category);
    if (!key) {
      // A category without a key has nowhere to store a time and reads as 1, the same answer as
      // for an unreadable value.
      EXPECT_EQ(lastSyncTimestamp(category), 1) << rawValue(category);
      continue;
    }
    ++keys;
    EXPECT_EQ(defaults()->objectForKey(*key), Value(int64_t{1700000000500})) << *key;
    // The stored type is checked apart from the number, because the reader depends on getting an
    // integer value.
    EXPECT_TRUE(defaults()->objectForKey(*key).isInteger()) << *key;
    EXPECT_EQ(lastSyncTimestamp(category), 1700000000500) << *key;
  }
  EXPECT_EQ(keys, 12u);
}

TEST_F(UserDefaultsStoreTest, ALastSyncTimeReadsOnlyWhenItIsAnExactInteger) {
  struct Case {
    Value stored;
    int64_t read;
  };
  // A double is accepted when it is whole and fits: 1.7e12 reads as 1700000000000, while 1.5 has a
  // fraction and 1e19 is above the signed 64-bit maximum of about 9.22e18. The unsigned 2^63 is
  // one past that maximum. Digits in a text are not parsed.
  const Case cases[] = {
      {Value(), 1},
      {Value(int64_t{1699999999999}), 1699999999999},
      {Value(1.7e12), 1700000000000},
      {Value(1.5), 1},
      {Value(1e19), 1},
      {Value(uint64_t{1} << 63), 1},
      {Value("1700000000000"), 1},
  };
  for (const auto& c : cases) {
    defaults()->setObject(c.stored, "weightLastSync");
    EXPECT_EQ(lastSyncTimestamp(VitalDataCategory::weight), c.read) << c.stored.description();
  }
}

TEST_F(UserDefaultsStoreTest, APlainStoredAddressIsEncodedOnce) {
  EXPECT_EQ(UserDefaultsStore::userEmail(), std::nullopt);
  UserDefaultsStore::encodeStoredEmailIfPlain();  // nothing stored: nothing happens
  EXPECT_FALSE(defaults()->objectForKey("emailAddress"));

  defaults()->setObject(Value("John@Example.com"), "emailAddress");
  UserDefaultsStore::encodeStoredEmailIfPlain();
  const std::string encoded = platform::Base64::encode(std::string_view("john@example.com"));
  EXPECT_EQ(UserDefaultsStore::userEmail(), encoded);
  // This reader returns the decoded address, while userEmail() returns the stored text as it is.
  EXPECT_EQ(UserProfileManager::currentUserEmail(), "john@example.com");
  UserDefaultsStore::encodeStoredEmailIfPlain();  // the encoded form is left alone
  EXPECT_EQ(UserDefaultsStore::userEmail(), encoded);

  // One has no dot in the domain, one has a blank and one has two at signs. None counts as a plain
  // address, so the stored text stays unchanged.
  for (const char* notPlain : {"john@example", "jo hn@example.com", "a@b@c.de"}) {
    defaults()->setObject(Value(notPlain), "emailAddress");
    UserDefaultsStore::encodeStoredEmailIfPlain();
    EXPECT_EQ(UserDefaultsStore::userEmail(), notPlain);
  }
}

TEST_F(UserDefaultsStoreTest, TheSignInFlag) {
  EXPECT_FALSE(UserDefaultsStore::isUserLoggedIn());
  bool observed = false;
  // The callback captures a local variable by reference, so the observer has to be removed before
  // the test returns.
  auto token = defaults()->addObserver(
      "isUserLoggedIn", [&](const Value&, const Value& now) { observed = now.boolValue(); });
  defaults()->setBool(true, "isUserLoggedIn");
  EXPECT_TRUE(UserDefaultsStore::isUserLoggedIn());
  // No run loop is turned in between, so the observer must have been called by the time setBool
  // returns.
  EXPECT_TRUE(observed);
  defaults()->removeObserver(token);
}

TEST_F(UserDefaultsStoreTest, TheTypedStoreKeepsJSONAndReportsEachFailure) {
  const std::vector<Country> countries{
      {"North America", "NA", "country_name_ca", "CA", true, false, {"ON", "QC"}}};
  ASSERT_TRUE(UserDefaultsStore::save(countries, "countries"));
  EXPECT_TRUE(defaults()->objectForKey("countries").isData());
  auto fetched = UserDefaultsStore::fetch<std::vector<Country>>("countries");
  ASSERT_TRUE(fetched);
  EXPECT_EQ(*fetched, countries);

  auto missing = UserDefaultsStore::fetch<Value>("k");
  ASSERT_FALSE(missing);
  EXPECT_EQ(missing.error().kind, UserDefaultsDataStoreFetchError::Kind::dataNotFoundError);
  EXPECT_EQ(missing.error().message, "The data you are looking for key:k are not found");

  // A value that is present but is not data gives the same error kind as a missing key.
  defaults()->setObject(Value("not data"), "text");
  EXPECT_EQ(UserDefaultsStore::fetch<Value>("text").error().kind,
            UserDefaultsDataStoreFetchError::Kind::dataNotFoundError);

  auto wrongType = UserDefaultsStore::fetch<Country>("countries");  // a list, not one country
  ASSERT_FALSE(wrongType);
  EXPECT_EQ(wrongType.error().message, "Error decoding value for key: countries");

  // Raw bytes have no JSON form. The save reports the failure and leaves the key unset, as the
  // last check shows.
  auto unencodable = UserDefaultsStore::save(Value(platform::Data{1, 2}), "bytes");
  ASSERT_FALSE(unencodable);
  EXPECT_EQ(unencodable.error().message, "Error encoding value for key: bytes");
  EXPECT_FALSE(defaults()->objectForKey("bytes"));

  ASSERT_TRUE(UserDefaultsStore::save(Value(platform::Dictionary{{"a", Value(1)}}), "value"));
  EXPECT_EQ(*UserDefaultsStore::fetch<Value>("value"),
            Value(platform::Dictionary{{"a", Value(1)}}));
}

}  // namespace
}  // namespace apptest
