// Task commands through the proprietary device session end to end: an application's own task
// command, and a scale that hands over its one-time measurement as the answer of a task command
// after the application gave the personal values of the body-composition calculation. The
// simulated link device on the simulated radio, the device access object and its link, virtual
// time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "JlpSessionSimSupport.h"
#include "api/MBRTResume.h"
#include "link/ZKMJLCommand.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/TimeZone.h"
#include "sim/linkdevice/OneTimeMeasurementTask.h"
#include "sim/linkdevice/ProprietaryCommands.h"
#include "sim/memoryimage/MemoryImage.h"

namespace velmo::testing::link {
namespace {

namespace fs = std::filesystem;

const Data kScalePrefix{0x56, 0x53, 0x43, 0x34, 0x30, 0x30, 0x00,
                        0x21, 0x43, 0x65, 0x87, 0xa9, 0xcb, 0xed};
// The byte of the scale's first setting block that says "transfer by task command".
constexpr size_t kTransferModeOffset = 32;

platform::Value readJson(const fs::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  auto parsed = platform::Json::parse(text.str());
  EXPECT_TRUE(parsed.has_value()) << file;
  return parsed ? *parsed : platform::Value();
}

void writeJson(const fs::path& file, const platform::Dictionary& value) {
  std::ofstream out(file, std::ios::trunc);
  out << *platform::Json::serialize(platform::Value(value));
}

// A copy of the sample scale's definition whose settings hold the transfer mode (user 0, data
// type 0x10001012) and whose index 0 is the one-time measurement (laid out as a stored record).
fs::path taskTransferScaleFolder() {
  fs::path folder = platform::files::makeTemporaryDirectory("taskscale") / "VSC-400";
  fs::create_directories(folder);
  fs::copy(jlptest::definitionFolder("0x0001", "VSC-400"), folder,
           fs::copy_options::recursive | fs::copy_options::overwrite_existing);

  platform::Dictionary settings = *readJson(folder / "SettingReadIndex.json").asDictionary();
  platform::Dictionary user0 = *settings.get("user0").asDictionary();
  platform::Dictionary address;
  address.set("addressOffset", static_cast<int64_t>(kTransferModeOffset));
  platform::Dictionary mode;
  mode.set("value", address);
  user0.set("10001012", mode);
  settings.set("user0", user0);
  writeJson(folder / "SettingReadIndex.json", settings);

  platform::Dictionary indexes = *readJson(folder / "VitalDataIndexes.json").asDictionary();
  platform::Dictionary oneTime = *indexes.get("vitalDataIndex1").asDictionary();
  oneTime.set("userID", int64_t{0});
  indexes.set("vitalDataIndex0", oneTime);
  writeJson(folder / "VitalDataIndexes.json", indexes);

  // Its record is checked as the stored records of user 1 are.
  std::ifstream in(folder / "VSC-400.sys");
  std::stringstream sys;
  sys << in.rdbuf();
  std::string text = sys.str();
  const std::string section = "[memory_map]\n";
  text.insert(text.find(section) + section.size(), "data_0_check_pattern=3\n");
  std::ofstream(folder / "VSC-400.sys", std::ios::trunc) << text;
  return folder;
}

// Personal values as the application fills them into the request.
platform::Dictionary personalValuesBornOn(const platform::Dictionary& request, const char* birth) {
  platform::Dictionary user = *request.get("0").asDictionary();
  auto fill = [&](const char* key, const char* data) {
    platform::Dictionary item = *user.get(key).asDictionary();
    item.set("data", data);
    user.set(key, item);
  };
  fill("1005", birth);
  fill("1006", "1");
  fill("1007", "170.5");
  platform::Dictionary answer;
  answer.set("0", user);
  return answer;
}

platform::Dictionary personalValues(const platform::Dictionary& request) {
  return personalValuesBornOn(request, "19800315000000");
}

using jlptest::ReadRecorder;
using jlptest::TaskRecorder;

class JlpTaskCommandTest : public JlpSessionSimFixture<> {
 protected:
  void SetUp() override {
    JlpSessionSimFixture::SetUp();
    attachCommands(sim::ProprietaryCommands::scaleLayout(), kScalePrefix);
    device->storeUserHash(0, kUserHash);
  }

  // The scale's memory with its setting index saying "transfer by task command"; answers the
  // one-time-measurement task with a reading of 70.00 kg.
  void loadTaskTransferScale() {
    sim::Scale scale;
    scale.productIndex = Data(productIndex.bytes(), 11);
    sim::ScaleReading reading;
    reading.time = sim::Clock{2024, 5, 6, 7, 8, 9};
    reading.weightSteps = 1400;
    scale.users[0].readings.push_back(reading);
    auto image = sim::buildScale(scale);
    record = image.records[1][0];
    // Mode 1 at the free byte of block 1; the block's sum and genuineness bytes follow it.
    Data& s = image.settingIndex;
    s[kTransferModeOffset] = 0x01;
    s[34] = static_cast<uint8_t>(s[34] + 1);
    s[35] = sim::genuinenessByte(*scale.productIndex, s[34]);
    image.records.clear();
    writeImage(image);
    task = std::make_shared<sim::OneTimeMeasurementTask>(record, true);
    device->setOneTimeMeasurementTask(task);
  }

  std::shared_ptr<ReadRecorder> read(bool answerPersonalValues) {
    auto reader = std::make_shared<ReadRecorder>();
    if (answerPersonalValues)
      reader->additionalParam = personalValues;
    return JlpSessionSimFixture::read(*MBRTResume::initWithUserId(1), reader);
  }

  std::vector<Data> taskRequests() const {
    std::vector<Data> out;
    for (const auto& r : device->jlRequests())
      if (r.size() > 1 && r[1] == 0x30)
        out.push_back(r);
    return out;
  }

  Data record;
  std::shared_ptr<sim::OneTimeMeasurementTask> task;
};

TEST_F(JlpTaskCommandTest, TaskCommandReturnsTheDevicesAnswerPacketWithCodeZero) {
  connectWith(jlptest::monitorParameters());
  const size_t before = device->jlRequests().size();
  Data command = *ZKMJLCommand::createTaskWithCommandCode(0x30, 0x05, Data{0x01, 0x02});
  auto receiver = std::make_shared<TaskRecorder>();
  ASSERT_EQ(mbrt->sendTaskCommand(command, receiver)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil([&] { return receiver->count() == 1; }, std::chrono::seconds(60)));
  {
    std::lock_guard lock(receiver->mutex);
    EXPECT_EQ(receiver->answers[0].first, jlptest::responseFrame(0xB0, {}, 0x00, 0x05));
    EXPECT_EQ(receiver->answers[0].second, 0);
  }
  EXPECT_EQ(taskRequests(), std::vector<Data>{command});
  // No access start or end goes with it, and the session takes the next request.
  clock->runFor(5.0);
  EXPECT_EQ(device->jlRequests().size(), before + 1);
  EXPECT_EQ(mbrt->getDeviceState(), 3);
  ASSERT_EQ(mbrt->sendTaskCommand(command, receiver)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil([&] { return receiver->count() == 2; }, std::chrono::seconds(60)));
}

TEST_F(JlpTaskCommandTest, TaskAnswerWithAnIgnoredResultReachesTheReceiverWithThatResult) {
  loadTaskTransferScale();
  task->failNext(0xE6);
  connectWith(jlptest::monitorParameters());
  Data command = *ZKMJLCommand::createTaskWithCommandCode(0x30, 0x00,
                                                          Data{0x50, 0x03, 0x0F, 0x01, 0x06, 0xA9});
  auto receiver = std::make_shared<TaskRecorder>();
  ASSERT_EQ(mbrt->sendTaskCommand(command, receiver)->errorCode(), 0);
  ASSERT_TRUE(clock->runUntil([&] { return receiver->count() == 1; }, std::chrono::seconds(60)));
  std::lock_guard lock(receiver->mutex);
  EXPECT_EQ(receiver->answers[0].first, jlptest::responseFrame(0xB0, {}, 0xE6));
  EXPECT_EQ(receiver->answers[0].second, 0x3000000E6);
  EXPECT_EQ(mbrt->getDeviceState(), 3);
}

TEST_F(JlpTaskCommandTest, ScaleHandsOverItsOneTimeMeasurementAfterThePersonalValues) {
  loadTaskTransferScale();
  connectWith(jlptest::definitionParameters("VSC-400", taskTransferScaleFolder()));
  auto reader = read(true);

  // The application was asked for the three personal values of user 0.
  std::lock_guard lock(reader->mutex);
  ASSERT_EQ(reader->requests.size(), 1u);
  platform::Value asked = reader->requests[0].get("0");
  for (const char* key : {"1005", "1006", "1007"})
    EXPECT_EQ(asked[key]["data"], platform::Value("")) << key;
  EXPECT_EQ(asked["1007"]["unit"].longLongValue(), 0x1002);

  // The task carries them: born 1980-03-15, gender 1, 170.5 cm.
  auto tasks = taskRequests();
  ASSERT_EQ(tasks.size(), 1u);
  EXPECT_EQ(Data(tasks[0].bytes() + 6, 6), (Data{0x50, 0x03, 0x0F, 0x01, 0x06, 0xA9}));
  auto personal = task->received();
  ASSERT_EQ(personal.size(), 1u);
  EXPECT_EQ(personal[0].heightTenths, 1705);

  // One reading of user 0, then the completion.
  ASSERT_EQ(reader->records.size(), 1u);
  const auto& r = reader->records[0];
  EXPECT_EQ(r.code, 0);
  EXPECT_EQ(r.total, 1);
  EXPECT_EQ(r.read, 1);
  platform::Value user = r.vitalData.get("0");
  ASSERT_TRUE(user.isDictionary());
  EXPECT_EQ(user["startDate"], platform::Value("20240506070809"));
  EXPECT_EQ(user["totalNo"].longLongValue(), 1);
  EXPECT_EQ(user["ordinalNo"].longLongValue(), 1);
  EXPECT_EQ(user["0101"]["measurement"].longLongValue(), 7000);
  EXPECT_EQ(user["0101"]["exponent"].longLongValue(), -2);
  EXPECT_EQ(r.vitalData.get("serialId").stringValue(), kScalePrefix.hex(false));
  EXPECT_FALSE(r.resume);  // no resume was given for user 0
  EXPECT_EQ(reader->progress.back(),
            (std::pair<int64_t, int64_t>(static_cast<int64_t>(record.size()),
                                         static_cast<int64_t>(record.size()))));
  EXPECT_EQ(reader->completions, 1);
  EXPECT_EQ(reader->completedAfterRecords, 1u);
  EXPECT_EQ(reader->completionCode, 0);
}

// The phone in São Paulo, where 25 October 1987 began at 01:00: a user born that day still gets
// the one-time measurement, with the birthday as given.
TEST_F(JlpTaskCommandTest, BirthdayWithoutAMidnightStillReachesTheScale) {
  struct ZoneBack {
    ~ZoneBack() { platform::TimeZone::setDefault(std::nullopt); }
  } zoneBack;
  platform::TimeZone::setDefault(platform::TimeZone::create("America/Sao_Paulo"));
  loadTaskTransferScale();
  connectWith(jlptest::definitionParameters("VSC-400", taskTransferScaleFolder()));
  auto reader = std::make_shared<ReadRecorder>();
  reader->additionalParam = [](const platform::Dictionary& request) {
    return std::optional(personalValuesBornOn(request, "19871025000000"));
  };
  JlpSessionSimFixture::read(*MBRTResume::initWithUserId(1), reader);

  auto personal = task->received();
  ASSERT_EQ(personal.size(), 1u);
  EXPECT_EQ(personal[0].year, 1987);
  EXPECT_EQ(personal[0].month, 10);
  EXPECT_EQ(personal[0].day, 25);
  EXPECT_EQ(personal[0].heightTenths, 1705);
  std::lock_guard lock(reader->mutex);
  ASSERT_EQ(reader->records.size(), 1u);
  EXPECT_EQ(reader->records[0].vitalData.get("0")["0101"]["measurement"].longLongValue(), 7000);
  EXPECT_EQ(reader->completionCode, 0);
  EXPECT_EQ(mbrt->getDeviceState(), 3);
}

TEST_F(JlpTaskCommandTest, ScaleWithoutPersonalValuesCompletesWithoutATask) {
  loadTaskTransferScale();
  connectWith(jlptest::definitionParameters("VSC-400", taskTransferScaleFolder()));
  auto reader = read(false);
  std::lock_guard lock(reader->mutex);
  EXPECT_EQ(reader->requests.size(), 1u);
  EXPECT_TRUE(taskRequests().empty());
  EXPECT_TRUE(reader->records.empty());
  EXPECT_EQ(reader->completions, 1);
  EXPECT_EQ(reader->completionCode, 0);
}

}  // namespace
}  // namespace velmo::testing::link
