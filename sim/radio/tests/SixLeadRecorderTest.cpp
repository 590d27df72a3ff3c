// The simulated six-lead ECG recorder at the GATT level: its status answers to the access key and
// the mode commands, and its stream of sample words with the contact statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "sim/radio/SixLeadRecorder.h"
#include "sim/testsupport/RadioTestSupport.h"

namespace sim::testing {
namespace sixleadrecordertest {

class SixLeadRecorderTest : public RadioTest {
 protected:
  SixLeadRecorderTest() { setenv("VANTALINE_QUILLON_ACCESS_WORD", "DUMMYKEY", 1); }
  ~SixLeadRecorderTest() override { unsetenv("VANTALINE_QUILLON_ACCESS_WORD"); }

  // Writes a command and answers the status byte it brought back ("" for an empty answer).
  std::string command(const std::shared_ptr<Recorder>& r, const std::string& text) {
    const size_t before = r->events().size();
    r->peripheral->writeValue(Data::fromString(text),
                              r->characteristic(SixLeadRecorder::CommandCharacteristic),
                              WriteType::WithResponse);
    clock->runFor(0.2);
    const std::string prefix = "value " + SixLeadRecorder::CommandCharacteristic.UUIDString() + " ";
    const auto events = r->events();
    for (size_t i = before; i < events.size(); ++i)
      if (auto at = events[i].find(prefix); at != std::string::npos)
        return events[i].substr(at + prefix.size());
    return "none";
  }
};

TEST_F(SixLeadRecorderTest, AnswersCommandsAndStreamsWordsOnceUnlocked) {
  auto recorder = SixLeadRecorder::create("QL6-0001");
  recorder->setContactStatus(0, 1);
  radio->addDevice(recorder);
  auto r = connectedCentral();
  ASSERT_TRUE(r->contains(" ready"));
  r->peripheral->setNotifyValue(true, r->characteristic(SixLeadRecorder::CommandCharacteristic));
  clock->runFor(0.1);

  EXPECT_EQ(command(r, "M2"), "05");                 // a mode before the key
  EXPECT_EQ(command(r, "K0000000000000000"), "02");  // a wrong key
  EXPECT_EQ(command(r, recorder->expectedAccessKey()), "01");
  EXPECT_EQ(recorder->expectedAccessKey(), "Kbda842fc073844b2");
  EXPECT_EQ(command(r, "Q"), "03");
  EXPECT_EQ(command(r, "C2 S600 L150 H50"), "01");
  EXPECT_EQ(recorder->mode(), 4);
  EXPECT_EQ(command(r, "M2"), "01");
  EXPECT_EQ(recorder->mode(), 2);

  recorder->answerWithStatus(4);
  EXPECT_EQ(command(r, "M2"), "04");
  recorder->sendEmptyAnswers();
  EXPECT_EQ(command(r, "M2"), "");

  r->peripheral->setNotifyValue(true, r->characteristic(SixLeadRecorder::EcgCharacteristic));
  clock->runFor(1.0);
  EXPECT_EQ(recorder->instantsSent(), 300u);  // 300 Hz for a second
  const auto ecg = r->characteristic(SixLeadRecorder::EcgCharacteristic)->value();
  ASSERT_TRUE(ecg);
  ASSERT_EQ(ecg->size(), 30u * 4);  // 30 instants of lead I and lead II
  for (size_t i = 0; i < ecg->size(); i += 4) {
    EXPECT_EQ((*ecg)[i] & 3, 0) << i;
    EXPECT_EQ((*ecg)[i + 2] & 3, 1) << i;
  }

  recorder->failCommandWrites();
  r->peripheral->writeValue(Data::fromString("M1"),
                            r->characteristic(SixLeadRecorder::CommandCharacteristic),
                            WriteType::WithResponse);
  clock->runFor(0.2);
  EXPECT_TRUE(r->contains("CBATTErrorDomain/5"));
}

// The waveform knob: the next stream plays the given synthesis from its start, hum and all.
TEST_F(SixLeadRecorderTest, AWaveformWithHumFromASecondPlaysFromTheStreamsStart) {
  auto recorder = SixLeadRecorder::create("QL6-0001");
  sim::ecg::SyntheticEcgSpec spec;
  spec.durationSeconds = 10;
  spec.rAmplitudeMv = 1.0;
  spec.noise.mainsHumMv = 6.0;
  spec.noise.mainsHumStartSeconds = 2.0;
  recorder->setWaveform(spec);
  radio->addDevice(recorder);
  auto r = connectedCentral();
  r->peripheral->setNotifyValue(true, r->characteristic(SixLeadRecorder::CommandCharacteristic));
  clock->runFor(0.1);
  ASSERT_EQ(command(r, recorder->expectedAccessKey()), "01");
  ASSERT_EQ(command(r, "M1"), "01");
  clock->runFor(5.0);  // the stream has not started: the waveform waits for it
  r->peripheral->setNotifyValue(true, r->characteristic(SixLeadRecorder::EcgCharacteristic));
  // The largest lead I sample of the last notification, in millivolts.
  auto largest = [&] {
    const auto words = r->characteristic(SixLeadRecorder::EcgCharacteristic)->value();
    double most = 0;
    for (size_t i = 0; words && i + 1 < words->size(); i += 2) {
      const auto word = static_cast<int16_t>((*words)[i] | ((*words)[i + 1] << 8));
      most = std::max(most, std::abs((word >> 2) / 1000.0));
    }
    return most;
  };
  clock->runFor(1.5);
  EXPECT_LT(largest(), 2.0);
  clock->runFor(1.0);
  EXPECT_GT(largest(), 5.0);
}

}  // namespace sixleadrecordertest
}  // namespace sim::testing
