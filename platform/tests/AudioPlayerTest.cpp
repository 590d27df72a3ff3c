// The file player of the audio stand-in: its errors for missing and unreadable files, and its
// passes on the virtual clock (once, with extra loops, paused, started at a later time, stopped).
#include <gtest/gtest.h>
#include <sndfile.h>

#include <fstream>
#include <vector>

#include "platform/audio/AudioPlayer.h"
#include "platform/foundation/Files.h"
#include "platform/tests/DispatchTestSupport.h"

namespace {

using platform::audio::AudioPlayer;

// Gives each test a fresh folder with a short sound file, and a trace of when players finished on
// the virtual clock.
class AudioPlayerTest : public dispatchtest::VirtualClockTest {
 protected:
  void SetUp() override {
    // The base set-up comes first, as the tests rely on its virtual clock.
    VirtualClockTest::SetUp();
    folder = platform::files::makeTemporaryDirectory("audio-player");
    // 1.5 s of silence at 8000 Hz.
    wav = folder / "note.wav";
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(wav.c_str(), SFM_WRITE, &info);
    ASSERT_TRUE(file);
    // 12000 samples at 8000 per second last 1.5 s, the length on which the finish times below
    // rest.
    std::vector<short> samples(12000, 0);
    sf_write_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    // Closing completes the file, so the player opens a finished WAV.
    sf_close(file);
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    VirtualClockTest::TearDown();
  }
  // Makes a new player for the sound file. Each finish adds the virtual time in milliseconds to
  // the trace, with "!" after it if the player reports failure; all players of a test share that
  // trace.
  std::shared_ptr<AudioPlayer> player() {
    auto made = AudioPlayer::playerWithContentsOfURL("file://" + wav.string());
    EXPECT_TRUE(made.has_value());
    auto p = made.value_or(nullptr);
    p->didFinishPlaying = [this](bool ok) { finishes.add(dispatchtest::vms() + (ok ? "" : "!")); };
    return p;
  }
  std::filesystem::path folder, wav;
  dispatchtest::Trace finishes;
};

TEST_F(AudioPlayerTest, MissingAndUnreadableFilesAreErrors) {
  // A file that exists but holds no audio, to tell "unsupported" from "not found".
  std::ofstream(folder / "words.m4a") << "no sound in here";
  struct Case {
    std::string url;
    // Plain paths and file URLs are both accepted, and a folder counts as a file not found.
    int64_t code;
  } cases[] = {
      {(folder / "absent.m4a").string(), platform::audio::AudioPlayerFileNotFound},
      {"file://" + (folder / "absent.m4a").string(), platform::audio::AudioPlayerFileNotFound},
      {folder.string(), platform::audio::AudioPlayerFileNotFound},
      {(folder / "words.m4a").string(), platform::audio::AudioPlayerUnsupportedFile}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.url);
    auto made = AudioPlayer::playerWithContentsOfURL(c.url);
    ASSERT_FALSE(made.has_value());
    EXPECT_EQ(made.error().domain(), platform::audio::AudioPlayerErrorDomain);
    EXPECT_EQ(made.error().code(), c.code);
  }
}

TEST_F(AudioPlayerTest, PlaysOnceOrWithLoopsOnTheClock) {
  auto once = player();
  EXPECT_DOUBLE_EQ(once->duration(), 1.5);
  EXPECT_TRUE(once->play());
  clock->runFor(1.0);
  EXPECT_TRUE(once->isPlaying());
  EXPECT_DOUBLE_EQ(once->currentTime(), 1.0);
  // The clock runs well past the end, to 6.0 s, so a second finish would show up in the trace.
  clock->runFor(5.0);
  EXPECT_EQ(finishes.str(), "1500");
  EXPECT_FALSE(once->isPlaying());
  EXPECT_DOUBLE_EQ(once->currentTime(), 0);

  auto twice = player();
  // One loop means one extra pass: started at 6.0 s, two passes of 1.5 s end at 9.0 s, hence
  // "9000".
  twice->setNumberOfLoops(1);
  twice->play();
  clock->runFor(5.0);
  EXPECT_EQ(finishes.str(), "1500 9000");
  // Both counters count calls and completions, not passes, so the loop doesn't raise them.
  EXPECT_EQ(twice->playCount(), 1);
  EXPECT_EQ(twice->finishCount(), 1);
}

TEST_F(AudioPlayerTest, PauseLaterStartAndStop) {
  auto p = player();
  p->play();
  clock->runFor(1.0);
  // Pausing keeps the position, and the 10 s that follow neither move it nor finish the sound.
  p->pause();
  EXPECT_DOUBLE_EQ(p->currentTime(), 1.0);
  clock->runFor(10.0);
  EXPECT_EQ(finishes.str(), "");
  p->play();  // 0.5 s left: ends at 11.5 s
  clock->runFor(1.0);
  EXPECT_EQ(finishes.str(), "11500");

  // A start time already past is refused.
  EXPECT_FALSE(p->playAtTime(AudioPlayer::deviceCurrentTime() - 1));
  // It is now 12.0 s, so the sound starts at 14.0 s and finishes at 15.5 s.
  EXPECT_TRUE(p->playAtTime(AudioPlayer::deviceCurrentTime() + 2));  // ends 3.5 s from now
  clock->runFor(4.0);
  EXPECT_EQ(finishes.str(), "11500 15500");

  p->play();
  clock->runFor(0.5);
  // Stopping 0.5 s into the sound reports no finish and, unlike pausing, returns the position to
  // the start.
  p->stop();
  clock->runFor(5.0);
  EXPECT_EQ(finishes.str(), "11500 15500");
  EXPECT_DOUBLE_EQ(p->currentTime(), 0);
}

}  // namespace
