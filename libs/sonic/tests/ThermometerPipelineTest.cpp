/*
 * Plays synthesized thermometer sound through the complete receiving graph behind
 * ThermometerProtocolParser and checks the readings, the signal level and the snapshot that come
 * out. A Transmitter turns queued bursts, tones and noise into samples; play() hands them to the
 * parser in blocks and lets the graph run idle after each one. ReadingTrace stages chained to the
 * parser copy what reaches them into a Book that the test also holds. The tests read a book after
 * shutting the parser down. Three tests skip the sound and drive a tracker or copy stage directly
 * with made-up blocks.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "SonicTestSupport.h"
#include "core/protocol/thermometer/ThermometerProtocolParser.h"
#include "sim/audio/SonicThermometerTransmitter.h"

namespace sonolink {
namespace {

using sim::SonicThermometerFrame;
using Transmitter = sim::SonicThermometerTransmitter;

// Notes, in one list shared by several of its kind, which stage got which reading.
class ReadingTrace : public SyncStream<std::shared_ptr<ThermometerData>, void*> {
 public:
  struct Entry {
    std::string stage;
    ThermometerData data;
  };
  // Held through a shared pointer by the test and by each stage, so the entries can still be read
  // after the parser has let its stages go. The mutex covers a stage writing while the test reads.
  struct Book {
    std::mutex mutex;
    std::vector<Entry> entries;
  };

  ReadingTrace(std::string name, std::shared_ptr<Book> book)
      : name_(std::move(name)), book_(std::move(book)) {}
  // Copies the reading's content instead of keeping the pointer, so a later stage that changes the
  // shared object cannot alter what was noted. The pointer must not be null.
  int process(std::shared_ptr<ThermometerData>& data) override {
    std::lock_guard guard(book_->mutex);
    book_->entries.push_back(Entry{name_, *data});
    return 0;
  }
  const char* TAG() const override { return "ReadingTrace"; }

 private:
  std::string name_;
  std::shared_ptr<Book> book_;
};

// Compares raw bytes, padding included, so it is stricter than comparing fields: a negative zero
// would count as non-zero. The static reference object has its padding zeroed too.
bool isAllZero(const TrackingData& data) {
  static const TrackingData zero{};
  return std::memcmp(&data, &zero, sizeof data) == 0;
}

// The frequency carries the number, so one field tells which cycle landed in a slot. The other two
// values are non-zero, which keeps a numbered cycle distinct from a blank entry.
SignalSet cycleNumber(int i) {
  return SignalSet{static_cast<double>(i), 0.5, 5.0};
}

// Numbers run from `from` to from + count - 1: numberedCycles(1000, 9000) ends with 9999.
Array<SignalSet> numberedCycles(int from, int count) {
  Array<SignalSet> block(count);
  for (int i = 0; i < count; ++i)
    block[i] = cycleNumber(from + i);
  return block;
}

class ThermometerPipelineTest : public testing::SonicTest {
 protected:
  void SetUp() override {
    SonicTest::SetUp();
    // A debug line per bit would only slow the long receptions down.
    ::platform::Log::setMinimumLevel(::platform::LogLevel::Info);
    // Made once the test's log sink listens, so that it hears every thread start.
    parser = std::make_shared<ThermometerProtocolParser>();
  }
  // The parser goes first, so its threads end while the base fixture's clock and log sink still
  // stand. Many tests have already called shutdown() themselves, so a second call has to be
  // harmless.
  void TearDown() override {
    parser->shutdown();
    parser.reset();
    SonicTest::TearDown();
  }

  // Plays what the transmitter has queued, then extraSeconds more, into the facade in blocks of
  // 4410 samples (100 ms), letting the graph finish each block. Returns the highest signal level
  // read after a block.
  double play(ThermometerProtocolParser& parser,
              Transmitter& transmitter,
              double extraSeconds = 0.5) {
    double maxLevel = 0;
    // Adding 0.5 rounds to the nearest block instead of cutting: 0.5 s gives 5 blocks, 60 s gives
    // 600.
    int extraBlocks = static_cast<int>(extraSeconds * 10 + 0.5);
    // The short circuit leaves extraBlocks untouched while the transmitter still has something
    // queued; the countdown starts only afterwards. With 0 extra seconds the loop ends with the
    // last queued block.
    while (!transmitter.finished() || extraBlocks-- > 0) {
      auto samples = transmitter.nextBlock(4410);
      Array<double> block(4410);
      std::copy(samples.begin(), samples.end(), block.get());
      parser.put(block);
      clock->runUntilIdle();
      maxLevel = std::max(maxLevel, parser.getSignalLevel());
    }
    return maxLevel;
  }

  // Flattens the entries of all stages in arrival order and returns copies, so the caller's checks
  // run without the lock. It suits books with a single stage; with two, each reading would appear
  // twice.
  std::vector<ThermometerData> readingsOf(const std::shared_ptr<ReadingTrace::Book>& book) {
    std::lock_guard guard(book->mutex);
    std::vector<ThermometerData> readings;
    for (const auto& entry : book->entries)
      readings.push_back(entry.data);
    return readings;
  }

  std::shared_ptr<ThermometerProtocolParser> parser;
  std::shared_ptr<ReadingTrace::Book> book = std::make_shared<ReadingTrace::Book>();
};

// Planting 7 in the level shows that getTrackingData() overwrites the caller's object even when
// nothing was heard. The snapshot lives on the heap here and elsewhere because it holds 8000
// measurements. The thread ends are counted right after shutdown(), which therefore has to return
// only when the 20 threads are done.
TEST_F(ThermometerPipelineTest, AFreshFacadeHasNoLevelAndAZeroSnapshotAndRuns20Threads) {
  EXPECT_EQ(parser->getSignalLevel(), 0.0);
  auto snapshot = std::make_unique<TrackingData>();
  snapshot->level = 7;
  parser->getTrackingData(*snapshot);
  EXPECT_TRUE(isAllZero(*snapshot));
  parser->shutdown();
  EXPECT_EQ(sink->linesWith(": Thread start ").size(), 20u);
  EXPECT_EQ(sink->linesWith(": Thread end ").size(), 20u);
}

// The tracker is called directly on the test's thread and writes into the parser, from which the
// snapshot is then read back.
TEST_F(ThermometerPipelineTest, TheSnapshotKeepsTheLatest8000MeasurementsOldestFirst) {
  ThermometerProtocolParser::SignalSetTracker tracker(*parser);
  auto snapshot = std::make_unique<TrackingData>();
  // The three blocks start at 1, 101 and 201, so together they carry the numbers 1 to 300.
  for (int b = 0; b < 3; ++b) {
    auto block = numberedCycles(1 + 100 * b, 100);
    tracker.process(block);
  }
  parser->getTrackingData(*snapshot);
  const SignalSet* signals = snapshot->signals;
  // With 300 of the 8000 places used, the newest entries sit at the end: 8000 - 300 = 7700 blanks
  // come first, and number 1 is at index 7700.
  EXPECT_TRUE(std::all_of(signals, signals + 7700, [](const SignalSet& s) {
    return s.frequency == 0 && s.amplitude == 0 && s.period == 0;
  }));
  for (int i = 0; i < 300; ++i)
    ASSERT_EQ(signals[7700 + i].frequency, 1 + i) << i;

  // One block larger than the whole history: of 1000 to 9999 only the last 8000 stay, so the first
  // slot holds 9999 - 7999 = 2000 and nothing of the earlier blocks is left.
  auto large = numberedCycles(1000, 9000);
  tracker.process(large);
  parser->getTrackingData(*snapshot);
  EXPECT_EQ(snapshot->signals[0].frequency, 2000);
  EXPECT_EQ(snapshot->signals[7999].frequency, 9999);

  Array<SignalSet> empty;
  tracker.process(empty);
  parser->getTrackingData(*snapshot);
  EXPECT_EQ(snapshot->signals[7999].frequency, 9999);
}

// The level is 20 * log10(maximum / noise): 1.0 over 0.1 gives 20. 0.05 over 0.1 would give about
// -6 and is raised to 0. A noise of zero or less and a maximum that is not a number also give 0,
// so neither infinity nor NaN reaches the caller.
TEST_F(ThermometerPipelineTest, TheLevelIsThePeakOverTheBackgroundInDecibelsNeverNegative) {
  ThermometerProtocolParser::SignalLevelTracker tracker(*parser);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double maxAmplitude;
    double noiseAmplitude;
    double level;
  } cases[] = {
      {1.0, 0.1, 20}, {0.05, 0.1, 0}, {1.0, 0, 0}, {1.0, -1, 0}, {nan, 0.1, 0}, {0.1, 0.1, 0},
  };
  auto snapshot = std::make_unique<TrackingData>();
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.maxAmplitude << " over " << c.noiseAmplitude);
    Array<DoubleSignalStats> block(2);
    block[0] = DoubleSignalStats{};
    block[0].current.maxAmplitude = 100;  // only the last element counts
    block[0].current.noiseAmplitude = 1;
    block[1] = DoubleSignalStats{};
    block[1].current.maxAmplitude = c.maxAmplitude;
    block[1].current.noiseAmplitude = c.noiseAmplitude;
    // The mean frequency is passed on even in the cases whose level is 0. 4650 is where the 17400
    // Hz carrier lands once the decimator has folded it: 22050 - 17400.
    block[1].current.meanFrequency = 4650;
    tracker.process(block);
    EXPECT_NEAR(parser->getSignalLevel(), c.level, 1e-12);
    parser->getTrackingData(*snapshot);
    EXPECT_NEAR(snapshot->level, c.level, 1e-12);
    EXPECT_EQ(snapshot->frequency, 4650);
  }
  // The last case left the level at 0, so it is first brought back to 20; otherwise an empty block
  // that reset the level could not be told from one that leaves it alone.
  Array<DoubleSignalStats> block(1);
  block[0] = DoubleSignalStats{};
  block[0].current.maxAmplitude = 1.0;
  block[0].current.noiseAmplitude = 0.1;
  tracker.process(block);
  Array<DoubleSignalStats> empty;
  tracker.process(empty);
  EXPECT_NEAR(parser->getSignalLevel(), 20, 1e-12);
}

TEST_F(ThermometerPipelineTest, TheLevelBranchGetsItsOwnCopyOfEveryBlock) {
  ThermometerProtocolParser::LevelBranchCopy copy;
  auto out = std::make_shared<testing::Collect<SignalSet>>();
  copy.chain(out);
  auto block = numberedCycles(1, 3);
  copy.process(block);
  ASSERT_EQ(out->buffers.size(), 1u);
  // A different address with the same values: a stage on one branch that works in place must not
  // change what the other branch reads.
  EXPECT_NE(out->buffers[0], block.get());
  ASSERT_EQ(out->values.size(), 3u);
  EXPECT_EQ(out->values[2].frequency, 3);
}

TEST_F(ThermometerPipelineTest, StagesChainedThroughTheFacadeEachGetEveryReadingInOrder) {
  parser->chain(std::make_shared<ReadingTrace>("first", book));
  parser->chain(std::make_shared<ReadingTrace>("second", book));
  Transmitter transmitter;
  // Going by the checks in these tests, the second field is the command, then come model,
  // sequence, unit and body temperature in thousandths of a degree. The empty last field leaves
  // the CRC to the transmitter.
  transmitter.sendBurst(SonicThermometerFrame{0, 1, 2, 5, 0, 36500, {}});
  play(*parser, transmitter);
  parser->shutdown();
  std::lock_guard guard(book->mutex);
  ASSERT_GE(book->entries.size(), 2u);
  // A burst repeats its frame, so the number of readings is not fixed, but each must have passed
  // both stages. Entries therefore alternate: even indexes from "first", odd ones from "second".
  ASSERT_EQ(book->entries.size() % 2, 0u);
  for (size_t i = 0; i < book->entries.size(); ++i) {
    EXPECT_EQ(book->entries[i].stage, i % 2 ? "second" : "first");
    EXPECT_EQ(book->entries[i].data.sequence, 5);
  }
}

// One set of transmission conditions; the defaults are the nominal channel. Any negative SNR
// counts as clean, not just -1.
struct Channel {
  double carrierHz = 17400;
  double amplitude = 0.2;
  double snrDb = -1;  // -1: clean
  double timing = 1.0;
  double rate = 1.0;
};

std::ostream& operator<<(std::ostream& out, const Channel& c) {
  return out << c.carrierHz << " Hz, amplitude " << c.amplitude << ", SNR "
             << (c.snrDb < 0 ? std::string("clean") : std::to_string(c.snrDb) + " dB")
             << ", timing x" << c.timing << ", clock x" << c.rate;
}

Transmitter::Settings settingsFor(const Channel& c, uint32_t seed) {
  Transmitter::Settings settings;
  settings.carrierHz = c.carrierHz;
  settings.amplitude = c.amplitude;
  // The clean case is caught here, so the negative marker is never taken for a real ratio in
  // decibels.
  settings.noiseRms = c.snrDb < 0 ? 0 : Transmitter::noiseRmsForSnr(c.amplitude, c.snrDb);
  settings.noiseSeed = seed;
  settings.timingFactor = c.timing;
  settings.sampleRateFactor = c.rate;
  return settings;
}

TEST_F(ThermometerPipelineTest, EveryBurstGivesItsReadingAndNothingElseAcrossTheChannel) {
  const Channel nominal;
  auto with = [&](auto change) {
    Channel c = nominal;
    change(c);
    return c;
  };
  const Channel channels[] = {
      nominal,
      with([](Channel& c) { c.carrierHz = 16600; }),
      with([](Channel& c) { c.carrierHz = 18100; }),
      with([](Channel& c) { c.amplitude = 0.02; }),
      with([](Channel& c) { c.amplitude = 0.9; }),
      with([](Channel& c) { c.snrDb = 20; }),
      with([](Channel& c) { c.snrDb = 10; }),
      with([](Channel& c) { c.timing = 0.9; }),
      with([](Channel& c) { c.timing = 1.1; }),
      with([](Channel& c) { c.rate = 0.995; }),
      with([](Channel& c) { c.rate = 1.005; }),
      // Corners: every axis at an extreme at once.
      Channel{16600, 0.02, 10, 0.9, 0.995},
      Channel{16600, 0.9, 10, 1.1, 1.005},
      Channel{16600, 0.2, 10, 0.9, 1.005},
      Channel{18100, 0.02, 10, 1.1, 1.005},
      Channel{18100, 0.2, 10, 1.1, 0.995},
      Channel{18100, 0.9, 20, 0.9, 0.995},
  };
  // Each channel sends other field values; unit, command and model vary with them.
  const SonicThermometerFrame frames[] = {
      {0, 1, 2, 0, 0, 36500, {}},   {0, 0, 341, 1, 1, 37123, {}}, {0, 1, 1, 2, 0, 31950, {}},
      {0, 1, 341, 3, 1, 42027, {}}, {0, 0, 2, 4, 0, 0, {}},       {0, 1, 341, 5, 1, 65535, {}},
      {0, 1, 2, 6, 0, 38888, {}},
  };
  // The seed picks the frame and also seeds the noise, so a failing channel can be repeated
  // exactly. The 17 channels use seeds 1 to 17, which go round all seven frames: the first channel
  // sends frames[1], the seventh frames[7 % 7] = frames[0].
  uint32_t seed = 1;
  for (const auto& channel : channels) {
    SCOPED_TRACE(::testing::Message() << channel);
    const auto& frame = frames[seed % std::size(frames)];
    // Each channel gets a fresh parser, so no level, tone frequency or half-read frame carries
    // over from the channel before.
    auto receiver = std::make_shared<ThermometerProtocolParser>();
    auto received = std::make_shared<ReadingTrace::Book>();
    receiver->chain(std::make_shared<ReadingTrace>("app", received));
    Transmitter transmitter(settingsFor(channel, seed++));
    transmitter.sendBurst(frame);
    play(*receiver, transmitter);
    receiver->shutdown();
    const auto readings = readingsOf(received);
    // At least one of the burst's repeats must be read, but a poor channel may lose the others.
    EXPECT_GE(readings.size(), 1u);
    EXPECT_LE(readings.size(), 3u);
    for (const auto& reading : readings) {
      EXPECT_EQ(reading.model, static_cast<int32_t>(frame.model));
      EXPECT_EQ(reading.sequence, static_cast<int32_t>(frame.sequence));
      EXPECT_EQ(reading.bodyTemp[0].value, static_cast<int32_t>(frame.unit));
      // Model 1 has 0x1304 whatever the command. For the other models command 0 gives 0x1305 and
      // command 1 gives 0x1306, so the frame with model 341 and command 0 expects 0x1305.
      EXPECT_EQ(reading.bodyTemp[1].index, frame.model == 1     ? 0x1304
                                           : frame.command == 0 ? 0x1305
                                                                : 0x1306);
      // The raw value arrives unscaled. The frames include 0 and 65535, which must be delivered
      // like any ordinary temperature.
      EXPECT_EQ(reading.bodyTemp[3].value, static_cast<int32_t>(frame.bodyTemp));
    }
  }
}

TEST_F(ThermometerPipelineTest, ASilentThermometerInNoiseGivesNoReading) {
  parser->chain(std::make_shared<ReadingTrace>("app", book));
  Transmitter::Settings settings;
  settings.noiseRms = Transmitter::noiseRmsForSnr(0.2, 10);
  settings.noiseSeed = 2024;
  Transmitter transmitter(settings);
  // Nothing is queued, so the whole run consists of the 600 extra blocks of noise.
  play(*parser, transmitter, 60.0);
  parser->shutdown();
  EXPECT_TRUE(readingsOf(book).empty());
  // Looks one step earlier than the readings: even a chance frame dropped later for its field
  // values would have left this line.
  EXPECT_TRUE(sink->linesWith("CRC is valid.").empty());
  // The noise does make the demodulator find starts of frames that the decoder then rejects.
  EXPECT_FALSE(sink->linesWith("Found SOF.").empty());
}

TEST_F(ThermometerPipelineTest, OverTheSameNoiseTheLevelRisesWithTheTone) {
  std::vector<double> levels;
  for (double amplitude : {0.05, 0.1, 0.2, 0.4}) {
    SCOPED_TRACE(amplitude);
    auto receiver = std::make_shared<ThermometerProtocolParser>();
    Transmitter::Settings settings;
    settings.amplitude = amplitude;
    // The noise depends on the fixed 0.02, not on the loop's amplitude, and the seed is fixed too,
    // so the tone is the only thing that changes between rounds.
    settings.noiseRms = Transmitter::noiseRmsForSnr(0.02, 0);
    settings.noiseSeed = 99;
    Transmitter transmitter(settings);
    transmitter.sendTone(false, 0.5);
    transmitter.sendTone(true, 0.5);
    // With no extra time the sound stops while the tone is still on, so the level read next
    // belongs to the tone and not to the pause after it.
    play(*receiver, transmitter, 0);
    const double level = receiver->getSignalLevel();
    auto snapshot = std::make_unique<TrackingData>();
    receiver->getTrackingData(*snapshot);
    receiver->shutdown();
    EXPECT_EQ(snapshot->level, level);
    // The latched tone frequency, folded by the decimator.
    EXPECT_NEAR(snapshot->frequency, 22050 - 17400, 60);
    levels.push_back(level);
  }
  EXPECT_GT(levels.front(), 0);
  // Each amplitude doubles the one before, which is worth 20 * log10(2), about 6 dB; a rise of
  // more than 3 dB is asked for, leaving room for the noise estimate to vary.
  for (size_t i = 1; i < levels.size(); ++i)
    EXPECT_GT(levels[i], levels[i - 1] + 3) << i;
}

TEST_F(ThermometerPipelineTest, AfterShutdownTheLastLevelAndSnapshotRemainAndNoReadingArrives) {
  parser->chain(std::make_shared<ReadingTrace>("app", book));
  Transmitter::Settings settings;
  settings.noiseRms = Transmitter::noiseRmsForSnr(0.2, 20);
  Transmitter transmitter(settings);
  transmitter.sendTone(false, 0.5);
  transmitter.sendTone(true, 0.5);
  play(*parser, transmitter, 0);
  const double level = parser->getSignalLevel();
  auto before = std::make_unique<TrackingData>();
  parser->getTrackingData(*before);
  EXPECT_GT(level, 10);

  parser->shutdown();
  EXPECT_EQ(sink->linesWith(": Thread end ").size(), 20u);
  // Nothing flows any more: the facade holds no stage.
  Transmitter more;
  more.sendBurst(SonicThermometerFrame{});
  // put() must still accept blocks after shutdown and simply have no effect; the unchanged level
  // and the byte-identical snapshot show it.
  play(*parser, more);
  EXPECT_EQ(parser->getSignalLevel(), level);
  auto after = std::make_unique<TrackingData>();
  parser->getTrackingData(*after);
  EXPECT_EQ(std::memcmp(before.get(), after.get(), sizeof(TrackingData)), 0);
  EXPECT_TRUE(readingsOf(book).empty());
}

TEST_F(ThermometerPipelineTest, BrokenFramesInTheSoundGiveNoReadingAndLeaveTheNextBurstReadable) {
  parser->chain(std::make_shared<ReadingTrace>("app", book));
  Transmitter::Settings settings;
  settings.noiseRms = Transmitter::noiseRmsForSnr(0.2, 20);
  settings.noiseSeed = 77;
  Transmitter transmitter(settings);
  const SonicThermometerFrame good{0, 1, 341, 200, 1, 31973, {}};
  SonicThermometerFrame wrongCrc{0, 1, 2, 11, 0, 36500, {}};
  // Flipping the lowest bit of the correct CRC leaves every other field valid, so the frame can be
  // refused only by the CRC check. The next two frames have a correct CRC and must fail on their
  // values instead.
  wrongCrc.crcField =
      static_cast<uint16_t>(Transmitter::crcField(Transmitter::dataBytes(wrongCrc)) ^ 0x0001);
  const SonicThermometerFrame badModel{0, 1, 7, 12, 0, 36500, {}};
  const SonicThermometerFrame tooWarm{0, 1, 2, 13, 0, 42050, {}};
  transmitter.sendBurst(wrongCrc);
  transmitter.sendBurst(badModel);
  transmitter.sendBurst(tooWarm);
  // A frame cut short after its start and 20 one-bits, then silence.
  transmitter.sendTone(false, settings.silenceSeconds);
  transmitter.sendTone(true, settings.sofSeconds);
  for (int i = 0; i < 20; ++i) {
    transmitter.sendTone(false, settings.gapSeconds);
    transmitter.sendTone(true, settings.oneOnSeconds);
  }
  // The gap ends the twentieth bit's tone. What follows is the start of the good burst, so the
  // decoder has to drop the half-read frame to find it.
  transmitter.sendTone(false, settings.gapSeconds);
  transmitter.sendBurst(good);
  play(*parser, transmitter);
  parser->shutdown();

  EXPECT_FALSE(sink->linesWith("CRC is invalid.").empty());
  EXPECT_FALSE(sink->linesWith("Invalid MODEL=7").empty());
  EXPECT_FALSE(sink->linesWith("Invalid BODY_TEMP=42050 (TEMP_UNIT=0)").empty());
  const auto readings = readingsOf(book);
  ASSERT_GE(readings.size(), 1u);
  EXPECT_LE(readings.size(), 3u);
  for (const auto& reading : readings) {
    EXPECT_EQ(reading.model, 341);
    // 200 does not fit a signed byte, so a sequence read with a sign would show up as -56.
    EXPECT_EQ(reading.sequence, 200);
    EXPECT_EQ(reading.bodyTemp[0].value, 1);
    // The shown temperature is in tenths, rounded: 31.973 degrees Celsius is 89.5514 Fahrenheit,
    // hence 896. The raw value checked below stays in thousandths of a degree Celsius.
    EXPECT_EQ(reading.bodyTemp[2].value, 896);
    EXPECT_EQ(reading.bodyTemp[2].unit, 0x3010);
    EXPECT_EQ(reading.bodyTemp[3].value, 31973);
  }
}

}  // namespace
}  // namespace sonolink
