#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "SonicTestSupport.h"
#include "core/demodulation/AskDemodulation.h"
#include "core/demodulation/PwmDemodulation.h"

namespace sonolink {
namespace {

using testing::Collect;

// Stands in for the frame decoder: notes every bit and answers with the codes it is given, one
// per bit (0 once they run out).
class BitSink : public SyncStream<uint8_t, void*> {
 public:
  explicit BitSink(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
  int process(uint8_t& bit) override {
    bits.push_back(bit);
    return bits.size() <= answers_.size() ? answers_[bits.size() - 1] : 0;
  }
  const char* TAG() const override { return "BitSink"; }

  std::vector<int> bits;

 private:
  std::vector<int> answers_;
};

Array<SignalDemodulated> runsOf(std::initializer_list<std::pair<int, double>> runs) {
  Array<SignalDemodulated> block(static_cast<int>(runs.size()));
  int i = 0;
  for (const auto& [level, duration] : runs)
    block[i++] = SignalDemodulated{static_cast<int8_t>(level), duration};
  return block;
}

class DemodulationTest : public testing::SonicTest {
 protected:
  // The pipeline's demodulator: 265, 132 and 33 samples.
  void TearDown() override {
    pwm.reset();
    decoder.reset();
    SonicTest::TearDown();
  }

  std::shared_ptr<PwmDemodulation> pwm =
      std::make_shared<PwmDemodulation>(22050.0, 0.012, 0.006, 0.0015);
  std::shared_ptr<BitSink> decoder = std::make_shared<BitSink>();

  std::vector<int> play(std::initializer_list<std::pair<int, double>> runs) {
    auto block = runsOf(runs);
    pwm->process(block);
    return decoder->bits;
  }
};

TEST_F(DemodulationTest, OnOffKeyingMergesEqualNeighboursWithinABlock) {
  AskDemodulation ask;
  auto out = std::make_shared<Collect<SignalDemodulated>>();
  ask.chain(out);
  auto block = [](std::vector<std::pair<double, double>> cycles) {
    Array<SignalSet> b(static_cast<int>(cycles.size()));
    for (int i = 0; i < b.length; ++i)
      b[i] = SignalSet{4000, cycles[static_cast<size_t>(i)].first,
                       cycles[static_cast<size_t>(i)].second};
    return b;
  };
  auto first = block({{0.6, 5}, {0.6, 5}, {0.2, 5}});
  ask.process(first);
  auto second = block({{0.5, 4}, {0.51, 3}, {0.9, 2.5}});
  ask.process(second);
  Array<SignalSet> empty;
  ask.process(empty);
  EXPECT_EQ(out->lengths, (std::vector<int>{2, 2}));
  std::vector<std::pair<int, double>> runs;
  for (const auto& run : out->values)
    runs.emplace_back(run.level, run.duration);
  // Exactly 0.5 is off; the off run ending the first block is not merged with the next block's.
  EXPECT_EQ(runs, (std::vector<std::pair<int, double>>{{1, 10}, {0, 5}, {0, 4}, {1, 5.5}}));
}

TEST_F(DemodulationTest, AStartOfFrameTakes265OnSamples) {
  pwm->chain(decoder);
  play({{1, 264}, {0, 10}, {1, 264}, {0, 10}});
  EXPECT_TRUE(sink->linesWith("Found SOF.").empty());
  play({{1, 100}, {1, 165}});  // split over two runs of one block
  EXPECT_EQ(sink->linesWith("Found SOF."),
            (std::vector<std::string>{"I/PwmDemodulation: Found SOF."}));
}

TEST_F(DemodulationTest, APulseIsSampled132SamplesAfterItsFirstOnSample) {
  struct Case {
    double off;
    double on;
    int bit;
  } cases[] = {
      {40, 100, 0}, {40, 140, 1},
      {40, 132, 0}, {40, 133, 1},  // the sampling point is the 133rd sample of the pulse
      {32, 133, 0}, {33, 133, 1},  // the guard: the 34th sample after the end can start a pulse
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "off " << c.off << " on " << c.on);
    PwmDemodulation fresh(22050.0, 0.012, 0.006, 0.0015);
    auto bits = std::make_shared<BitSink>();
    fresh.chain(bits);
    auto block = runsOf({{1, 300}, {0, c.off}, {1, c.on}, {0, 200}});
    fresh.process(block);
    EXPECT_EQ(bits->bits, (std::vector<int>{c.bit}));
  }
}

TEST_F(DemodulationTest, BitsFollowOneAnotherAndTheGuardIgnoresBursts) {
  pwm->chain(decoder);
  // A '1' waits for its pulse's end and the guard; a '0' lets the next on sample start a pulse.
  // A 20-sample burst in the guard after the start of frame is ignored.
  EXPECT_EQ(play({{1, 441},
                  {0, 5},
                  {1, 20},
                  {0, 85},
                  {1, 198},
                  {0, 110},
                  {1, 66},
                  {0, 110},
                  {1, 66},
                  {0, 110},
                  {1, 198},
                  {0, 110}}),
            (std::vector<int>{1, 0, 0, 1}));
  EXPECT_EQ(sink->linesWith("PwmDemodulation: bit="),
            (std::vector<std::string>{"D/PwmDemodulation: bit=1", "D/PwmDemodulation: bit=0",
                                      "D/PwmDemodulation: bit=0", "D/PwmDemodulation: bit=1"}));
}

TEST_F(DemodulationTest, AFractionalRunTakesTheNextWholeNumberOfSteps) {
  struct Case {
    double duration;
    bool sof;
  } cases[] = {{3.2, true}, {3.0, false}, {0.0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.duration);
    sink->clear();
    PwmDemodulation small(1000.0, 0.005, 0.003, 0.002);  // 5 samples make a start of frame
    auto block = runsOf({{1, c.duration}, {1, 1.0}});
    small.process(block);
    EXPECT_EQ(sink->linesWith("Found SOF.").size(), c.sof ? 1u : 0u);
  }
}

TEST_F(DemodulationTest, AnAnswerOtherThan0EndsTheFrameAndDropsTheRestOfTheRun) {
  struct Case {
    const char* name;
    std::vector<std::vector<int>> answers;  // per decoder stage, per bit
    std::vector<int> bits;                  // what the first stage got
    size_t sofs;
  } cases[] = {
      // Delivered at the first bit: the 400-sample pulse's rest would make a start of frame.
      {"delivered", {{1}}, {1}, 2},
      {"rejected", {{-1}}, {1}, 2},
      {"one stage goes on", {{-1}, {0}}, {1, 1}, 1},
      {"a delivery met first", {{1}, {0}}, {1}, 2},
      {"no stage", {}, {}, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    sink->clear();
    PwmDemodulation fresh(22050.0, 0.012, 0.006, 0.0015);
    std::vector<std::shared_ptr<BitSink>> stages;
    for (const auto& answers : c.answers) {
      stages.push_back(std::make_shared<BitSink>(answers));
      fresh.chain(stages.back());
    }
    auto block =
        runsOf({{1, 300}, {0, 40}, {1, 400}, {0, 40}, {1, 300}, {0, 40}, {1, 60}, {0, 60}});
    fresh.process(block);
    if (!stages.empty()) {
      EXPECT_EQ(stages[0]->bits, c.bits);
    }
    EXPECT_EQ(sink->linesWith("Found SOF.").size(), c.sofs);
  }
}

}  // namespace
}  // namespace sonolink
