// The device SDK's log output and tables: the stored and console forms of both log functions,
// the store's level filter, ranges and size, message formatting, function names, the company,
// format and UUID names from the bundle's tables, the description texts of the public value types,
// and the default consent code read at run time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

#include "base/ZKMUUIDs.h"
#include "devices/sdk/ZKMDescriptionTables.h"
#include "devices/sdk/ZKMLog.h"
#include "devices/sdk/ZKMLogStore.h"
#include "devices/sdk/ZKMSettings.h"
#include "devices/sdk/ZKMTypes.h"
#include "platform/bluetooth/BluetoothUUID.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Log.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"

namespace vantaline::sdk {
namespace {

using platform::bluetooth::BluetoothUUID;

// Drives the log functions, the log store, the message formatter, the name tables and the settings
// lookup, and checks the exact text they give back. The fixture's tests write through the log
// calls and read the result from the shared store, and once also from a recording sink attached to
// the platform log. Store and sink list are process-wide, so both are reset before and after each
// of these tests. The other suites call free functions and need no fixture, except that the
// settings test changes the environment and the sandbox root itself.
class SdkLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::testing::resetAll();
    console = std::make_shared<platform::RecordingLogSink>();
    platform::Log::addSink(console);
  }
  void TearDown() override { platform::testing::resetAll(); }

  ZKMLogStore& store() { return ZKMLogStore::sharedStore(); }

  // Built with the fixture, so virtual time is in place before SetUp runs and lasts until after
  // TearDown.
  platform::testing::VirtualClockScope clock;
  std::shared_ptr<platform::RecordingLogSink> console;
};

// Logs an error and answers the line it logged from.
int logAnErrorFromAHandler() {
  // The log call must stay on the line directly after this one; a line put between them makes the
  // expected L number wrong.
  const int line = __LINE__ + 1;
  ZKMLogE("failed with %d", 7);
  return line;
}

TEST_F(SdkLogTest, SourceLocatedLineCarriesTimeLevelBundleProcessThreadLineAndFunction) {
  const int line = logAnErrorFromAHandler();
  ZKMPlainLogD("plain %@", "trace");
  // Verbose is the widest filter, so the error and the debug line both come back, oldest first.
  auto lines = store().logRecordsWithLevel(ZKMLogLevel::Verbose);
  ASSERT_EQ(lines.size(), 2u);
  // Time, process number and thread number vary from run to run and are matched by shape; the
  // source line is matched exactly.
  const std::string date = R"(\d{4}-\d\d-\d\d \d\d:\d\d:\d\d\.\d{3})";
  EXPECT_TRUE(std::regex_match(
      lines[0], std::regex(date + R"( E/Vantaline\[\d+:[0-9a-f]+\] L)" + std::to_string(line) +
                           R"(:logAnErrorFromAHandler failed with 7)")))
      << lines[0];
  // The plain log function leaves out the L number and the function name.
  EXPECT_TRUE(
      std::regex_match(lines[1], std::regex(date + R"( D/Vantaline\[\d+:[0-9a-f]+\] plain trace)")))
      << lines[1];
  ASSERT_EQ(console->lines().size(), 2u);
  // The console form drops the date and the bracketed process part, but keeps the level letter and
  // the source location.
  EXPECT_EQ(console->lines()[0],
            "E L" + std::to_string(line) + ":logAnErrorFromAHandler failed with 7");
  EXPECT_EQ(console->lines()[1], "D plain trace");
  EXPECT_EQ(console->records()[0].level, platform::LogLevel::Error);
}

TEST_F(SdkLogTest, StoreFiltersBySeverityAndRange) {
  // Error comes first and last, so each filter has its own count: Error 2, Warning 3, Info 4,
  // Verbose 6. The message is the level's own letter, which is why an error line ends in " E".
  for (auto level : {ZKMLogLevel::Error, ZKMLogLevel::Warning, ZKMLogLevel::Info,
                     ZKMLogLevel::Debug, ZKMLogLevel::Verbose, ZKMLogLevel::Error})
    ZKMLogPlain(level, ZKMLogLevelName(level));
  EXPECT_EQ(store().numberOfLogRecords(), 6u);
  auto errors = store().logRecordsWithLevel(ZKMLogLevel::Error);
  ASSERT_EQ(errors.size(), 2u);
  EXPECT_EQ(errors[0].substr(errors[0].size() - 2), " E");
  EXPECT_EQ(store().logRecordsWithLevel(ZKMLogLevel::Verbose).size(), 6u);
  EXPECT_EQ(store().logRecordsWithLevel(ZKMLogLevel::Info).size(), 4u);
  // The two numbers are a start and a length: records 1 to 4 leave out both errors, and of the
  // rest just the warning is severe enough.
  EXPECT_EQ(store().logRecordsWithLevel(ZKMLogLevel::Warning, 1, 4).size(), 1u);
  // An empty range right behind the last record is allowed.
  EXPECT_EQ(store().logRecordsWithLevel(ZKMLogLevel::Verbose, 6, 0).size(), 0u);
  // 5 + 2 = 7 reaches past the six records, which raises instead of being shortened.
  EXPECT_THROW(store().logRecordsWithLevel(ZKMLogLevel::Verbose, 5, 2), platform::Exception);
  auto records = store().logRecords();
  ASSERT_EQ(records.size(), 6u);
  // Raw records hold the level as a number, here 3 for Debug, so renumbering the levels would
  // change what is stored.
  EXPECT_EQ(records[3]["level"].unsignedLongLongValue(), 3u);
  store().removeAllLogRecords();
  EXPECT_EQ(store().numberOfLogRecords(), 0u);
}

TEST_F(SdkLogTest, StoreKeepsTheNewestTenThousandLines) {
  for (int i = 0; i < 10002; ++i)
    ZKMLogPlain(i == 10001 ? ZKMLogLevel::Error : ZKMLogLevel::Debug, "line " + std::to_string(i));
  EXPECT_EQ(store().numberOfLogRecords(), ZKMLogStore::maximumNumberOfLogRecords);
  auto lines = store().logRecordsWithLevel(ZKMLogLevel::Verbose);
  ASSERT_EQ(lines.size(), 10000u);
  EXPECT_TRUE(lines.front().ends_with(" line 2"));
  EXPECT_TRUE(lines.back().ends_with(" line 10001"));
  EXPECT_EQ(store().logRecordsWithLevel(ZKMLogLevel::Error).size(), 1u);
}

TEST(SdkLogFormat, SpecifiersTakeTheArgumentsInOrderAndNeverReadThemAsFormats) {
  EXPECT_EQ(ZKMFormat("%@ (%@)", "E621", std::optional<std::string>()), "E621 ((null))");
  EXPECT_EQ(ZKMFormat("%d %x %f %s %%", 30, 255, 1.0, "text"), "30 ff 1.000000 text %");
  // 4000000000 is above the largest signed 32-bit number, so reading it as signed would print a
  // negative value.
  EXPECT_EQ(ZKMFormat("Server(%u) > Client(%u)", uint32_t{4000000000u}, uint32_t{4}),
            "Server(4000000000) > Client(4)");
  EXPECT_EQ(ZKMFormat("%@", std::optional<platform::Data>()), "(null)");
  // An argument's text is inserted as it is; specifiers inside it are not expanded again.
  EXPECT_EQ(ZKMFormat("value %@", "%d %@"), "value %d %@");
  EXPECT_EQ(ZKMFormat("%@ %@", platform::Value("plain"), platform::Value(4)), "plain 4");
  // A specifier without an argument prints the same text as an empty one.
  EXPECT_EQ(ZKMFormat("missing %@"), "missing (null)");
  EXPECT_EQ(ZKMFormat("%@", platform::Data{0x0A, 0xFF}), "<0aff>");
  EXPECT_EQ(ZKMFormat("%@", std::function<void()>()), "(null)");
}

TEST(SdkLogFormat, FunctionNamesDropNamespacesReturnTypesAndLambdas) {
  // The third case has a space inside its return type, so cutting at the first space would give a
  // wrong name. The last two are different toolchain spellings of an unnamed namespace.
  struct Case {
    const char* pretty;
    const char* name;
  } cases[] = {
      {"void vantaline::sdk::ZKMDeviceManager::stopScan()", "ZKMDeviceManager::stopScan"},
      {"vantaline::sdk::ZKMDeviceManager::stopScan()::<lambda(vantaline::sdk::ZKMDeviceManager&)>",
       "ZKMDeviceManager::stopScan"},
      {"std::optional<std::basic_string<char> > vantaline::sdk::f(int)", "f"},
      {"void logIt()", "logIt"},
      {"int vantaline::sdk::{anonymous}::logIt()", "logIt"},
      {"int vantaline::sdk::(anonymous namespace)::logIt()", "logIt"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(ZKMFunctionName(c.pretty), c.name) << c.pretty;
}

TEST(SdkTables, CompanyFormatAndUUIDNamesComeFromTheBundle) {
  EXPECT_EQ(ZKMCompanyName(0x0000), "Ericsson Technology Licensing");
  EXPECT_EQ(ZKMCompanyName(ZKMMakerCompanyIdentifier), "Unknown");
  EXPECT_EQ(ZKMFormatName(0x06), "unsigned 16-bit integer");
  // 0x1B still has a name and 0x1C has none, which pins where the named formats end.
  EXPECT_EQ(ZKMFormatName(0x1B), "Opaque Structure");
  EXPECT_EQ(ZKMFormatName(0x1C), "Unknown");
  EXPECT_EQ(ZKMFormatName(0xFF), "Unknown");
  EXPECT_EQ(ZKMUUIDDescription(ZKMUUIDs::shared().batteryService), "Battery Service (180F)");
  // A long identifier is printed in full and in upper case although it was parsed from lower case;
  // a short one is printed as four digits.
  EXPECT_EQ(ZKMUUIDDescription(BluetoothUUID::parse("6e400001-b5a3-f393-efa9-e50e24dcca9e")),
            "Velmo Pulse Oximeter Service (6E400001-B5A3-F393-EFA9-E50E24DCCA9E)");
  EXPECT_EQ(ZKMUUIDDescription(BluetoothUUID(0x1234)), "Unknown (1234)");
  EXPECT_EQ(ZKMFormat("services:%@", std::optional(std::vector{BluetoothUUID(0x1810)})),
            "services:(Blood Pressure (1810))");
}

TEST(SdkTypes, DescriptionTexts) {
  EXPECT_EQ(ZKMCompletionReasonDescription(ZKMCompletionReason::ConnectionTimedOut),
            "Connection Timed Out");
  EXPECT_EQ(ZKMCompletionReasonDescription(ZKMCompletionReason::OperationNotSupported),
            "Operation not Supported");
  for (uint64_t code : {0, 14})
    EXPECT_EQ(ZKMCompletionReasonDescription(static_cast<ZKMCompletionReason>(code)), "Unknown");
  EXPECT_EQ(ZKMDataTypeDescription(ZKMDataType::SequenceNumberOfLatestRecord),
            "Sequence Number of Latest Record");
  // An unknown data type gives no text at all, as does an unknown connection state below, while
  // unknown reasons and categories give "Unknown". Callers must handle the empty result.
  EXPECT_EQ(ZKMDataTypeDescription(static_cast<ZKMDataType>(11)), std::nullopt);
  EXPECT_EQ(ZKMDeviceCategoryDescription(ZKMDeviceCategory::Any), "Any");
  EXPECT_EQ(ZKMDeviceCategoryDescription(ZKMDeviceCategory::WeightScale), "Weight Scale");
  EXPECT_EQ(ZKMDeviceCategoryDescription(static_cast<ZKMDeviceCategory>(6)), "Unknown");
  EXPECT_EQ(ZKMConnectionStateDescription(ZKMConnectionState::Disconnecting), "Disconnecting");
  EXPECT_EQ(ZKMConnectionStateDescription(static_cast<ZKMConnectionState>(4)), std::nullopt);
}

// The default consent code is a setting: the environment first, then the settings file.
TEST(SdkSettings, DefaultConsentCodeIsReadAtRunTime) {
  const auto root = platform::files::makeTemporaryDirectory("sdk-settings");
  // A new, empty root makes sure no settings file is found by the first lookup.
  platform::Sandbox::setRoot(root);
  ::unsetenv("VANTALINE_SDK_DEFAULT_CONSENT_CODE");
  EXPECT_EQ(ZKMSettings::defaultConsentCode(), std::nullopt);
  ASSERT_TRUE(platform::files::writeTextAtomically(
      platform::Sandbox::library() / ZKMSettings::fileName,
      "# device SDK\n OTHER = 1\nSDK_DEFAULT_CONSENT_CODE = 4660\n"));
  // The comment line and the other key are skipped, and decimal 4660 is 0x1234.
  EXPECT_EQ(ZKMSettings::defaultConsentCode(), 0x1234);
  // The file still holds 4660 during these cases, so an empty result shows that a bad environment
  // value is not replaced by the file's. 65536 is one above the 16-bit range, "12ab" has trailing
  // letters and "0x" has no digits.
  struct Case {
    const char* text;
    std::optional<uint16_t> code;
  } cases[] = {{"0x0042", 0x0042},      {"65535", 0xFFFF},      {"0XbeEF", 0xBEEF},
               {"65536", std::nullopt}, {"12ab", std::nullopt}, {"0x", std::nullopt},
               {"-1", std::nullopt}};
  for (const auto& c : cases) {
    ::setenv("VANTALINE_SDK_DEFAULT_CONSENT_CODE", c.text, 1);
    EXPECT_EQ(ZKMSettings::defaultConsentCode(), c.code) << c.text;
  }
  ::unsetenv("VANTALINE_SDK_DEFAULT_CONSENT_CODE");
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace vantaline::sdk
