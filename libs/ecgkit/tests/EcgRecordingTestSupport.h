// Shared by the recording engine's tests: an event handler and a recording store that write what
// they are told into one journal, stamped with the frame being processed, so the order of events
// and store calls can be checked across both.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recording/core/RecordingInterfaces.h"

namespace ritmova::testing::recording {

// Two entries are equal when both the frame and the text match, so an expected list can be written
// as {frame, "text"} pairs, and an event that comes one frame late fails the comparison.
struct JournalEntry {
  int frame;
  std::string what;
  bool operator==(const JournalEntry&) const = default;
};

struct Journal {
  int frame = 0;  // set by the test before each frame
  std::vector<JournalEntry> entries;
  // Stamps the text with the current frame. A test that forgets to move `frame` on gets the new
  // entries under the old number.
  void add(std::string what) { entries.push_back({frame, std::move(what)}); }
  // Picks entries whose text starts with one of the names, in journal order. "Progress" finds
  // "Progress 500", while "StartRecording" does not find "store StartRecording". An entry that
  // matches two of the names is returned twice.
  std::vector<JournalEntry> only(const std::vector<std::string>& names) const {
    std::vector<JournalEntry> out;
    for (const auto& e : entries)
      for (const auto& name : names)
        if (e.what.rfind(name, 0) == 0)
          out.push_back(e);
    return out;
  }
};

inline std::ostream& operator<<(std::ostream& os, const JournalEntry& e) {
  return os << "{" << e.frame << ", " << e.what << "}";
}

// A state other than On or Off reads "Init".
inline const char* leadStateName(zq::LeadState s) {
  return s == zq::LeadState::On ? "On" : s == zq::LeadState::Off ? "Off" : "Init";
}

class JournalEvents : public zq::EventHandler {
 public:
  explicit JournalEvents(std::shared_ptr<Journal> journal) : j_(std::move(journal)) {}
  void RecordingStarted() override { j_->add("RecordingStarted"); }
  void RecordingComplete(zq::RecordingStatus status,
                         bool inverted,
                         const char* ecg,
                         const char* filtered,
                         const char* audio) override {
    // Code 3 with the message "done" on an inverted recording is journalled as "RecordingComplete
    // 3 done inverted".
    j_->add("RecordingComplete " + std::to_string(static_cast<int>(status.code)) + " " +
            status.message + (inverted ? " inverted" : ""));
    // Copies the three strings, so they outlive the call. The pointers must not be null, and a
    // second completion replaces the first one's values.
    locations = {ecg, filtered, audio};
  }
  void RecordingFailed(zq::RecordingStatus status) override {
    j_->add("RecordingFailed " + std::to_string(static_cast<int>(status.code)) + " " +
            status.message);
  }
  void RecordingStopped() override { j_->add("RecordingStopped"); }
  void RecordingResumed() override { j_->add("RecordingResumed"); }
  void RecordingProgress(int ms) override { j_->add("Progress " + std::to_string(ms)); }
  void LeadsStateUpdated(zq::LeadState a, zq::LeadState b) override {
    j_->add(std::string("LeadsStateUpdated ") + leadStateName(a) + " " + leadStateName(b));
  }
  void MainsNoiseStarted() override { j_->add("MainsNoiseStarted"); }
  void MainsNoiseStopped() override { j_->add("MainsNoiseStopped"); }
  void StartPreview() override { j_->add("StartPreview"); }
  // Counted but not journalled, so preview frames do not bury the other entries.
  void ReceiveFrameForPreview(const zq::ECGFrame&) override { ++previewFrames; }
  void BeatDetected(int rate, int delay) override {
    // The entry carries no numbers. The rate and delay go to `beats` in the same order, so the
    // n-th "Beat" entry belongs to the n-th pair.
    j_->add("Beat");
    beats.push_back({rate, delay});
  }
  void SignalStrengthUpdated(int s) override { j_->add("Strength " + std::to_string(s)); }
  void NoiseLevelUpdated(int) override {}
  void StopPreview() override { j_->add("StopPreview"); }

  std::vector<std::string> locations;
  int previewFrames = 0;
  std::vector<std::pair<int, int>> beats;

 private:
  std::shared_ptr<Journal> j_;
};

// A store that keeps the frames it is given and journals every other call.
class JournalPersistence : public zq::Persistence {
 public:
  explicit JournalPersistence(std::shared_ptr<Journal> journal) : j_(std::move(journal)) {}
  void SetRecorderHardware(const std::string& t) override { j_->add("SetRecorderHardware " + t); }
  void SetDeviceData(const std::string& t) override { j_->add("SetDeviceData " + t); }
  // The "store " prefix keeps this apart from the handler's own entries when both write into one
  // journal.
  void StartRecording() override { j_->add("store StartRecording"); }
  // DiscardFrames takes nothing out of `frames`, so the list holds every frame handed over,
  // discarded or not.
  void RecordFrame(const zq::ECGFrame& f) override { frames.push_back(f); }
  void DiscardFrames(unsigned int n) override {
    j_->add("store DiscardFrames " + std::to_string(n));
  }
  void RecordAudio(float) override { ++audio; }
  void FinishRecording() override { j_->add("store FinishRecording"); }
  void DiscardRecording() override { j_->add("store DiscardRecording"); }
  // This store never offers an inverted copy.
  std::unique_ptr<zq::Persistence> InvertRecording() const override { return nullptr; }
  // The locations are fixed words, not paths, as nothing is written to disk.
  const char* ecg_recording_location() const override { return "ecg"; }
  const char* filtered_ecg_recording_location() const override { return "enhanced"; }
  const char* audio_recording_location() const override { return ""; }

  std::vector<zq::ECGFrame> frames;
  int audio = 0;

 private:
  std::shared_ptr<Journal> j_;
};

}  // namespace ritmova::testing::recording
