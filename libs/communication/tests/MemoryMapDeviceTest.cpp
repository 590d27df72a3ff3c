/*
 * Checks the memory map analyzer against simulated device memory. Simulated devices with fixed
 * contents are turned into memory images and pinned to golden hex files. The decoding tests then
 * load a device's definition folder into an analyzer, feed it index and record bytes from such an
 * image, and compare the decoded dictionaries with the values put in. Settings are also written
 * back into the index bytes, where the write has to be followed by the checksum pass before the
 * index is checked again. Further tests hold the compiled decoding plans to the results of the
 * general decoding, and run damaged definitions through the definition check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <fstream>
#include <random>
#include <sstream>

#include "MemoryMapTestSupport.h"
#include "memorymap/DeviceDefinitionParser.h"
#include "memorymap/MBRTMemoryMapAnalyzer.h"
#include "memorymap/MBRTVitalDataPlan.h"
#include "memorymap/MemoryMapDefinitionCheck.h"
#include "platform/foundation/Bundle.h"
#include "sim/memoryimage/MemoryImage.h"

namespace velmo {
namespace {

using platform::Data;
using platform::Dictionary;
using platform::Value;
using testsupport::fixtures;
using testsupport::hex;
using testsupport::LogRecorder;

// A sample definition: the category is its parent folder and the name is both its own folder and
// the equipment name used for loading by resource name.
struct MapModel {
  const char* name;
  const char* category;
};
// The tests pick entries by position: 0 for the blood pressure fixture, 1 for the scale, 2 for the
// watch and 3 for the watch with personal values. Append new models at the end, or those tests
// load the wrong definition.
const MapModel kModels[] = {{"VBP-200", "0x0000"},
                            {"VSC-400", "0x0001"},
                            {"VWT-10", "0x0003"},
                            {"KV-592", "0x0000"}};

// The first model gives DeviceDefinitionFile/0x0000/VBP-200 below the fixtures folder.
std::string folderOf(const MapModel& m) {
  return (fixtures() / "DeviceDefinitionFile" / m.category / m.name).string();
}

// Fills an analyzer in two steps from one folder: first the convert formats, then the model
// definition read by the parser. It asserts nothing about the outcome, because the negative tests
// need the analyzer of a broken definition too; callers that need a usable one check isReady() or
// rely on what they decode.
std::shared_ptr<MBRTMemoryMapAnalyzer> loadFolder(const std::string& folder) {
  auto a = std::make_shared<MBRTMemoryMapAnalyzer>();
  a->setConvertFormatWithFolderPath(folder);
  a->setEquipmentDefinitionInfoWithDictionary(
      Value(DeviceDefinitionParser().getModelDefinitionWithFolderPath(folder)));
  return a;
}

// A file that can't be opened gives an empty string instead of an error, so a missing golden file
// shows up as a text mismatch in GoldenImagesArePinned.
std::string readText(const std::filesystem::path& p) {
  std::ifstream in(p);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// Leaving out the time gives midnight, as used for dates of birth and activity days.
sim::Clock at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) {
  return sim::Clock{y, mo, d, h, mi, s};
}

// The monitor behind VBP-200.hex. The expected numbers in the BloodPressureGoldenTest cases come
// from these values, so a change here needs a new golden file and new expectations.
sim::BloodPressureMonitorImage goldenMonitor() {
  sim::BloodPressureMonitorImage m;
  m.productIndex = hex("0102030405060708090a0b");
  m.clock = at(2024, 5, 1, 10, 30, 15);
  // For both users lastSequence plus unsent is the newest sequence number: 2 + 1 = 3 here, and 50
  // + 2 = 52 for user 2. Item 1011 reads back lastSequence, while getSequenceNumber gives the
  // newest one.
  m.users[0].lastSequence = 2;
  m.users[0].heightTenths = 1705;
  m.users[0].unsent = 1;
  // Each field depends on k, so that a decoded value tells which reading it came from. Reading 2,
  // for example, is dated 29 April with 122 over 78 and pulse 62.
  for (int k = 1; k <= 3; ++k) {
    sim::BloodPressureImageReading r;
    r.time = at(2024, 4, 27 + k, 7, 15, 0);
    r.systolic = 120 + k;
    r.diastolic = 80 - k;
    r.pulse = 60 + k;
    r.irregularHeartbeat = k == 2;
    r.sequence = k;
    // Position 3, in the last reading, is the one the decoding test expects to come back as 0;
    // position 2 comes back unchanged.
    r.position = k;
    // The two array elements go to the two detail records of a reading. They differ, 92 and 97 for
    // reading 2, so that the order of merging shows in the result.
    r.meanArterial[0] = 90 + k;
    r.meanArterial[1] = 95 + k;
    r.irregularCount[1] = k;
    // Negative on purpose of the sign test: reading 2 stores -2, which has to come back as -2 and
    // not as a large unsigned number.
    r.roomTemperature[0] = -k;
    m.users[0].readings.push_back(r);
  }
  // User 2: a ring that has wrapped once (52 readings in 50 slots).
  m.users[1].gender = 0;
  // With this date of birth it is gender 0 that makes item 100f of user 2 read "2"; for user 1 it
  // is the date of birth.
  m.users[1].dateOfBirth = at(1900, 1, 1);
  m.users[1].lastSequence = 50;
  m.users[1].unsent = 2;
  for (int k = 1; k <= 52; ++k) {
    sim::BloodPressureImageReading r;
    // The day runs from 1 to 28 and starts over, so each date exists: reading 29 is on 1 March
    // again and reading 52 on 24 March. The dates therefore don't rise with k throughout; the
    // sequence number does.
    r.time = at(2024, 3, 1 + (k - 1) % 28, 20, k % 60, 0);
    r.sequence = k;
    m.users[1].readings.push_back(r);
  }
  return m;
}

// The scale behind VSC-400.hex. Users 1 and 3 have one reading each and users 2 and 4 have none,
// which gives the tests both a filled and an empty ring.
sim::Scale goldenScale() {
  sim::Scale s;
  s.clock = at(2024, 6, 2, 8, 5, 9);
  s.weightUnit = 1;
  for (int u = 0; u < 4; ++u) {
    s.users[u].heightTenths = 1600 + 50 * u;
    // Weights count steps of 0.05 kg: the second user has 1300 steps, or 65.00 kg, and reads back
    // as 6500 hundredths.
    s.users[u].weightSteps = 1200 + 100 * u;
    s.users[u].gender = u % 2;
    s.users[u].sequence = u + 1;
  }
  // One reading object serves both users. Fields not set here keep the defaults of ScaleReading,
  // and the second push_back takes over whatever wasn't assigned again in between, such as
  // bodyAge.
  sim::ScaleReading r;
  r.time = at(2024, 6, 1, 7, 0, 30);
  r.unitCode = 1;
  r.bodyAge = 0;
  s.users[0].readings.push_back(r);
  s.users[0].unsent = 1;
  r.time = at(2024, 6, 2, 7, 1, 0);
  r.weightSteps = 1500;
  // The unit code changes with the user: code 1 above is expected to decode to unit 0x2010, code 0
  // to 0x2003.
  r.unitCode = 0;
  r.impedanceDelta = 300;
  s.users[2].readings.push_back(r);
  return s;
}

// The watch behind VWT-10.hex, and with a user added and the settings taken away also the device
// of the KV-592 test.
sim::Watch goldenWatch() {
  sim::Watch w;
  w.clock = at(2024, 7, 3, 21, 0, 0);
  sim::ActivityDay day;
  day.date = at(2024, 7, 2);
  // Twelve two-hour counts from 0 to 1100, which add up to 6600 steps for the day.
  for (int k = 0; k < 12; ++k)
    day.steps[k] = 100 * k;
  day.calories = 1850;
  w.activity.push_back(day);
  sim::SleepNight night;
  night.inBed = at(2024, 7, 1, 22, 30);
  night.wake = at(2024, 7, 2, 6, 45);
  night.totalMinutes = 480;
  night.efficiency = 91;
  // Slots are minutes of the day: 30 is 00:30 and 1350 is 22:30, the moment of going to bed. The
  // first slot thus lies after midnight and the second before it, which exercises the wrap when
  // offsets from the start are worked out.
  night.motionSlot[0] = 30;
  night.motionSlot[1] = 1350;
  night.motionLevel[0] = 3;
  night.motionLevel[1] = 1;
  w.sleep.push_back(night);
  // A copy that differs from the first night in clockSet alone, so that any difference in the
  // decoded records comes from that flag.
  sim::SleepNight unset = night;
  unset.clockSet = false;
  w.sleep.push_back(unset);
  w.activityUnsent = 1;
  w.sleepUnsent = 2;
  return w;
}

// Both ways of loading have to agree. Only the folder way also gets the equipment definition, so
// the comparison is limited to the format version and the index formats, and the definition check
// runs on the folder analyzer.
TEST(MemoryMapDeviceTest, EachSampleDeviceLoadsByFolderAndByResourceName) {
  // The resource root is shared by the whole process. It is set back after the loop, which uses
  // EXPECT and not ASSERT so that a failed comparison doesn't skip the reset.
  platform::Bundle::setResourceRoot(fixtures());
  for (const MapModel& m : kModels) {
    auto byFolder = loadFolder(folderOf(m));
    EXPECT_TRUE(byFolder->isReady()) << m.name;
    EXPECT_TRUE(MemoryMapDefinitionCheck::check(*byFolder).empty()) << m.name;
    MBRTMemoryMapAnalyzer byName;
    byName.setConvertFormatWithEquipmentName(m.name);
    EXPECT_TRUE(byName.isReady()) << m.name;
    EXPECT_EQ(byName.formatVersion(), byFolder->formatVersion());
    EXPECT_EQ(byName.vitalDataIndexesConvertFormat(), byFolder->vitalDataIndexesConvertFormat());
  }
  platform::Bundle::setResourceRoot({});
  MBRTMemoryMapAnalyzer shipped;
  shipped.setConvertFormatWithEquipmentName("VSC-400");
  EXPECT_TRUE(shipped.isReady());  // the shipped resources are found too
  EXPECT_EQ(shipped.getByteOrder(), 1);
  EXPECT_EQ(shipped.getReverseInfo(), 1);
}

// Pins the simulator's output in both directions: building an image has to give the golden text,
// and reading that text and writing it again has to give the same text. The other tests can then
// start from the files.
TEST(MemoryMapDeviceTest, GoldenImagesArePinned) {
  struct {
    const char* file;
    sim::MemoryImage image;
  } cases[] = {{"VBP-200.hex", sim::buildBloodPressureMonitor(goldenMonitor())},
               {"VSC-400.hex", sim::buildScale(goldenScale())},
               {"VWT-10.hex", sim::buildWatch(goldenWatch())}};
  for (auto& c : cases) {
    std::string golden = readText(fixtures() / "golden" / c.file);
    EXPECT_EQ(c.image.toText(), golden) << c.file;
    auto back = sim::MemoryImage::fromText(golden);
    // Stops here on unreadable text, since the next line dereferences the result.
    ASSERT_TRUE(back) << c.file;
    EXPECT_EQ(back->toText(), golden);
  }
  // The monitor's pointer area and first setting block, checked by hand: user 1 pointer 3 with
  // its odd-parity bit (0x8003), unsent 1 (0x0001); user 2 wrapped: full flag, pointer 2 and the
  // parity bit (0xc002), unsent 2 (0x0002); sequences 3 and 52; clock 2024-05-01 10:30:15, time
  // format 0, sum 0x2c and its genuineness byte NOT(0x08^0x09^0x0a^0x0b^0x2c) = 0xd3.
  EXPECT_EQ(sim::buildBloodPressureMonitor(goldenMonitor()).settingIndex.hex().substr(0, 44),
            "80030001c00200020003003407e805010a1e0f002cd3");
}

// Gives each test a fresh analyzer for the monitor and its golden image. Tests that change the
// index or a record work on copies of the image's bytes.
class BloodPressureGoldenTest : public ::testing::Test {
 protected:
  void SetUp() override {
    analyzer_ = loadFolder(folderOf(kModels[0]));
    image_ = *sim::MemoryImage::fromText(readText(fixtures() / "golden" / "VBP-200.hex"));
    // Has to be the product index given in goldenMonitor(): the genuineness bytes in the image are
    // computed from it, and the index check compares them.
    analyzer_->setProductIndex(hex("0102030405060708090a0b"));
  }
  std::shared_ptr<MBRTMemoryMapAnalyzer> analyzer_;
  sim::MemoryImage image_;
};

// Indexes 1 and 2 hold the main records of users 1 and 2; index 3 holds the detail records of user
// 1, two for each reading.
TEST_F(BloodPressureGoldenTest, ReadIndexGivesPointersCountsSequencesAndParity) {
  const Data& index = image_.settingIndex;
  auto& a = *analyzer_;
  EXPECT_EQ(a.getVitalDataIndexIDs(1), (std::vector<int64_t>{1}));
  EXPECT_EQ(a.getSubVitalDataIndexIDs(1), (std::vector<int64_t>{3}));
  // The stored pointer names the next slot to write, and the result is the newest filled one
  // counted from 0: 3 gives slot 2.
  EXPECT_EQ(a.getDataPointer(1, index), 2);
  // Slot 2 owns the detail records 2 x 2 = 4 and 5, and the newer one is expected.
  EXPECT_EQ(a.getDataPointer(3, index), 5);  // second detail record of slot 2
  // The ring has wrapped: reading 51 went to slot 0 and reading 52 to slot 1.
  EXPECT_EQ(a.getDataPointer(2, index), 1);
  EXPECT_FALSE(a.getRecordDataFullFlag(1, index));
  EXPECT_TRUE(a.getRecordDataFullFlag(2, index));
  EXPECT_EQ(a.getUnsendNum(1, index), 1);
  // One unsent reading counts as two here, because each has two detail records.
  EXPECT_EQ(a.getUnsendNum(3, index), 2);
  EXPECT_EQ(a.getUnsendNum(2, index), 2);
  EXPECT_EQ(a.getSequenceNumber(1, index), 3);
  EXPECT_EQ(a.getSequenceNumber(2, index), 52);
  EXPECT_EQ(a.getMaxSequenceNumber(1), 65535u);
  // Pointers and unsent counts carry odd parity, the sequence numbers don't: sequence 3 is stored
  // as 0x0003 with two bits set and still gives no error.
  a.checkParityInReadIndex(index);
  EXPECT_EQ(a.getParityError(), 0);
  // Flipping a single bit makes the number of set bits even: 0x8003 becomes 0x8002 and 0x0002
  // becomes 0x0003. Two damaged words give an error count of 2.
  Data damaged = index;
  damaged[1] ^= 0x01;  // one bit of user 1's pointer
  damaged[7] ^= 0x01;  // one bit of user 2's unsent count
  a.checkParityInReadIndex(damaged);
  EXPECT_EQ(a.getParityError(), 2);
  // The whole pointer area is kept as hex text, 12 bytes or 24 digits, and not just the damaged
  // words.
  EXPECT_EQ(a.getParityErrorBinary(), damaged.hex().substr(0, 24));
}

// Each kind of damage has its own code: 9 for a wrong length, 10 for a wrong sum and 17 for wrong
// genuineness bytes. The second half reads the settings from the undamaged index.
TEST_F(BloodPressureGoldenTest, ReadIndexCheckCodesAndSettings) {
  Data good = image_.settingIndex;
  EXPECT_EQ(analyzer_->checkSettingReadIndex(&good).errorCode(), 0);
  Data longer = good;
  longer.append(0);
  EXPECT_EQ(analyzer_->checkSettingReadIndex(&longer).errorCode(), 9);
  Data badSum = good;
  // Byte 20 is the sum byte of the first setting block, which covers bytes 12 to 21 and ends with
  // the sum and the genuineness byte.
  badSum[20] ^= 0x10;
  EXPECT_EQ(analyzer_->checkSettingReadIndex(&badSum).errorCode(), 10);
  Data badGenuine = good;
  // The genuineness bytes of both blocks are changed while their sums stay right, so the sum check
  // passes and the result is 17 and not 10.
  badGenuine[21] ^= 0x01;
  badGenuine[31] ^= 0x01;
  EXPECT_EQ(analyzer_->checkSettingReadIndex(&badGenuine).errorCode(), 17);
  Data erased = good;  // block 2 is listed as ignorable when erased
  // Bytes 22 to 31 are the whole second block. Eight data bytes of 0xFF add up to 0x7f8, so the
  // sum byte would have to be 0xf8; without the exception for erased blocks this would count as a
  // wrong sum.
  for (size_t i = 22; i < 32; ++i)
    erased[i] = 0xFF;
  EXPECT_EQ(analyzer_->checkSettingReadIndex(&erased).errorCode(), 0);

  // The result is keyed by user number as text, with "0" for the settings that belong to no single
  // user, and below that by item number.
  Dictionary settings = analyzer_->parseSettingInfoIndex(&good);
  EXPECT_EQ(settings.keys(), (std::vector<std::string>{"0", "1", "2"}));
  Value common = settings.get("0");
  EXPECT_EQ(common["100e"]["data"], Value("20240501103015"));
  EXPECT_EQ(common["100f"]["data"], Value("1"));
  Value user1 = settings.get("1");
  EXPECT_EQ(user1["1011"]["data"], Value("2"));
  // Value and exponent belong together: 1705 with exponent -1 is 170.5.
  EXPECT_EQ(user1["1007"]["data"], Value("1705"));
  EXPECT_EQ(user1["1007"]["exponent"], Value(-1));
  EXPECT_EQ(user1["1007"]["unit"], Value(0x1002));
  EXPECT_EQ(user1["1005"]["data"], Value("19800615000000"));
  EXPECT_EQ(user1["100f"]["data"], Value("2"));              // a date of birth is set
  EXPECT_EQ(settings.get("2")["100f"]["data"], Value("2"));  // gender 0 differs from 1
  EXPECT_EQ(settings.get("2")["1005"]["data"], Value("19000101000000"));
}

// Follows reading 2 through its three records: the main record at position 1, then the detail
// records at 2 x 1 = 2 and 3.
TEST_F(BloodPressureGoldenTest, RecordsDecodeWithTheSubIndexMerged) {
  auto& a = *analyzer_;
  const auto& main = image_.records.at(1);
  const auto& detail = image_.records.at(3);
  EXPECT_TRUE(a.checkData(&main[1], 1, 0));
  EXPECT_TRUE(a.checkSBCC(&main[1], 1));
  EXPECT_TRUE(a.checkData(&detail[2], 1, 1));
  // The first call starts from an empty value. Each later call gets the result so far and adds its
  // items to it. The last two arguments become totalNo and ordinalNo; the detail calls pass 0 for
  // both, and the 3 and 2 of the main record stay.
  auto record = a.parseVitalDataWithVitalDataIndexID(1, main[1], Value(), 3, 2);
  ASSERT_TRUE(record);
  record = a.parseVitalDataWithVitalDataIndexID(3, detail[2], Value(*record), 0, 0);
  ASSERT_TRUE(record);
  // Index 3 belongs to user 1, so its items land under "1" beside those of the main record. This
  // has to be checked before the next call, which replaces the temperature with 21.
  EXPECT_EQ(record->get("1")["0005"]["measurement"], Value(-2));  // signed room temperature
  record = a.parseVitalDataWithVitalDataIndexID(3, detail[3], Value(*record), 0, 0);
  ASSERT_TRUE(record);
  Value r = record->get("1");
  EXPECT_EQ(r["startDate"], Value("20240429071500"));
  EXPECT_EQ(r["sequenceNo"], Value(2));
  EXPECT_EQ(r["totalNo"], Value(3));
  EXPECT_EQ(r["ordinalNo"], Value(2));
  EXPECT_EQ(r["0001"]["measurement"], Value(122));
  EXPECT_EQ(r["0001"]["unit"], Value(0x5010));
  EXPECT_EQ(r["0002"]["measurement"], Value(78));
  EXPECT_EQ(r["0003"]["measurement"], Value(62));
  EXPECT_EQ(r["0006"]["measurement"], Value(1));
  EXPECT_EQ(r["0007"]["measurement"], Value(0));
  EXPECT_EQ(r["0004"]["measurement"], Value(2));
  EXPECT_EQ(r["0010"]["measurement"], Value(97));  // the later detail record wins
  EXPECT_EQ(r["0025"]["measurement"], Value(2));
  EXPECT_EQ(r["0005"]["measurement"], Value(21));
  auto third = a.parseVitalDataWithVitalDataIndexID(1, main[2], Value(), 3, 3);
  ASSERT_TRUE(third);
  EXPECT_EQ(third->get("1")["0004"]["measurement"], Value(0));  // 3 converts to 0
  auto first = a.parseVitalDataWithVitalDataIndexID(3, detail[0], Value(), 0, 0);
  ASSERT_FALSE(first);  // a detail record alone has no start date
}

// The compiled decoding gives what the map-reading decoding gives, record for record: the
// monitor's records and copies of them with bytes changed (dates that name no time, converted and
// signed values, bit fields), alone and merged into a main record.
TEST_F(BloodPressureGoldenTest, PlannedDecodingMatchesTheMapReadingOne) {
  auto& a = *analyzer_;
  // Without covered plans the comparison below would have nothing to compare.
  ASSERT_TRUE(a.vitalDataPlan(1)->covered);
  ASSERT_TRUE(a.vitalDataPlan(3)->covered);
  // A fixed seed: the standard defines the sequence of mt19937, so a failing round can be
  // repeated.
  std::mt19937 random(7);
  int planned = 0, compared = 0;
  // A copy of every dictionary level, so that a merge handed over holds its levels alone.
  const std::function<Value(const Value&)> ownLevels = [&](const Value& v) {
    const Dictionary* d = v.asDictionary();
    if (!d)
      return v;
    Dictionary out;
    for (const auto& [key, entry] : *d)
      out.set(key, ownLevels(entry));
    return Value(std::move(out));
  };
  // Decodes one record four ways: by plan with the merge copied, by the general code, by plan with
  // the merge moved in, and by plan into an existing dictionary. It returns the general result, so
  // that the caller can go on merging even where the plan declined.
  const auto compare = [&](int64_t n, const Data& bytes, const Value& merge) {
    auto fromPlan = a.vitalDataPlan(n)->decode(bytes, merge, 4, 1);
    auto general = a.parseVitalDataWithoutPlan(n, bytes, merge, 4, 1);
    ++compared;
    // Handed over, the merge is merged into in place: the same record, or, declined, the merge
    // as it came.
    Value handed = ownLevels(merge);
    // The text is taken before the move, as the declined case below has to compare the merge with
    // its earlier state.
    const std::string handedText = handed.description();
    auto inPlace = a.vitalDataPlan(n)->decode(bytes, std::move(handed), 4, 1);
    EXPECT_EQ(inPlace.has_value(), fromPlan.has_value()) << n << " " << bytes.hex();
    if (inPlace && fromPlan) {
      EXPECT_EQ(Value(*inPlace).description(), Value(*fromPlan).description());
    }
    if (!inPlace) {
      EXPECT_EQ(handed.description(), handedText);  // NOLINT(bugprone-use-after-move)
    }
    // Decoded into the records where they stand: the same record, or, declined, the records as
    // they came.
    Value intoLevels = ownLevels(merge);
    // decodeInto needs a dictionary to write to, so an empty merge value becomes an empty
    // dictionary.
    Dictionary into =
        intoLevels.isDictionary() ? std::move(*intoLevels.dictionaryForUpdate()) : Dictionary();
    const std::string intoText = Value(into).description();
    EXPECT_EQ(a.vitalDataPlan(n)->decodeInto(bytes, into, 4, 1), fromPlan.has_value());
    EXPECT_EQ(Value(into).description(), fromPlan ? Value(*fromPlan).description() : intoText)
        << n << " " << bytes.hex();
    // From here on the plan has accepted the record. A declined one is not counted in planned.
    if (!fromPlan)
      return general;
    ++planned;
    EXPECT_TRUE(general) << n << " " << bytes.hex();
    if (general) {
      EXPECT_EQ(Value(*fromPlan), Value(*general)) << n << " " << bytes.hex();
      EXPECT_EQ(fromPlan->keys(), general->keys());
      // The same keys in the same order at every level.
      EXPECT_EQ(Value(*fromPlan).description(), Value(*general).description());
    }
    return general;
  };
  for (int round = 0; round < 400; ++round) {
    for (int64_t n : {1, 2}) {
      const auto& records = image_.records.at(n);
      Data bytes = records[random() % records.size()];
      // Between none and three bytes are overwritten with random values, by round modulo 4, so
      // that a quarter of the rounds run on intact main records.
      for (int flips = round % 4; flips > 0; --flips)
        bytes.mutableBytes()[random() % bytes.size()] = static_cast<uint8_t>(random());
      // If the main record can't be decoded, the detail record below is merged into an empty
      // value. For index 2 the merge holds user 2 while the detail belongs to user 1, which covers
      // a merge without the detail's user.
      auto main = compare(n, bytes, Value());
      const auto& details = image_.records.at(3);
      Data detail = details[random() % details.size()];
      if (round % 3 == 0)
        detail.mutableBytes()[random() % detail.size()] = static_cast<uint8_t>(random());
      auto merged = compare(3, detail, main ? Value(*main) : Value());
      // A second detail record of the same reading replaces the first one's items.
      compare(3, details[static_cast<size_t>(round) % details.size()],
              merged ? Value(*merged) : Value());
    }
  }
  compare(1, Data(), Value());  // a record of the wrong size is declined
  // Guards against passing with nearly every record declined: the loop makes 400 x 2 x 3 = 2400
  // comparisons, and more than 200 have to go through the plan.
  EXPECT_GT(planned, 200);

  // The plan lasts while the definition does; another definition gets its own.
  auto before = a.vitalDataPlan(1);
  EXPECT_EQ(a.vitalDataPlan(1), before);
  a.setFormatVersion(2);
  EXPECT_NE(a.vitalDataPlan(1), before);
  EXPECT_FALSE(a.vitalDataPlan(1)->covered);
  a.setFormatVersion(1);
  EXPECT_TRUE(a.vitalDataPlan(1)->covered);
}

// The item dictionaries of a flag are made once and shared by the records that decode to them:
// a record changed where it stands gets its own, and every other record, decoded before or
// after, keeps what it decoded to.
TEST_F(BloodPressureGoldenTest, RecordChangedInPlaceLeavesTheOthersAsDecoded) {
  auto& a = *analyzer_;
  const Data record = image_.records.at(1).front();
  auto first = a.vitalDataPlan(1)->decode(record, Value(), 4, 1);
  auto second = a.vitalDataPlan(1)->decode(record, Value(), 4, 1);
  ASSERT_TRUE(first && second);
  // Kept as text before anything is changed, so that later sharing between records can't alter the
  // expected value as well.
  const std::string decoded = Value(*second).description();
  for (const char* flag : {"0006", "0007"}) {
    // Each level is reached through the update accessors, which is where a shared dictionary is
    // replaced by one of the record's own. Going through the read accessors would give no such
    // separation.
    Dictionary* fields = first->findForUpdate("1")->dictionaryForUpdate();
    Dictionary* item = fields->findForUpdate(flag)->dictionaryForUpdate();
    ASSERT_NE(item, nullptr);
    item->set("measurement", Value(7));
    item->set("note", Value("changed"));
  }
  EXPECT_EQ(Value(*first)["1"]["0006"]["measurement"], Value(7));
  EXPECT_EQ(Value(*second).description(), decoded);
  // A decode after the change shows that the shared item dictionaries kept by the plan weren't
  // touched either.
  auto third = a.vitalDataPlan(1)->decode(record, Value(), 4, 1);
  ASSERT_TRUE(third);
  EXPECT_EQ(Value(*third).description(), decoded);
}

// Setting a definition again swaps the maps the plan was built on. The plan may live on only if
// content and key order are both the same; three variants are tried: an identical copy, a
// reordered one and one with a changed unit.
TEST_F(BloodPressureGoldenTest, PlanIsCarriedOverOnlyForAnIdenticalDefinition) {
  auto& a = *analyzer_;
  const Data record = image_.records.at(1).front();
  // Fetches the plan anew on each call, so it follows the definition set last. A declined record
  // gives an empty string, which is ruled out for the starting definition below.
  const auto decoded = [&] {
    auto d = a.vitalDataPlan(1)->decode(record, Value(), 4, 1);
    return d ? Value(*d).description() : std::string();
  };
  // Every level copied (new dictionaries, the same content); reorder: index 1's items reversed.
  const std::function<Value(const Value&, bool)> copyOf = [&](const Value& v, bool reorder) {
    const Dictionary* d = v.asDictionary();
    if (!d)
      return v;
    // Collected in a list first, because the dictionary keeps the order of insertion and the order
    // has to be settled before filling it.
    std::vector<std::pair<std::string, Value>> entries;
    for (const auto& [key, entry] : *d)
      entries.emplace_back(key, copyOf(entry, reorder));
    // The level to reverse is recognized by its content: one that holds both items 0001 and 0004.
    if (reorder && d->contains("0001") && d->contains("0004"))
      std::reverse(entries.begin(), entries.end());
    Dictionary out;
    for (auto& [key, entry] : entries)
      out.set(key, std::move(entry));
    return Value(std::move(out));
  };
  const Value format = a.vitalDataIndexesConvertFormat();
  const auto first = a.vitalDataPlan(1);
  const std::string expected = decoded();
  ASSERT_FALSE(expected.empty());

  // Set again with the same content: the plan is carried over to the new maps and decodes as
  // before; it then stays the current one.
  a.setVitalDataIndexesConvertFormatInfoWithDictionary(copyOf(format, false));
  const auto carried = a.vitalDataPlan(1);
  // Carrying over makes a new plan object, so the pointers differ although the decoding is the
  // same.
  EXPECT_NE(carried, first);
  // These are pointers, so the plan has to refer to the very maps the analyzer now holds and not
  // to an equal copy of them.
  EXPECT_EQ(carried->indexesFormat.asDictionary(),
            a.vitalDataIndexesConvertFormat().asDictionary());
  EXPECT_EQ(a.vitalDataPlan(1), carried);
  EXPECT_EQ(decoded(), expected);

  // The same entries in another order (equal as dictionaries) are a definition of their own:
  // the record's items follow the new order, as the general decoding gives them.
  a.setVitalDataIndexesConvertFormatInfoWithDictionary(copyOf(format, true));
  const std::string reordered = decoded();
  EXPECT_NE(reordered, expected);
  auto general = a.parseVitalDataWithoutPlan(1, record, Value(), 4, 1);
  ASSERT_TRUE(general);
  EXPECT_EQ(reordered, Value(*general).description());

  // A changed value is compiled anew too.
  Value changed = copyOf(format, false);
  Dictionary* index =
      changed.dictionaryForUpdate()->findForUpdate("vitalDataIndex1")->dictionaryForUpdate();
  Dictionary* item = index->findForUpdate("measurementData")
                         ->dictionaryForUpdate()
                         ->findForUpdate("0001")
                         ->dictionaryForUpdate();
  // Units are written as hexadecimal text: "5011" has to come out as 0x5011, or 20497, where the
  // original gives 0x5010.
  item->set("unit", "5011");
  a.setVitalDataIndexesConvertFormatInfoWithDictionary(changed);
  EXPECT_NE(decoded(), expected);
  EXPECT_EQ(a.vitalDataPlan(1)
                ->decode(record, Value(), 4, 1)
                ->get("1")
                .asDictionary()
                ->get("0001")
                .asDictionary()
                ->get("unit")
                .longLongValue(),
            0x5011);
}

// The comparison of old and new maps is made once and serves all plans compiled so far, so asking
// for index 1 also settles index 3.
TEST_F(BloodPressureGoldenTest, PlansOfOneDefinitionGoOverTogether) {
  auto& a = *analyzer_;
  const std::function<Value(const Value&)> sameContent = [&](const Value& v) {
    const Dictionary* d = v.asDictionary();
    if (!d)
      return v;
    Dictionary out;
    for (const auto& [key, entry] : *d)
      out.set(key, sameContent(entry));
    return Value(std::move(out));
  };
  // Both plans have to exist before the maps are replaced, or there would be nothing to take over
  // for index 3.
  const auto three = a.vitalDataPlan(3);
  const auto one = a.vitalDataPlan(1);
  const Data record = image_.records.at(3).front();
  auto before = three->decode(record, Value(), 4, 1);

  // Index 1's comparison takes index 3's plan over to the new maps as well, unchanged otherwise.
  a.setVitalDataIndexesConvertFormatInfoWithDictionary(
      sameContent(a.vitalDataIndexesConvertFormat()));
  // This call does the comparison and so has to come before index 3 is asked for.
  ASSERT_NE(a.vitalDataPlan(1), one);
  const auto carried = a.vitalDataPlan(3);
  EXPECT_NE(carried, three);
  EXPECT_EQ(carried->index, 3);
  EXPECT_EQ(carried->indexesFormat.asDictionary(),
            a.vitalDataIndexesConvertFormat().asDictionary());
  EXPECT_EQ(a.vitalDataPlan(3), carried);
  auto after = carried->decode(record, Value(), 4, 1);
  // A detail record without a main record may be declined, so both plans only have to agree on
  // whether there is a result.
  ASSERT_EQ(after.has_value(), before.has_value());
  if (after) {
    EXPECT_EQ(Value(*after).description(), Value(*before).description());
  }

  // A changed definition takes nothing over: index 3 is compiled from the new maps.
  Value changed = sameContent(a.vitalDataIndexesConvertFormat());
  changed.dictionaryForUpdate()
      ->findForUpdate("vitalDataIndex3")
      ->dictionaryForUpdate()
      ->set("subBlockNum", 7);
  a.setVitalDataIndexesConvertFormatInfoWithDictionary(changed);
  // Index 1 is asked for first again, to go down the path that took index 3 over before. This time
  // the definition differs, and the old plan must not be reused.
  a.vitalDataPlan(1);
  EXPECT_EQ(a.vitalDataPlan(3)->subBlockNum, 7);
}

// Writes changes into a copy of the index and reads them back with the normal parser. Values out
// of range show three outcomes, depending on the item: the default value, the old value kept, or
// the whole change refused.
TEST_F(BloodPressureGoldenTest, SettingsRoundTripThroughTheWriteIndex) {
  auto& a = *analyzer_;
  Data image = image_.settingIndex;
  Value change = testsupport::json(R"({
      "0":{"100e":{"data":"20240502113000"},"2000":{"data":"1"}},
      "1":{"1007":{"data":"66.9","unit":4144},"1011":{"data":"3"},"1006":{"data":"7"},
           "1005":{"data":"19790101000000"}},
      "2":{"1006":{"data":"5"}}})");
  ASSERT_TRUE(a.setSettingInfoWriteIndex(&image, change).isSuccess());
  // Writing settings leaves the sum bytes to this separate pass, so it has to follow each change
  // before the index is checked or sent.
  ASSERT_TRUE(a.setSettingInfoWriteIndexCheckSum(&image).isSuccess());
  Dictionary back = a.parseSettingInfoIndex(&image);
  EXPECT_EQ(back.get("0")["100e"]["data"], Value("20240502113000"));
  EXPECT_EQ(back.get("0")["2000"]["data"], Value("1"));
  // 66.9 inch is 169.926 cm; in tenths rounded to the resolution of 5: 1700.
  EXPECT_EQ(back.get("1")["1007"]["data"], Value("1700"));
  EXPECT_EQ(back.get("1")["1011"]["data"], Value("3"));
  EXPECT_EQ(back.get("1")["1006"]["data"], Value("1"));  // out of range: default value
  EXPECT_EQ(back.get("1")["1005"]["data"], Value("19790101000000"));
  EXPECT_EQ(back.get("2")["1006"]["data"], Value("0"));  // out of range: left as it was
  Data sums = image;
  sums[30] ^= 0xFF;  // wrong sum byte of block 2, fixed again by the sum pass
  ASSERT_TRUE(a.setSettingInfoWriteIndexCheckSum(&sums).isSuccess());
  a.setProductIndex(std::nullopt);
  EXPECT_EQ(a.checkSettingReadIndex(&sums).errorCode(), 0);
  // Out-of-range act 3 refuses the whole change and leaves the image alone.
  Data before = image;
  EXPECT_EQ(a.setSettingInfoWriteIndex(&image, testsupport::json(R"({"0":{"2000":{"data":"4"}}})"))
                .errorCode(),
            11);
  EXPECT_EQ(image, before);
  // Clearing the unsent counts of both users writes the clear value with its parity.
  ASSERT_TRUE(a.setSettingInfoWriteIndexUnsend(&image, {1, 2}, std::nullopt).isSuccess());
  EXPECT_EQ(a.getUnsendNum(1, image), 0);
  EXPECT_EQ(a.getUnsendNum(2, image), 0);
  ASSERT_TRUE(a.setSettingInfoWriteIndexUnsendWithMainVitalDataIndex(1, &image, 4).isSuccess());
  EXPECT_EQ(a.getUnsendNum(1, image), 4);
  // Cleared first, so that the expected 0 comes from the check that follows.
  a.clearParityError();
  a.checkParityInReadIndex(image);
  EXPECT_EQ(a.getParityError(), 0);
}

// Reads the scale's index and records, then writes settings in another unit. The simulated user at
// array position 1 is user 2 here, hence 1300 steps and gender 1.
TEST(MemoryMapDeviceTest, ScaleRecordsAndSettings) {
  auto a = loadFolder(folderOf(kModels[1]));
  auto image = *sim::MemoryImage::fromText(readText(fixtures() / "golden" / "VSC-400.hex"));
  Data index = image.settingIndex;
  EXPECT_EQ(a->checkSettingReadIndex(&index).errorCode(), 0);
  // One record stored: the newest slot is 0, and -1 is kept apart from it to mean an empty ring.
  EXPECT_EQ(a->getDataPointer(1, index), 0);
  EXPECT_EQ(a->getDataPointer(2, index), -1);  // no record yet
  EXPECT_EQ(a->getUnsendNum(1, index), 1);
  EXPECT_EQ(a->getSequenceNumber(4, index), 4);
  Dictionary settings = a->parseSettingInfoIndex(&index);
  EXPECT_EQ(settings.get("0")["100e"]["data"], Value("20240602080509"));
  EXPECT_EQ(settings.get("0")["2005"]["data"], Value("1"));
  EXPECT_EQ(settings.get("2")["1008"]["data"], Value("6500"));  // 1300 steps of 0.05 kg
  EXPECT_EQ(settings.get("2")["1008"]["exponent"], Value(-2));
  EXPECT_EQ(settings.get("2")["1006"]["data"], Value("1"));

  const Data& rec1 = image.records.at(1)[0];
  const Data& rec3 = image.records.at(3)[0];
  EXPECT_TRUE(a->checkData(&rec1, 1, 3));
  EXPECT_FALSE(a->checkData(&rec1, 1, 4));
  EXPECT_TRUE(a->checkData(&rec3, 1, 4));
  auto r = a->parseVitalDataWithVitalDataIndexID(1, rec1, Value(), 1, 1);
  ASSERT_TRUE(r);
  Value u1 = r->get("1");
  EXPECT_EQ(u1["startDate"], Value("20240601070030"));
  EXPECT_EQ(u1["0101"]["measurement"], Value(7000));
  EXPECT_EQ(u1["0101"]["exponent"], Value(-2));
  EXPECT_EQ(u1["0101"]["unit"], Value(0x2010));
  EXPECT_EQ(u1["0103"]["measurement"], Value(215));
  // An item can hold partial values beside its main one; they come back as an array in stored
  // order.
  EXPECT_EQ(u1["0103"]["measurements"], Value(platform::Array{20, 21, 22, 23, 24}));
  EXPECT_EQ(u1["0107"]["measurement"], Value(18));
  // Item 010b is signed and wider than a byte: this record gives -12 and the one of user 3 gives
  // 300.
  EXPECT_EQ(u1["010b"]["measurement"], Value(-12));
  auto r3 = a->parseVitalDataWithVitalDataIndexID(3, rec3, Value(), 1, 1);
  ASSERT_TRUE(r3);
  EXPECT_EQ(r3->get("3")["0101"]["unit"], Value(0x2003));
  EXPECT_EQ(r3->get("3")["010b"]["measurement"], Value(300));

  // Writing a weight given in pounds into the kilogram field: 154.3 lb is 69.99 kg, kept in
  // 0.05 kg steps (1399), read back as 6995 hundredths.
  ASSERT_TRUE(a->setSettingInfoWriteIndex(&index, testsupport::json(
                                                      R"({"1":{"1008":{"data":"154.3","unit":8208}},
                                   "0":{"100E":{"data":"20241231235958"},"2005":{"data":"0"}}})"))
                  .isSuccess());
  ASSERT_TRUE(a->setSettingInfoWriteIndexCheckSum(&index).isSuccess());
  EXPECT_EQ(a->checkSettingReadIndex(&index).errorCode(), 0);
  settings = a->parseSettingInfoIndex(&index);
  // 154.3 lb is 69.989 kg, or 1399.79 steps. The fraction is dropped, not rounded up, and 1399 x 5
  // = 6995.
  EXPECT_EQ(settings.get("1")["1008"]["data"], Value("6995"));
  EXPECT_EQ(settings.get("0")["100e"]["data"], Value("20241231235958"));
  EXPECT_EQ(settings.get("0")["2005"]["data"], Value("0"));
  EXPECT_EQ(settings.get("0")["100f"]["data"], Value("1"));
}

// One user has two main indexes here, 1 for activity days and 2 for nights. Besides plain values
// the records carry metadata that divides a day or a night into parts.
TEST(MemoryMapDeviceTest, WatchActivityAndSleepWithMetadata) {
  auto a = loadFolder(folderOf(kModels[2]));
  auto image = *sim::MemoryImage::fromText(readText(fixtures() / "golden" / "VWT-10.hex"));
  Data index = image.settingIndex;
  EXPECT_EQ(a->checkSettingReadIndex(&index).errorCode(), 0);
  EXPECT_EQ(a->getVitalDataIndexIDs(1), (std::vector<int64_t>{1, 2}));
  EXPECT_EQ(a->getDataPointer(2, index), 1);
  EXPECT_EQ(a->getUnsendNum(2, index), 2);
  EXPECT_EQ(a->getSequenceNumber(1, index), -1);  // the watch keeps no sequence numbers

  const Data& day = image.records.at(1)[0];
  EXPECT_TRUE(a->checkData(&day, 1, 2));
  auto r = a->parseVitalDataWithVitalDataIndexID(1, day, Value(), 1, 1);
  ASSERT_TRUE(r);
  Value activity = r->get("1");
  EXPECT_EQ(activity["startDate"], Value("20240702000000"));
  EXPECT_EQ(activity["0221"]["measurement"], Value(1850));
  // The day's steps add up the twelve two-hourly counts; each count is a division of its own.
  EXPECT_EQ(activity["0201"]["measurement"], Value(6600));  // 100 x (0 + 1 + ... + 11)
  EXPECT_EQ(activity["0201"]["unit"], Value(0));
  Value meta = activity["0201"]["metaData"][0];
  EXPECT_EQ(meta["offsetStartDate"], Value("20240702000000"));
  EXPECT_EQ(meta["dividedInterval"], Value(120));
  // An ASSERT, because the loop below reads twelve entries. Twelve parts of 120 minutes cover the
  // 1440 minutes of a day.
  ASSERT_EQ(meta["dividedData"].count(), 12u);
  for (size_t k = 0; k < 12; ++k) {
    SCOPED_TRACE(k);
    Value divided = meta["dividedData"][k];
    EXPECT_EQ(divided["representMeasurement"], Value(static_cast<int64_t>(100 * k)));
    ASSERT_EQ(divided["dividedDetails"].count(), 1u);
    EXPECT_EQ(divided["dividedDetails"][0]["timeOffset"], Value(0));
    EXPECT_EQ(divided["dividedDetails"][0]["timeLength"], Value(120));
    EXPECT_EQ(divided["dividedDetails"][0]["detailMeasurement"],
              Value(static_cast<int64_t>(100 * k)));
  }
  EXPECT_TRUE(a->repeatCountDictionary().empty());

  const Data& night = image.records.at(2)[0];
  EXPECT_TRUE(a->checkData(&night, 1, 2));
  auto s = a->parseVitalDataWithVitalDataIndexID(2, night, Value(), 2, 1);
  ASSERT_TRUE(s);
  Value sleep = s->get("1");
  EXPECT_EQ(sleep["startDate"], Value("20240701223000"));
  EXPECT_EQ(sleep["endDate"], Value("20240702064500"));
  // As a measurement the date is a number made of its digits, whereas startDate is text.
  EXPECT_EQ(sleep["0401"]["measurement"], Value(int64_t{20240701223000}));
  EXPECT_EQ(sleep["0404"]["measurement"], Value(480));
  Value details = sleep["0407"]["metaData"][0]["dividedData"][0]["dividedDetails"];
  // Minute 30 lies before the start at minute 1350, so a day is added: 30 + 1440 - 1350 = 120. The
  // second slot equals the start and gives 0.
  EXPECT_EQ(details[0]["timeOffset"], Value(120));  // 00:30 is 120 minutes after 22:30
  EXPECT_EQ(details[1]["timeOffset"], Value(0));
  EXPECT_EQ(details[0]["detailMeasurement"], Value(3));

  // A night recorded before the clock was set: no dates and no metadata, the values still come.
  auto unset = a->parseVitalDataWithVitalDataIndexID(2, image.records.at(2)[1], Value(), 2, 2);
  ASSERT_TRUE(unset);
  EXPECT_FALSE(unset->get("1").contains("startDate"));
  EXPECT_FALSE(unset->get("1")["0407"].contains("metaData"));
  EXPECT_EQ(unset->get("1")["0405"]["measurement"], Value(91));
  EXPECT_EQ(unset->get("1")["0401"]["measurement"], Value(0));

  // The watch's time rule: within 30 seconds nothing is set.
  Value device(Dictionary{{"data", "20240703210000"}});
  EXPECT_EQ(a->canUpdateDateRule(Value(Dictionary{{"data", "20240703210020"}}), device, 0), 2);
  EXPECT_EQ(a->canUpdateDateRule(Value(Dictionary{{"data", "20240703210031"}}), device, 0), 0);
}

// Uses the simulated watch with a definition that stores date of birth, gender, height, weight and
// stride in the index. It checks the values as built, then after a write, both through the parser
// and in the raw bytes.
TEST(MemoryMapDeviceTest, WatchMonitorKeepsThePersonalValuesOfItsUser) {
  auto a = loadFolder(folderOf(kModels[3]));
  a->setProductIndex(hex("0102030405060708090a0b"));
  sim::Watch watch = goldenWatch();
  watch.productIndex = hex("0102030405060708090a0b");
  watch.user = sim::WatchUser{at(1979, 11, 23), 0, 1625, 612, 731};
  watch.settings.reset();  // this definition keeps no settings block
  Data index = sim::buildWatch(watch).settingIndex;
  // The raw bytes are read by offset further down, so a wrong size ends the test here.
  ASSERT_EQ(index.size(), 32u);
  EXPECT_EQ(a->checkSettingReadIndex(&index).errorCode(), 0);
  EXPECT_EQ(a->getUnsendNum(2, index), 2);
  Dictionary settings = a->parseSettingInfoIndex(&index);
  Value user = settings.get("1");
  EXPECT_EQ(user["1005"]["data"], Value("19791123000000"));
  EXPECT_EQ(user["1006"]["data"], Value("0"));
  EXPECT_EQ(user["1007"]["data"], Value("1625"));
  EXPECT_EQ(user["1008"]["data"], Value("612"));
  EXPECT_EQ(user["1008"]["unit"], Value(0x2003));
  EXPECT_EQ(user["1009"]["data"], Value("731"));
  EXPECT_EQ(settings.get("0")["2000"]["data"], Value("0"));

  // The details as the app hands them over; the watch's own block is not touched.
  ASSERT_TRUE(a->setSettingInfoWriteIndex(&index, testsupport::json(R"({"1":{
      "1005":{"data":"19850315000000"},"1006":{"data":"1"},
      "1007":{"data":"1750","exponent":-1,"unit":4098},
      "1008":{"data":"800","exponent":-1,"unit":8195},
      "1009":{"data":"788","exponent":-1,"unit":4098}}})"))
                  .isSuccess());
  ASSERT_TRUE(a->setSettingInfoWriteIndexCheckSum(&index).isSuccess());
  EXPECT_EQ(a->checkSettingReadIndex(&index).errorCode(), 0);
  user = a->parseSettingInfoIndex(&index).get("1");
  EXPECT_EQ(user["1005"]["data"], Value("19850315000000"));
  EXPECT_EQ(user["1006"]["data"], Value("1"));
  EXPECT_EQ(user["1007"]["data"], Value("1750"));
  EXPECT_EQ(user["1008"]["data"], Value("800"));
  EXPECT_EQ(user["1009"]["data"], Value("788"));
  using at = sim::WatchUserOffsets;
  // Two-byte values are stored with the high byte first.
  EXPECT_EQ((index[at::height] << 8) | index[at::height + 1], 1750);
  EXPECT_EQ((index[at::stride] << 8) | index[at::stride + 1], 788);
  EXPECT_EQ(index[at::gender] & 1, 1);
  // Bytes 8 to 15 are compared with a newly built image, as the change named no item of that
  // block.
  EXPECT_EQ(Data(index.bytes() + 8, 8), Data(sim::buildWatch(watch).settingIndex.bytes() + 8, 8))
      << "clock and time format stay";
}

// Each case names a broken definition and part of the message it has to cause. The check may
// report further problems; a folder with several faults, such as hostile-counts, is listed once
// for each message.
TEST(MemoryMapDeviceTest, NegativeFixturesGiveClearErrors) {
  struct {
    const char* folder;
    const char* problem;
  } cases[] = {
      {"missing-sections", "no section \"memory_map\""},
      {"string-numbers", "\"vitalDataIndex1/userID\" in VitalDataIndexes is written as text"},
      {"address-too-high", "\"data_2_address\" = 1048576 is not a memory address"},
      {"block-longer-than-frame", "\"data_1_size\" = 80 is longer than a read frame of 64"},
      {"pointer-max-below-min", "\"index_1_data_pointer_max\" = 3 is below"},
      {"invalid-json", "\"VitalDataIndexes\" is missing or is not a valid JSON object"},
      {"hostile-counts", "\"word_size_in_bytes\" = 0 is not a word size from 1 to 8 bytes"},
      {"hostile-counts", "\"index_setting_info_num_of_blocks\" = -1 is not a block count"},
      {"hostile-counts", "\"index_num_of_datatypes\" = 2000000 is not a count of data types"},
      {"hostile-counts", "\"formatVersion\" = 4294967298 in OtherInfo does not fit 32 bits"},
  };
  for (auto& c : cases) {
    auto a = loadFolder((fixtures() / "negative" / c.folder).string());
    auto problems = MemoryMapDefinitionCheck::check(*a);
    bool found = false;
    for (const auto& p : problems)
      found = found || p.find(c.problem) != std::string::npos;
    EXPECT_TRUE(found) << c.folder << ": " << (problems.empty() ? "no problem" : problems[0]);
  }
  // What the analyzer itself does with them.
  auto missing = loadFolder((fixtures() / "negative" / "missing-sections").string());
  // Zero bytes of a plausible length: the error has to come from the missing section, with a code
  // of its own.
  Data index(42, 0);
  EXPECT_EQ(missing->checkSettingReadIndex(&index).errorCode(), 15);
  auto strings = loadFolder((fixtures() / "negative" / "string-numbers").string());
  EXPECT_EQ(strings->getVitalDataIndexIDs(1), std::vector<int64_t>{});  // userID as text: absent
  EXPECT_EQ(strings->formatVersion(), 1);
  auto ring = loadFolder((fixtures() / "negative" / "pointer-max-below-min").string());
  // Has to exist before the call whose message it records.
  LogRecorder log;
  // 0x8005 is pointer 5 with its parity bit. With a maximum below the minimum no slot can be
  // worked out, so the result is the same -1 as for an empty ring.
  EXPECT_EQ(ring->getDataPointer(1, hex("8005")), -1);
  EXPECT_TRUE(log.contains("data pointer max below min"));
  EXPECT_FALSE(loadFolder((fixtures() / "negative" / "invalid-json").string())->isReady());
  // A format version beyond 32 bits is not cut down to one that happens to exist.
  LogRecorder versionLog;
  EXPECT_EQ(loadFolder((fixtures() / "negative" / "hostile-counts").string())->formatVersion(), 1);
  EXPECT_TRUE(versionLog.contains("formatVersion = 4294967298 does not fit 32 bits."));
}

}  // namespace
}  // namespace velmo
