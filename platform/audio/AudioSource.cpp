/*
 * Supplies microphone samples from memory, from a decoded sound file or from a caller's function.
 * The file source decodes everything up front and forwards its reads to an in-memory source. Read
 * position and play count change under a mutex, so one thread can ask for progress while another
 * reads.
 */
#include "platform/audio/AudioSource.h"

#include <sndfile.h>

#include <algorithm>

namespace platform::audio {

VectorAudioSource::VectorAudioSource(std::vector<float> samples, bool loop)
    : samples_(std::move(samples)), loop_(loop) {}

void VectorAudioSource::read(float* out, size_t frames) {
  std::lock_guard guard(mutex_);
  size_t written = 0;
  while (written < frames) {
    if (position_ >= samples_.size()) {
      if (!loop_ || samples_.empty())
        break;
      position_ = 0;
    }
    // Copies up to the end of the samples, then wraps: with 5 looped samples and 8 frames wanted,
    // the passes copy 5 and 3, leaving position_ at 3 and played_ at 8.
    size_t n = std::min(frames - written, samples_.size() - position_);
    std::copy_n(samples_.data() + position_, n, out + written);
    position_ += n;
    played_ += n;
    written += n;
  }
  std::fill(out + written, out + frames, 0.0f);
}

size_t VectorAudioSource::played() const {
  std::lock_guard guard(mutex_);
  return played_;
}

bool VectorAudioSource::finished() const {
  std::lock_guard guard(mutex_);
  return played_ >= samples_.size();
}

FileAudioSource::FileAudioSource(std::vector<float> samples, double rate, bool loop)
    : fileRate_(rate), total_(samples.size()) {
  source_ = std::make_shared<VectorAudioSource>(std::move(samples), loop);
}

std::shared_ptr<FileAudioSource> FileAudioSource::open(const std::filesystem::path& path,
                                                       bool loop) {
  SF_INFO info{};
  SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
  if (!file)
    return nullptr;
  std::vector<float> samples;
  if (info.channels > 0 && info.frames > 0) {
    std::vector<float> frame(static_cast<size_t>(info.channels) * 4096);
    for (;;) {
      sf_count_t got = sf_readf_float(file, frame.data(), 4096);
      if (got <= 0)
        break;
      // Frames are interleaved, so stepping by the channel count keeps the first channel: in
      // stereo, indexes 0, 2, 4.
      for (sf_count_t i = 0; i < got; ++i)
        samples.push_back(frame[static_cast<size_t>(i * info.channels)]);
    }
  }
  sf_close(file);
  return std::shared_ptr<FileAudioSource>(
      new FileAudioSource(std::move(samples), static_cast<double>(info.samplerate), loop));
}

void FileAudioSource::read(float* out, size_t frames) {
  source_->read(out, frames);
}

void GeneratorAudioSource::read(float* out, size_t frames) {
  std::lock_guard guard(mutex_);
  // Cleared first, so whatever the generator leaves unwritten is silence.
  std::fill(out, out + frames, 0.0f);
  if (generator_)
    generator_(out, frames);
}

}  // namespace platform::audio
