/*
 * Sends messages through the logging entry points and checks the lines and records that reach the
 * fixture's sink. SCLog::logForCore takes a va_list and is reached through a local helper;
 * SCLog::log and the per-level calls of Log are called directly. The sink is cleared between
 * steps, so an expectation covers only the calls just made. Device naming and the environment
 * variables published for logging are checked as well.
 */
#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdlib>
#include <string>
#include <vector>

#include "SonicTestSupport.h"
#include "core/util/log/Log.h"
#include "platform/app/Device.h"
#include "platform/util/log/SCDeviceInformation.h"
#include "platform/util/log/SCLog.h"

namespace sonolink {
namespace {

// The attribute sits on a separate declaration because GCC does not accept it on a function
// definition. Argument 3 is the format and the checked values start at argument 4, so a mismatched
// call draws a compiler warning.
void logForCore(int level, const char* tag, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void logForCore(int level, const char* tag, const char* format, ...) {
  va_list args;
  va_start(args, format);
  SCLog::logForCore(level, tag, format, args);
  va_end(args);
}

class SonicLogTest : public testing::SonicTest {};

TEST_F(SonicLogTest, EveryLevelAboveDefaultIsWrittenWithItsLetter) {
  using ::platform::LogLevel;
  struct Case {
    int level;
    const char* line;
    LogLevel facilityLevel;
  } cases[] = {
      {0, "?/Tag: message 0", LogLevel::Info},    {1, "?/Tag: message 1", LogLevel::Info},
      {2, "V/Tag: message 2", LogLevel::Verbose}, {3, "D/Tag: message 3", LogLevel::Debug},
      {4, "I/Tag: message 4", LogLevel::Info},    {5, "W/Tag: message 5", LogLevel::Warning},
      {6, "E/Tag: message 6", LogLevel::Error},   {7, "A/Tag: message 7", LogLevel::Fatal},
      {8, "?/Tag: message 8", LogLevel::Info},    {-3, "?/Tag: message -3", LogLevel::Info},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    sink->clear();
    // This path writes at whatever level it is given: even -3 gives a line, with the letter ? and
    // the facility level Info. SCLog::log below first requires a level above 1, so 0, 1 and -3
    // leave no line there, while 8 still does.
    logForCore(c.level, "Tag", "message %d", c.level);
    auto records = sink->records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].text(), c.line);
    EXPECT_EQ(records[0].level, c.facilityLevel);

    sink->clear();
    SCLog::log(c.level, "Tag", "message %d", c.level);
    EXPECT_EQ(sink->lines().size(), SCLog::isEnableTag(c.level, "Tag") ? 1u : 0u);
    EXPECT_EQ(SCLog::isEnableTag(c.level, "Tag"), c.level > 1);
    EXPECT_EQ(Log::isEnable(c.level, "Tag"), c.level > 1);
  }
}

TEST_F(SonicLogTest, TheCoreWritesOneLinePerMessage) {
  Log::w("ThermometerProtocol", "Invalid MODEL=%u", 7u);
  Log::v("PwmDemodulation", "bit %d", 1);
  // The percent signs are in the argument and not in the format, so they must come out untouched.
  Log::d("AsyncStream", "%s", "100% %s taken as it stands");
  Log::i("Tag", "%d", 4);
  Log::e("Tag", "%d", 6);
  EXPECT_EQ(sink->lines(), (std::vector<std::string>{
                               "W/ThermometerProtocol: Invalid MODEL=7",
                               "V/PwmDemodulation: bit 1",
                               "D/AsyncStream: 100% %s taken as it stands",
                               "I/Tag: 4",
                               "E/Tag: 6",
                           }));
  EXPECT_EQ(sink->records()[0].level, ::platform::LogLevel::Warning);

  // Lines the facility drops are neither formatted nor written.
  sink->clear();
  ::platform::Log::setMinimumLevel(::platform::LogLevel::Warning);
  Log::d("Tag", "dropped %d", 1);
  SCLog::log(4, "Tag", "dropped %d", 2);
  Log::w("Tag", "kept %d", 3);
  EXPECT_EQ(sink->lines(), (std::vector<std::string>{"W/Tag: kept 3"}));

  // A long message is written whole.
  sink->clear();
  // A formatter with a shorter fixed buffer would cut this text. The minimum level set above stays
  // in force until it is changed, so the text has to be sent twice.
  std::string longText(5000, 'x');
  Log::i("Tag", "%s", longText.c_str());
  EXPECT_EQ(sink->lines(), (std::vector<std::string>{}));  // INFO is below the minimum
  ::platform::Log::setMinimumLevel(::platform::LogLevel::Verbose);
  Log::i("Tag", "%s", longText.c_str());
  EXPECT_EQ(sink->lines(), (std::vector<std::string>{"I/Tag: " + longText}));
}

TEST_F(SonicLogTest, ThePhoneIsNamedFromItsModelIdentifier) {
  // An identifier without an entry in the device list, the empty one included, serves as its own
  // name and causes a warning.
  struct Case {
    const char* identifier;
    const char* name;
    bool warned;
  } cases[] = {
      {"iPhone12,1", "iPhone11", false},  {"iPhone1,1", "iPhone2G", false},
      {"iPhone10,6", "iPhoneX", false},   {"iPhone12,8", "iPhoneSE2nd", false},
      {"iPhone13,2", "iPhone13,2", true}, {"", "", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.identifier);
    ::platform::Device::setMachineIdentifier(c.identifier);
    SCLog::initialize();  // the environment's own lookup happens once, before the count
    sink->clear();
    EXPECT_EQ(SCDeviceInformation::getHwMachine(), c.identifier);
    EXPECT_EQ(SCDeviceInformation::getName(), c.name);
    // The sink has collected since before getHwMachine, so this also shows that reading the
    // identifier logs nothing and that one name lookup warns once, not repeatedly.
    EXPECT_EQ(sink->lines(), c.warned
                                 ? std::vector<std::string>{"W/SCDeviceInformation: The device "
                                                            "model is not defined in the device "
                                                            "list."}
                                 : std::vector<std::string>{});
  }
  EXPECT_EQ(SCDeviceInformation::getOSVer(), ::platform::Device::systemVersion());
  EXPECT_EQ(SCDeviceInformation::getBuildVer(), ::platform::Device::systemBuild());
  EXPECT_STREQ(MANUFACTURER, "Apple");
}

TEST_F(SonicLogTest, TheFirstUsePublishesTheLogEnvironment) {
  SCLog::log(4, "Tag", "first");
  const char* storage = std::getenv("EXTERNAL_STORAGE");
  ASSERT_NE(storage, nullptr);
  // The environment is published once per process, so the path may lie in the sandbox of an
  // earlier test. Only its ending is the same in whatever order the tests run. The null check
  // above must come first, because a std::string cannot be built from a null pointer.
  EXPECT_TRUE(std::string(storage).ends_with("/Documents/qmv")) << storage;
  // Only its presence is checked, since the model depends on the machine the process found when it
  // published the environment.
  ASSERT_NE(std::getenv("IOS_DEVICE_MODEL"), nullptr);
  EXPECT_STREQ(std::getenv("IOS_DEVICE_MANUFACTURER"), "Apple");
}

}  // namespace
}  // namespace sonolink
