// AudioSource: what the simulated microphone hears. A capture unit asks its source for each slice
// of mono float samples at the unit's rate, on its audio thread; a source fills every sample it
// is asked for (silence once it has nothing more). VectorAudioSource plays samples held in
// memory, FileAudioSource a sound file (its first channel, as floats from -1 to 1, at whatever
// rate the capture runs), GeneratorAudioSource whatever a function writes.
#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

namespace platform::audio {

class AudioSource {
 public:
  virtual ~AudioSource() = default;
  // Writes frames samples to out.
  virtual void read(float* out, size_t frames) = 0;
};

class VectorAudioSource : public AudioSource {
 public:
  // With loop, the samples play again and again; otherwise silence follows them.
  explicit VectorAudioSource(std::vector<float> samples, bool loop = false);
  void read(float* out, size_t frames) override;
  // Samples played so far (counting repeats).
  size_t played() const;
  // True when every sample has been played at least once.
  bool finished() const;

 private:
  mutable std::mutex mutex_;
  std::vector<float> samples_;
  bool loop_;
  size_t position_ = 0;
  size_t played_ = 0;
};

class FileAudioSource : public AudioSource {
 public:
  // nullptr when the file cannot be read as sound.
  static std::shared_ptr<FileAudioSource> open(const std::filesystem::path& path,
                                               bool loop = false);
  void read(float* out, size_t frames) override;
  // The file's own sample rate and length in frames.
  double fileSampleRate() const { return fileRate_; }
  size_t frameCount() const { return total_; }
  size_t played() const { return source_->played(); }
  bool finished() const { return source_->finished(); }

 private:
  FileAudioSource(std::vector<float> samples, double rate, bool loop);
  std::shared_ptr<VectorAudioSource> source_;
  double fileRate_;
  size_t total_;
};

class GeneratorAudioSource : public AudioSource {
 public:
  using Generator = std::function<void(float* out, size_t frames)>;
  explicit GeneratorAudioSource(Generator generator) : generator_(std::move(generator)) {}
  void read(float* out, size_t frames) override;

 private:
  std::mutex mutex_;
  Generator generator_;
};

}  // namespace platform::audio
