// Voice notes: a recording's WAV converted to an M4A of AAC (read back with libavformat), the
// flags in the user defaults, the paths, the folder kept to the 20 newest notes, the retry counts
// and the notifications.
#include <gtest/gtest.h>
#include <sndfile.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "interface/FileManagerZQEcgMonitor.h"
#include "platform/dispatch/RunLoop.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Reset.h"
#include "platform/testing/VirtualClockScope.h"
#include "recording/KVQAudioTranscriptionManager.h"
#include "recording/ZQAudioConverter.h"

namespace ritmova::testing::voicenotes {
namespace {

namespace fs = std::filesystem;

// Writes a mono 16-bit WAV with a sine at half of full scale, which leaves headroom against
// clipping. Three seconds make 132300 samples. The function returns void because ASSERT_NE needs
// that, and a failed open leaves only this helper, not the test that called it.
void writeToneWav(const fs::path& path, double seconds, double hz) {
  SF_INFO info{};
  info.samplerate = 44100;
  info.channels = 1;
  info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
  SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
  ASSERT_NE(file, nullptr);
  std::vector<float> samples(static_cast<size_t>(seconds * 44100));
  for (size_t i = 0; i < samples.size(); ++i)
    samples[i] = static_cast<float>(0.5 * std::sin(2 * M_PI * hz * static_cast<double>(i) / 44100));
  sf_write_float(file, samples.data(), static_cast<sf_count_t>(samples.size()));
  // Closing completes the file, so it has to happen before anything else opens the WAV.
  sf_close(file);
}

// The defaults are what a failed read answers: a file that cannot be opened, or one without an
// audio track, comes back as not AAC, or with zero length and tone, and the caller's expectations
// then fail.
struct ReadBack {
  bool aac = false;
  double seconds = 0;
  double hz = 0;
};

// Opens the file with libavformat, decodes its audio track and measures its tone by counting
// rising zero crossings over the middle of the sound.
ReadBack readBack(const std::string& path) {
  ReadBack r;
  // avformat_open_input allocates the context when it is handed a null pointer and frees it again
  // if opening fails, so the first early return has nothing to close. The second one, after a
  // successful open, does.
  AVFormatContext* format = nullptr;
  if (avformat_open_input(&format, path.c_str(), nullptr, nullptr) < 0)
    return r;
  avformat_find_stream_info(format, nullptr);
  const int index = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0);
  if (index < 0) {
    avformat_close_input(&format);
    return r;
  }
  AVStream* stream = format->streams[index];
  r.aac = stream->codecpar->codec_id == AV_CODEC_ID_AAC;
  // libavformat gives the duration in units of AV_TIME_BASE, a million to the second, so 3000000
  // reads as 3.0.
  r.seconds = format->duration / static_cast<double>(AV_TIME_BASE);
  const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
  AVCodecContext* decoder = avcodec_alloc_context3(codec);
  avcodec_parameters_to_context(decoder, stream->codecpar);
  avcodec_open2(decoder, codec, nullptr);
  std::vector<float> samples;
  AVPacket* packet = av_packet_alloc();
  AVFrame* frame = av_frame_alloc();
  // Takes every frame the decoder has ready. One packet may yield none, one or several frames, and
  // a nonzero answer means either that more input is needed or that the stream has ended.
  const auto drain = [&] {
    while (avcodec_receive_frame(decoder, frame) == 0) {
      // Only the first plane is read, and as floats. That fits FFmpeg's own AAC decoder, which
      // gives planar float, and a mono note; another sample format would need converting first.
      const auto* data = reinterpret_cast<const float*>(frame->data[0]);
      samples.insert(samples.end(), data, data + frame->nb_samples);
    }
  };
  while (av_read_frame(format, packet) >= 0) {
    if (packet->stream_index == index && avcodec_send_packet(decoder, packet) == 0)
      drain();
    // Each packet that was read holds a reference, including packets of other streams and those
    // the decoder refused, so it is released on every pass.
    av_packet_unref(packet);
  }
  // A null packet tells the decoder that the input is over. Without it the frames still held back
  // inside would be missing from the end of the samples.
  avcodec_send_packet(decoder, nullptr);
  drain();
  // Copied out now, because the decoder context is freed before the tone is worked out.
  const int rate = decoder->sample_rate;
  av_frame_free(&frame);
  av_packet_free(&packet);
  avcodec_free_context(&decoder);
  avformat_close_input(&format);
  // Only the middle half is measured, away from the silence and fading an encoder can add at
  // either end. With no samples at all both bounds are 0, the loop does not run and the tone stays
  // 0.
  const size_t first = samples.size() / 4, last = samples.size() * 3 / 4;
  int rising = 0;
  size_t firstRise = 0, lastRise = 0;
  for (size_t i = first + 1; i < last; ++i)
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      // The first crossing is noted once and the last one moves along with every hit, so after the
      // loop the two enclose a whole number of periods.
      if (rising++ == 0)
        firstRise = i;
      lastRise = i;
    }
  // n rising crossings span n - 1 periods, so 660 of them at 440 Hz cover 659 periods, just under
  // 1.5 seconds. With fewer than two there is no span to divide by.
  if (rising > 1)
    r.hz = (rising - 1) / (static_cast<double>(lastRise - firstRise) / rate);
  return r;
}

// Gives each test its own sandbox folder and the shared manager. The virtual clock is a member, so
// it is in place before SetUp and outlasts TearDown.
class EcgVoiceNotes : public ::testing::Test {
 protected:
  // The order matters: the reset comes first so that it cannot undo the new sandbox root, the ECG
  // folder path is asked for only once that root is set, and the manager is fetched last, when the
  // folder already exists.
  void SetUp() override {
    platform::testing::resetAll();
    root = platform::files::makeTemporaryDirectory("ecgkit-voice");
    platform::Sandbox::setRoot(root);
    fs::create_directories(FileManagerZQEcgMonitor::ecgFileDirectory());
    manager = KVQAudioTranscriptionManager::sharedManager();
  }
  // The fixture lets go of its manager before the reset, so it holds no reference while shared
  // state is cleared. Removing the folder with an error code keeps a leftover file from throwing
  // out of the teardown.
  void TearDown() override {
    manager.reset();
    platform::testing::resetAll();
    std::error_code ec;
    fs::remove_all(root, ec);
  }

  static void writeText(const fs::path& path, const std::string& text) {
    // The stream is a temporary and closes at the end of the statement, so the text is on disk
    // when the function returns. Text already in the file is replaced.
    std::ofstream(path) << text;
  }

  platform::testing::VirtualClockScope clock;
  fs::path root;
  std::shared_ptr<KVQAudioTranscriptionManager> manager;
};

TEST_F(EcgVoiceNotes, ConvertsTheVoiceWavToAnAacM4aAndDeletesTheWav) {
  const fs::path wav = fs::path(FileManagerZQEcgMonitor::ecgFileDirectory()) / "ecg-X.wav";
  writeToneWav(wav, 3.0, 440.0);
  const std::string m4a = manager->m4aFilePathForUuid("X");
  EXPECT_EQ(m4a, FileManagerZQEcgMonitor::ecgFileDirectory() + "/X_audio.m4a");
  // Empty until the callback runs, which keeps "not answered yet" apart from an answer of false.
  std::optional<bool> result;
  std::thread::id answeredOn;
  manager->encodeWavFilePath(wav.string(), m4a, "X", [&](bool ok) {
    result = ok;
    answeredOn = std::this_thread::get_id();
  });
  // The answer arrives through the main run loop, so this thread has to serve that loop while it
  // waits. The limit turns a lost answer into a failed assertion instead of a hang.
  platform::RunLoop::main().runUntil([&] { return result.has_value(); }, std::chrono::seconds(60));
  ASSERT_EQ(result, std::optional<bool>(true));
  EXPECT_EQ(answeredOn, std::this_thread::get_id());  // the main queue, served here
  const ReadBack back = readBack(m4a);
  EXPECT_TRUE(back.aac);
  // An AAC frame holds 1024 samples, about 23 ms at 44100 Hz, so the tolerance leaves room for
  // roughly two frames of padding.
  EXPECT_NEAR(back.seconds, 3.0, 0.05);
  EXPECT_NEAR(back.hz, 440.0, 5.0);
  EXPECT_FALSE(fs::exists(wav));
  EXPECT_TRUE(manager->transcriptionProcessingForUUID("X"));  // a conversion leaves it YES
  EXPECT_EQ(manager->audioPathIfExistsForUuid("X"), std::optional<std::string>(m4a));
  // No file whose name begins with a dot may be left in the folder, such as a hidden working file
  // of the conversion.
  for (const auto& entry : fs::directory_iterator(FileManagerZQEcgMonitor::ecgFileDirectory()))
    EXPECT_EQ(entry.path().filename().string()[0] == '.', false) << entry.path();
}

TEST_F(EcgVoiceNotes, InputWithoutAudioAnswersNoAtOnceAndKeepsTheFiles) {
  const fs::path wav = fs::path(FileManagerZQEcgMonitor::ecgFileDirectory()) / "ecg-Y.wav";
  writeText(wav, "not a sound");
  const std::string m4a = manager->m4aFilePathForUuid("Y");
  // A note from an earlier conversion sits at the target path. A failed conversion must not touch
  // it, which the comparison near the end of the test checks.
  writeText(m4a, "earlier note");
  std::optional<bool> result;
  manager->encodeWavFilePath(wav.string(), m4a, "Y", [&](bool ok) { result = ok; });
  ASSERT_EQ(result, std::optional<bool>(false));  // before any queue ran
  EXPECT_FALSE(manager->transcriptionProcessingForUUID("Y"));
  // The flag read just above cannot tell a stored false from a missing entry, since an unknown
  // identifier reads false too. Looking into the user defaults shows that the failure really wrote
  // one.
  const auto stored =
      platform::UserDefaults::standard()->dictionaryForKey("ZQ_TRANSCRIPTION_STATUSDICT");
  ASSERT_TRUE(stored);
  EXPECT_EQ((*stored)["Y"], platform::Value(false));
  EXPECT_TRUE(fs::exists(wav));
  EXPECT_EQ(*platform::files::readText(m4a), "earlier note");
  EXPECT_FALSE(manager->transcriptionProcessingForUUID("never seen"));
}

TEST_F(EcgVoiceNotes, KeepsTheTwentyNewestNotes) {
  const fs::path folder = FileManagerZQEcgMonitor::ecgFileDirectory();
  const auto now = fs::file_time_type::clock::now();
  // 20 is the limit itself, where nothing may go; 25 is five over it.
  for (int count : {20, 25}) {
    for (const auto& entry : fs::directory_iterator(folder))
      fs::remove(entry.path());
    for (int i = 0; i < count; ++i) {
      const fs::path note = folder / ("n" + std::to_string(i) + "_audio.m4a");
      writeText(note, "x");
      // The times are set by hand because files written this quickly could share a timestamp. The
      // lowest number is the oldest: of 25 notes, n0 is 25 hours old and n24 one hour.
      fs::last_write_time(note, now - std::chrono::hours(count - i));
    }
    // This recording is newer than every note. If it counted toward the twenty, the round with
    // exactly 20 notes would lose one.
    writeText(folder / "ecg-1.jkw", "kept");
    // Pruning happens within this call, and on every call, since the second round relies on it
    // again.
    manager->startManager();
    int left = 0;
    for (int i = 0; i < count; ++i)
      left += fs::exists(folder / ("n" + std::to_string(i) + "_audio.m4a"));
    EXPECT_EQ(left, 20) << count;
    // Checks which notes went, not just how many: n0 to n4 in the round of 25, and none in the
    // round of 20.
    for (int i = 0; i < count - 20; ++i)
      EXPECT_FALSE(fs::exists(folder / ("n" + std::to_string(i) + "_audio.m4a"))) << i;
    EXPECT_TRUE(fs::exists(folder / "ecg-1.jkw"));
  }
}

TEST_F(EcgVoiceNotes, PrefersTheEcgFolderOverTheOlderDocumentsPath) {
  // The three lookups build on each other: no file gives no path, the older file alone is found,
  // and once both exist the one in the ECG folder wins while the older one is still there.
  EXPECT_EQ(manager->localAudioPathIfExistsForUuid("Z"), std::nullopt);
  const std::string legacy = FileManagerZQEcgMonitor::documentsDirectory() + "/Z_audio.m4a";
  writeText(legacy, "old");
  EXPECT_EQ(manager->localAudioPathIfExistsForUuid("Z"), std::optional<std::string>(legacy));
  writeText(manager->m4aFilePathForUuid("Z"), "new");
  EXPECT_EQ(manager->localAudioPathIfExistsForUuid("Z"),
            std::optional<std::string>(manager->m4aFilePathForUuid("Z")));
}

TEST_F(EcgVoiceNotes, RetryCountsAndUploadFlags) {
  EXPECT_EQ(manager->retryCountForUUID("R"), 0);
  // The count reads one less than the number of calls: 0 after the first and 1 after the second.
  manager->incrementRetryForUUID("R");
  EXPECT_EQ(manager->retryCountForUUID("R"), 0);
  manager->incrementRetryForUUID("R");
  EXPECT_EQ(manager->retryCountForUUID("R"), 1);
  // This name is passed as if it were an identifier, and it is the entry clearUploadRetries
  // resets. Two calls bring it to 1 so that the reset shows, while the count for R has to survive
  // it.
  manager->incrementRetryForUUID("audioUploadRetries");
  manager->incrementRetryForUUID("audioUploadRetries");
  manager->clearUploadRetries();
  EXPECT_EQ(manager->retryCountForUUID("audioUploadRetries"), 0);
  EXPECT_EQ(manager->retryCountForUUID("R"), 1);

  EXPECT_FALSE(manager->uploadInProgressForUUID("R"));
  manager->setUUIDUploadInProgress("R");
  EXPECT_TRUE(manager->uploadInProgressForUUID("R"));
  // Uploading and processing are separate flags; setting the first must leave the second false.
  EXPECT_FALSE(manager->transcriptionProcessingForUUID("R"));
  manager->setUUIDUploadFinished("R");
  EXPECT_FALSE(manager->uploadInProgressForUUID("R"));
}

TEST_F(EcgVoiceNotes, NotificationsCarryTheRecordingIdentifier) {
  std::vector<std::string> heard;
  auto& center = platform::NotificationCenter::defaultCenter();
  // The conversion notification is left out of this list because the test posts it itself. Every
  // other one must carry the manager as its object.
  for (const char* name : {ZQAudioTranscriptionDidBegin, ZQAudioTranscriptionUploadStarted,
                           ZQAudioTranscriptionUploadCompletedSuccessfully,
                           ZQAudioTranscriptionUploadFailed, ZQAudioTranscriptionDidFinish})
    center.addObserver(name, [&heard, this](const platform::Notification& n) {
      EXPECT_EQ(n.object, platform::Value(std::static_pointer_cast<platform::Object>(manager)));
      heard.push_back(n.name + " " +
                      n.userInfo[ZQAudioTranscriptionNotificationUUIDKey].stringValue());
    });
  platform::Dictionary info;
  info.set(ZQAudioTranscriptionNotificationUUIDKey, platform::Value("A"));
  center.post(ZQAudioTranscriptionConversionStarted, platform::Value(), platform::Value(info));
  // No manager method was called for A: the manager observes the notification and sets the flag
  // before post returns.
  EXPECT_TRUE(manager->transcriptionProcessingForUUID("A"));
  center.post(ZQAudioTranscriptionConversionStarted);  // no identifier: nothing
  manager->uploadFileForRecording(std::string("A"));
  manager->uploadFileForRecording(std::nullopt);
  manager->postSuccessfullyCompletedUploadNotificationForUUID(std::string("A"));
  manager->postUnsuccessfullyCompletedUploadNotificationForUUID(std::string("B"));
  // The exact list also proves the silent cases, since neither the post without an identifier nor
  // the upload without one adds an entry. Either outcome of an upload is announced before the
  // finish that follows it.
  EXPECT_EQ(heard, (std::vector<std::string>{
                       "ZQAudioTranscriptionDidBegin A", "ZQAudioTranscriptionUploadStarted A",
                       "ZQAudioTranscriptionUploadCompletedSuccessfully A",
                       "ZQAudioTranscriptionDidFinish A", "ZQAudioTranscriptionUploadFailed B",
                       "ZQAudioTranscriptionDidFinish B"}));
}

// The flags share one dictionary in the user defaults, so setting one means reading, changing and
// storing the whole. Two threads doing that unguarded would overwrite each other's entries.
// Different prefixes keep the 80 identifiers distinct, so each lost write lowers the sum by one.
TEST_F(EcgVoiceNotes, FlagsWrittenFromTwoThreadsLoseNone) {
  auto writer = [this](const std::string& prefix) {
    for (int i = 0; i < 40; ++i)
      manager->setUUIDInProgress(prefix + std::to_string(i));
  };
  std::thread a(writer, "a");
  std::thread b(writer, "b");
  a.join();
  b.join();
  int set = 0;
  for (int i = 0; i < 40; ++i)
    set += manager->transcriptionProcessingForUUID("a" + std::to_string(i)) +
           manager->transcriptionProcessingForUUID("b" + std::to_string(i));
  EXPECT_EQ(set, 80);
}

}  // namespace
}  // namespace ritmova::testing::voicenotes
