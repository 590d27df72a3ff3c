// The kit's utilities: recording file names and removal, the free-space check, duration and
// heart-rate texts, random numbers, the remembered device, the observable value, the phone-model
// text, the temporary-folder clean-up and the small platform helpers.
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "EcgKitInterfaceSupport.h"
#include "RitmovaKitLite.h"
#include "interface/FileManagerZQEcgMonitor.h"
#include "platform/app/Device.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/TimeZone.h"
#include "platform/foundation/UserDefaults.h"

namespace ritmova::testing::kitinterface {
namespace {

// Tries the kit's helpers on the sandbox's own files, user defaults and run loop, and sets what
// the machine would decide: free space, system name, hardware model, language and time zone. Those
// settings are shared by the whole process, so the cases that use them run on fixtures derived
// from KitInterfaceTest, and cases on plain values use simple tests. Many expectations sit
// directly on a limit, one byte or one millisecond to either side, so a changed comparison shows
// at once.
class KitFiles : public KitInterfaceTest {};

TEST_F(KitFiles, RecordingFileNamesFromIdentifierAndFilter) {
  EXPECT_EQ(FileManagerZQEcgMonitor::jkwFileNameForRecordingId("R1", "enhanced"),
            "ecg-enhanced-R1.jkw");
  EXPECT_EQ(FileManagerZQEcgMonitor::jkwFileNameForRecordingId("R1", std::nullopt), "ecg-R1.jkw");
  EXPECT_EQ(FileManagerZQEcgMonitor::jkwFilePathForRecordingId("R1", std::nullopt),
            (platform::Sandbox::documents() / "ecgfiles" / "ecg-R1.jkw").string());
  // The explicit length 3 keeps the zero byte inside the text; written as a plain literal it would
  // end after "a" and be a valid name.
  for (const std::string& bad :
       std::vector<std::string>{"", ".", "..", "/", "../R1", "a/b", std::string("a\0b", 3)}) {
    EXPECT_EQ(FileManagerZQEcgMonitor::jkwFileNameForRecordingId(bad, std::nullopt), std::nullopt);
    // The filter becomes part of the file name and has to pass the same check. An empty filter is
    // refused, whereas an absent one means the original recording.
    EXPECT_EQ(FileManagerZQEcgMonitor::jkwFileNameForRecordingId("R1", bad), std::nullopt);
    EXPECT_EQ(FileManagerZQEcgMonitor::jkwFilePathForRecordingId(bad, "enhanced"), std::nullopt);
  }
}

TEST_F(KitFiles, TheBasePathIsCreatedAndDiscardedFilesAreRemoved) {
  // Asking for the base path creates the folder, so the files below can be written without making
  // it first.
  const std::string base = FileManagerZQEcgMonitor::ecgBasePath();
  EXPECT_TRUE(std::filesystem::is_directory(base));
  const std::string original = base + "/ecg-D.jkw";
  const std::string audio = base + "/D_audio.m4a";
  writeText(original, "x");
  writeText(audio, "x");
  // No enhanced file was ever written, and its absence must not keep the other two from being
  // removed.
  FileManagerZQEcgMonitor::deleteOriginalJkwFilePath(original, base + "/ecg-enhanced-D.jkw", audio);
  EXPECT_FALSE(std::filesystem::exists(original));
  EXPECT_FALSE(std::filesystem::exists(audio));
  // With nothing to remove the call has to return quietly; a recording may be discarded before it
  // has any file.
  FileManagerZQEcgMonitor::deleteOriginalJkwFilePath(std::nullopt, std::nullopt, std::nullopt);
}

TEST_F(KitFiles, ThirtySecondsNeedExactly5520000FreeBytes) {
  uint64_t free = 1;
  // Fixed figures make the result independent of the disk the test runs on. Exactly 5520000 free
  // bytes are enough for 30 seconds, one byte less is not.
  platform::files::setFileSystemAttributesOverride(
      platform::files::FileSystemAttributes{100000000, 5520000});
  EXPECT_TRUE(FileManagerZQEcgMonitor::isEnoughSpaceToRecordEKG(&free, 30));
  EXPECT_EQ(free, 5520000u);
  platform::files::setFileSystemAttributesOverride(
      platform::files::FileSystemAttributes{100000000, 5519999});
  EXPECT_FALSE(FileManagerZQEcgMonitor::isEnoughSpaceToRecordEKG(&free, 30));
  // The free space is reported on a refusal as well, so the caller can show it.
  EXPECT_EQ(free, 5519999u);
  // At more than 1000 bytes a second this length needs more than 64 bits can hold. A product that
  // wrapped round could look small and be accepted.
  EXPECT_FALSE(FileManagerZQEcgMonitor::isEnoughSpaceToRecordEKG(
      &free, std::numeric_limits<uint64_t>::max() / 1000));
}

TEST_F(KitFiles, AFileSystemThatCannotBeAskedHasNoRoom) {
  // With the documents folder gone and no figures set in its place, the question about free space
  // itself fails, and that has to count as no room.
  std::filesystem::remove_all(platform::Sandbox::documents());
  uint64_t free = 1;
  EXPECT_FALSE(FileManagerZQEcgMonitor::isEnoughSpaceToRecordEKG(&free, 30));
  EXPECT_EQ(free, 0u);  // not the largest number, which a storage alert would show
}

// Makes `path` a file that cannot be removed: a folder that holds an unremovable file. The
// folder's mode stops other users; the file's immutable flag stops the superuser.
bool makeUnremovable(const std::filesystem::path& folder) {
  std::filesystem::create_directories(folder);
  const auto inner = folder / "inner";
  writeText(inner, "x");
  // The superuser is not held back by permission bits, so the folder's mode is enough only for
  // other users.
  if (::geteuid() != 0) {
    // Removing a file needs write permission on its folder. Reading and searching stay allowed, so
    // `inner` can still be found but not deleted, and the folder never becomes empty.
    std::filesystem::permissions(
        folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    return true;
  }
  const int fd = ::open(inner.c_str(), O_RDONLY);
  if (fd < 0)
    return false;
  int flags = 0;
  // The present flags are read first so that the new one is added to them. If that fails, the &&
  // skips the write, which would otherwise replace the flags with a guess.
  bool made = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  flags |= FS_IMMUTABLE_FL;
  made = made && ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  ::close(fd);
  // False where the file system or the process's rights do not allow the flag; the caller then
  // skips the rest of its test.
  return made;
}

// Undoes both ways of locking without asking which was used. Until it has run, the folder cannot
// be deleted by anything that comes after the test.
void makeRemovable(const std::filesystem::path& folder) {
  std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
  const int fd = ::open((folder / "inner").c_str(), O_RDONLY);
  if (fd < 0)
    return;
  int flags = 0;
  if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
    // Clears this one bit and writes the others back. For a user who only changed the folder's
    // mode the bit was never set and nothing changes.
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
  }
  ::close(fd);
}

TEST_F(KitFiles, TemporaryCleanUpRemovesMatchesAndStopsAtTheFirstFailure) {
  const auto tmp = platform::Sandbox::tmp();
  // "d.PDF" is there to show that extensions are compared with their case: asking for "pdf" leaves
  // it in place.
  for (const char* name : {"a.pdf", "c.pdf", "keep.txt", "d.PDF"})
    writeText(tmp / name, "x");
  EXPECT_TRUE(FileManagerZQFileManager::removeAllFilesInTemporaryDirectoryWithMatchingExtensions(
      {"pdf", "jkw"}));
  EXPECT_FALSE(std::filesystem::exists(tmp / "a.pdf"));
  EXPECT_FALSE(std::filesystem::exists(tmp / "c.pdf"));
  EXPECT_TRUE(std::filesystem::exists(tmp / "keep.txt"));
  EXPECT_TRUE(std::filesystem::exists(tmp / "d.PDF"));

  // The files are taken in the order of their names: a.pdf goes, b.pdf fails, and c.pdf is never
  // reached. That is why the locked one sits between two ordinary ones.
  writeText(tmp / "a.pdf", "x");
  writeText(tmp / "c.pdf", "x");
  if (!makeUnremovable(tmp / "b.pdf"))
    GTEST_SKIP() << "no file can be made unremovable here";
  const bool answer =
      FileManagerZQFileManager::removeAllFilesInTemporaryDirectoryWithMatchingExtensions({"pdf"});
  // Unlocks before anything is checked, so the folder can be removed whatever the checks find.
  makeRemovable(tmp / "b.pdf");
  EXPECT_FALSE(answer);
  EXPECT_FALSE(std::filesystem::exists(tmp / "a.pdf"));
  EXPECT_TRUE(std::filesystem::exists(tmp / "c.pdf"));
}

class KitTexts : public KitInterfaceTest {};

TEST_F(KitTexts, DurationsRoundHalfSecondsUpAndDropSecondsFromAnHourOn) {
  // Half a second rounds up before the split: 59499 stays at 59s, 59500 becomes 60 seconds and so
  // "1min". From an hour on, seconds are dropped and not rounded, so 3659000, an hour and 59
  // seconds, reads "1hr".
  const std::pair<std::optional<int64_t>, const char*> cases[] = {
      {59499, "59s"},          {59500, "1min"},   {90000, "1min 30s"},   {120000, "2mins"},
      {3599000, "59mins 59s"}, {3600000, "1hr"},  {3660000, "1hr 1min"}, {3659000, "1hr"},
      {3900000, "1hr 5mins"},  {7200000, "2hrs"}, {std::nullopt, "0s"},  {0, "0s"},
  };
  for (const auto& [ms, text] : cases)
    EXPECT_EQ(KVQUtils::formatECGDurationString(ms), text) << ms.value_or(-1);
  platform::Locale::setPreferredLanguages(std::vector<std::string>{"de-DE"});
  EXPECT_EQ(KVQUtils::formatECGDurationString(90000), "1Min. 30s");
}

TEST_F(KitTexts, SecondsAndHeartRates) {
  // Two conversions with different rules: the first cuts off, so 1999 gives 1, the second rounds,
  // so 1500 gives 2. They cannot stand in for each other.
  EXPECT_EQ(KVQUtils::secondsFromMilliseconds(1999), 1);
  EXPECT_EQ(KVQUtils::totalsecsFromECGDuration(1499), 1);
  EXPECT_EQ(KVQUtils::totalsecsFromECGDuration(1500), 2);
  // Zero and negative rates mean no reading and show dashes. The unit follows the flag alone and
  // is added to the dashes too.
  EXPECT_EQ(KVQUtils::stringForHeartRate(0, true), "--- BPM");
  EXPECT_EQ(KVQUtils::stringForHeartRate(-3, false), "---");
  EXPECT_EQ(KVQUtils::stringForHeartRate(1, false), "1");
  EXPECT_EQ(KVQUtils::stringForHeartRate(72, true), "72 BPM");
}

TEST(KitUtils, PairingsOfDevicesAndLeads) {
  struct Case {
    const char* device;
    int64_t leads;
    bool valid;
  };
  // Quillon takes one or two leads, the other known devices only one. The unknown type and a
  // foreign name pair with nothing, not even a single lead.
  const Case cases[] = {
      {KVQDeviceTypeQuillon, 1, true},    {KVQDeviceTypeQuillon, 2, true},
      {KVQDeviceTypeQuillon, 3, false},   {KVQDeviceTypeMobile, 1, true},
      {KVQDeviceTypeMobile, 2, false},    {KVQDeviceTypeBand, 1, true},
      {KVQDeviceTypeTessaroOne, 1, true}, {KVQDeviceTypeTessaroOne, 2, false},
      {KVQDeviceTypeUnknown, 1, false},   {"Foo", 1, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(KVQUtils::isValidPairingOfDevice(c.device, c.leads), c.valid)
        << c.device << " " << c.leads;
}

TEST(KitUtils, RandomNumbersStayInTheirRangeAndAnEmptyRangeGivesItsMinimum) {
  constexpr int64_t kMin = std::numeric_limits<int64_t>::min();
  constexpr int64_t kMax = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(KVQUtils::randomIntegerBetweenMinValue(5, 5), 5);
  // A range whose ends are the wrong way round counts as empty and gives the first argument, even
  // where that is the larger number.
  EXPECT_EQ(KVQUtils::randomIntegerBetweenMinValue(5, 4), 5);
  EXPECT_EQ(KVQUtils::randomIntegerBetweenMinValue(kMax, kMin), kMax);
  bool seen[3] = {false, false, false};
  for (int i = 0; i < 300; ++i) {
    const int64_t n = KVQUtils::randomIntegerBetweenMinValue(-1, 1);
    // These two checks stop the test at once because n + 1 is used as an index below: -1 to 1
    // become 0 to 2, and anything else would write outside the array.
    ASSERT_GE(n, -1);
    ASSERT_LE(n, 1);
    seen[n + 1] = true;
  }
  // With an even spread, the chance that 300 draws miss a given one of three values is (2/3) to
  // the power 300, far too small to make the test fail by luck.
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
  // This range holds 2 to the power 64 numbers, a count that becomes 0 in 64 bits. Any result is
  // valid, so there is nothing to compare.
  KVQUtils::randomIntegerBetweenMinValue(kMin, kMax);  // the whole range, no overflow
}

TEST(KitUtils, AbsentAndEmptyTextsAreEqualAndHashAlike) {
  EXPECT_TRUE(KVQUtils::isEqualOrEmpty(std::nullopt, ""));
  EXPECT_TRUE(KVQUtils::isEqualOrEmpty(std::nullopt, std::nullopt));
  EXPECT_TRUE(KVQUtils::isEqualOrEmpty("a", "a"));
  EXPECT_FALSE(KVQUtils::isEqualOrEmpty("a", ""));
  EXPECT_FALSE(KVQUtils::isEqualOrEmpty(std::nullopt, "a"));
  uint64_t absent = 0;
  uint64_t empty = 0;
  // Values that isEqualOrEmpty calls equal must also hash alike, so both start from 0 and have to
  // end on the same number.
  KVQHashUtils::hashForObject(std::nullopt, absent);
  KVQHashUtils::hashForObject(std::string(), empty);
  EXPECT_EQ(absent, empty);

  uint64_t h = 0;
  KVQHashUtils::hashForNSInteger(3, h);
  KVQHashUtils::hashForBOOL(true, h);
  KVQHashUtils::hashForBOOL(false, h);
  // Each step multiplies by 31 and adds the value, with 1231 for true and 1237 for false: 3, then
  // 3 * 31 + 1231 = 1324, then 1324 * 31 + 1237 = 42281. The order of the calls therefore matters.
  EXPECT_EQ(h, (3u * 31 + 1231) * 31 + 1237);
  uint64_t zero = 0;
  uint64_t negativeZero = 0;
  // 0.0 and -0.0 compare equal but differ in their sign bit, so hashing the raw bits would
  // separate equal values.
  KVQHashUtils::hashForCGFloat(0.0, zero);
  KVQHashUtils::hashForCGFloat(-0.0, negativeZero);
  EXPECT_EQ(zero, negativeZero);
}

class KitCurrentDevice : public KitInterfaceTest {};

TEST_F(KitCurrentDevice, TheStoreRemembersNameAndIdentifier) {
  EXPECT_EQ(ZQCurrentDeviceStore::fetchDevice(), nullptr);
  ZQCurrentDeviceStore::setDevice(*ZQCurrentDevice::deviceQuillonWithUniqueId("PERIPHERAL-1"));
  // Only the name and the identifier are stored. The source is worked out from the name when the
  // device is fetched, so renaming a device would make stored entries unreadable as that type.
  EXPECT_EQ(platform::UserDefaults::standard()->objectForKey("ZQCurrentDeviceUserDefaultsKey"),
            platform::Value(platform::Dictionary{{"ZQCurrentDeviceKeyName", "PulsorQuillon"},
                                                 {"ZQCurrentDeviceKeyDeviceId", "PERIPHERAL-1"}}));
  auto fetched = ZQCurrentDeviceStore::fetchDevice();
  ASSERT_NE(fetched, nullptr);
  EXPECT_EQ(fetched->source, KVQDeviceTypeQuillon);
  EXPECT_EQ(fetched->uniqueId, "PERIPHERAL-1");
  EXPECT_EQ(fetched->name, "PulsorQuillon");
  EXPECT_EQ(fetched->preferredLead, 0);

  ZQCurrentDevice withoutId(KVQDeviceTypeMobile, std::nullopt);
  // A device without an identifier is not stored, and the one remembered before stays.
  ZQCurrentDeviceStore::setDevice(withoutId);
  EXPECT_EQ(ZQCurrentDeviceStore::fetchDevice()->uniqueId, "PERIPHERAL-1");

  // An unknown source has the empty name, which is stored all the same. Its own text is lost on
  // the way: it comes back as KVQDeviceTypeUnknown.
  ZQCurrentDeviceStore::setDevice(ZQCurrentDevice("Something else", "X"));  // empty name counts
  fetched = ZQCurrentDeviceStore::fetchDevice();
  EXPECT_EQ(fetched->source, KVQDeviceTypeUnknown);
  EXPECT_EQ(fetched->name, "");
  EXPECT_EQ(fetched->uniqueId, "X");

  ZQCurrentDeviceStore::clearStore();
  EXPECT_EQ(ZQCurrentDeviceStore::fetchDevice(), nullptr);
}

TEST(KitCurrentDeviceNames, SourcesAndNamesMapBothWays) {
  const std::pair<const char*, const char*> names[] = {
      {KVQDeviceTypeQuillon, "PulsorQuillon"},
      {KVQDeviceTypeMobile, "PulsorMobile"},
      {KVQDeviceTypeBand, "PulsorBand"},
      {KVQDeviceTypeTessaroOne, "Duetra"},
  };
  for (const auto& [source, name] : names) {
    EXPECT_EQ(ZQCurrentDevice::deviceNameForSource(source), name);
    EXPECT_EQ(ZQCurrentDevice::sourceForDeviceName(name), source);
  }
  EXPECT_EQ(ZQCurrentDevice::deviceNameForSource(KVQDeviceTypeUnknown), "");
  EXPECT_EQ(ZQCurrentDevice::sourceForDeviceName("PulsorDorvan"), KVQDeviceTypeUnknown);
  // These devices carry a fixed identifier, which lets the store accept them, since it passes over
  // a device that has none.
  EXPECT_EQ(ZQCurrentDevice::deviceMobile()->uniqueId, "ZQCurrentDeviceMobileUUIDNone");
  EXPECT_EQ(ZQCurrentDevice::deviceBand()->uniqueId, "ZQCurrentDeviceBandUUIDNone");
  EXPECT_EQ(ZQCurrentDevice::deviceTessaroOne()->uniqueId, "ZQCurrentDeviceTessaroOneUUIDNone");
  // The pointers differ: each call makes a new device, so a change to one does not reach the next.
  EXPECT_NE(ZQCurrentDevice::deviceMobile(), ZQCurrentDevice::deviceMobile());
}

TEST(KitObservable, EverySetNotifiesEvenWithAnEqualValue) {
  ZQObservable observable(platform::Value(1));
  // The variable's address is what identifies the subscriber; its value is never used.
  int subscriber = 0;
  std::vector<std::pair<platform::Value, platform::Value>> calls;
  observable.subscribe(&subscriber, [&calls](const platform::Value& o, const platform::Value& n) {
    calls.emplace_back(o, n);
  });
  // The value is already 1. The block is called nevertheless, with 1 as both old and new, so
  // subscribers must not take a call as proof of a change.
  observable.setIntValue(1);
  observable.setIntegerValue(2);
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[0], std::make_pair(platform::Value(1), platform::Value(1)));
  EXPECT_EQ(calls[1], std::make_pair(platform::Value(1), platform::Value(2)));
  EXPECT_EQ(observable.oldValue(), platform::Value(1));

  // Subscribing again replaces the subscriber's block.
  int replaced = 0;
  // The same address subscribes again, so its first block falls away: `calls` stays at two entries
  // and there is still one observer.
  observable.subscribe(&subscriber,
                       [&replaced](const platform::Value&, const platform::Value&) { ++replaced; });
  observable.setUnsignedInteger(3);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(replaced, 1);
  EXPECT_EQ(observable.observers().size(), 1u);
  observable.unsubscribeAll();
  observable.notifyAll();
  EXPECT_EQ(replaced, 1);
}

TEST(KitObservable, ABlockMayUnsubscribeOrSetTheValueDuringItsCall) {
  ZQObservable observable;
  int screen = 0;
  int other = 0;
  int screenCalls = 0;
  int otherCalls = 0;
  observable.subscribe(&screen, [&](const platform::Value&, const platform::Value&) {
    ++screenCalls;
    // The block takes itself off the list while the list is being notified, so the notification
    // must not depend on an entry that may vanish under it.
    observable.unsubscribe(&screen);  // the screen closes from its delegate call
  });
  observable.subscribe(&other, [&](const platform::Value&, const platform::Value& value) {
    ++otherCalls;
    // Without this condition the block would set the value on every call and never come to an end.
    // With it, 1 leads to a nested notification with 2, which makes two calls in all.
    if (value == platform::Value(1))
      observable.setIntValue(2);
  });
  observable.setIntValue(1);
  EXPECT_EQ(screenCalls, 1);
  EXPECT_EQ(otherCalls, 2);
  EXPECT_EQ(observable.value(), platform::Value(2));
  EXPECT_EQ(observable.observers().size(), 1u);
}

class KitHardware : public KitInterfaceTest {};

TEST_F(KitHardware, ThePhoneModelNamesHardwareAndSystem) {
  platform::Device::setSystem(std::make_pair(std::string("Linux"), std::string("6.1")));
  platform::Device::setMachineIdentifier("iPhone9,2");
  EXPECT_EQ(DeviceHardware::platformIdentifier(), "iPhone9,2");
  // The name and the system are joined by " : ", while the system's name and version follow each
  // other without a space.
  EXPECT_EQ(DeviceHardware::phoneModel(), "iPhone 7 Plus : Linux6.1");
  platform::Device::setMachineIdentifier("iPad4,9");
  EXPECT_EQ(DeviceHardware::platformString(), "iPad Mini 3 (Cellular)");
  // A model without a name in the table is reported by its identifier, so new hardware still gives
  // a usable text; x86_64 below reads simply as "iPhone".
  platform::Device::setMachineIdentifier("iPhone12,1");
  EXPECT_EQ(DeviceHardware::platformString(), "iPhone12,1");
  platform::Device::setMachineIdentifier("x86_64");
  EXPECT_EQ(DeviceHardware::platformString(), "iPhone");
  EXPECT_FALSE(DeviceHardware::isIPad());
}

class KitCategories : public KitInterfaceTest {};

TEST_F(KitCategories, ArchivesAndUnsignedNumbersInUserDefaults) {
  // The archive stores the battery level as a 32-bit float. 0.75 is exact in that form, so the
  // loaded device can equal this one; 0.1 could not.
  const KVQDevice device(KVQDeviceTypeMobile, "H", "F", "S", 0.75, "U");
  ASSERT_TRUE(UserDefaultsCustomObject::kvq_saveCustomObject(
      platform::Value(device.encodeWithCoder()), "device"));
  const platform::Value loaded = UserDefaultsCustomObject::kvq_loadCustomObjectWithKey("device");
  ASSERT_TRUE(loaded.isDictionary());
  EXPECT_EQ(*KVQDevice::initWithCoder(*loaded.asDictionary()), device);
  EXPECT_TRUE(UserDefaultsCustomObject::kvq_loadCustomObjectWithKey("missing").isAbsent());

  auto& defaults = *platform::UserDefaults::standard();
  // A missing key gives the largest signed 64-bit number and not 0, so that 0 remains a value that
  // can be stored. A text under the key is answered the same way.
  EXPECT_EQ(UserDefaultsUnsignedInteger::unsignedIntegerForKey(defaults, "n"),
            9223372036854775807u);
  defaults.setObject(platform::Value("text"), "n");
  EXPECT_EQ(UserDefaultsUnsignedInteger::unsignedIntegerForKey(defaults, "n"),
            9223372036854775807u);
  // The largest unsigned number does not fit a signed one, so its return shows that the upper half
  // of the range survives storage.
  UserDefaultsUnsignedInteger::setUnsignedInteger(defaults, 18446744073709551615u, "n");
  EXPECT_EQ(UserDefaultsUnsignedInteger::unsignedIntegerForKey(defaults, "n"),
            18446744073709551615u);
}

TEST_F(KitCategories, ListsDatesDictionariesAndTheMainQueue) {
  const std::vector<int> numbers = {1, 2, 3, 4};
  // Elements for which the function gives no value are left out: 1 and 3 vanish, 2 and 4 become 1
  // and 2.
  const auto halves = ZQMapping::map(
      numbers, [](int n) { return n % 2 == 0 ? std::optional<int>(n / 2) : std::nullopt; });
  EXPECT_EQ(halves, (std::vector<int>{1, 2}));
  EXPECT_EQ(ZQMapping::filter(numbers, [](int n) { return n > 2; }), (std::vector<int>{3, 4}));

  // The text follows the default time zone, so it is fixed at one hour east: second 0 reads 01:00
  // with the offset +01:00.
  platform::TimeZone::setDefault(platform::TimeZone::createWithSecondsFromGMT(3600));
  EXPECT_EQ(DateISO8601::ISO8601FromDate(platform::Date(0.0)), "1970-01-01T01:00:00+01:00");

  const platform::Dictionary nested{{"a", platform::Dictionary{{"b", platform::Array{1, "x"}}}}};
  EXPECT_EQ(DictionaryDeepCopy::zq_deepCopy(nested), nested);

  bool ran = false;
  ThreadKVQUtils::kvq_runInMainThread([&ran] { ran = true; });
  // The block is queued and not run within the call, so code after the call must not count on its
  // effects until the main loop has turned.
  EXPECT_FALSE(ran);
  platform::RunLoop::main().runUntilIdle();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace ritmova::testing::kitinterface
