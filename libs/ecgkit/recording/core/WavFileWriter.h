// WavFileWriter: a mono WAV file of 32-bit IEEE float samples with a fact chunk: a 58-byte header
// ("RIFF", size 50 + 4n, "WAVE", an 18-byte "fmt " chunk of format 3, one channel, the rate, 4
// bytes a sample, a 4-byte "fact" chunk holding n, "data" of 4n bytes), then the samples as
// received. The three sizes stay 0 until Close writes them; a file closed by destruction keeps them
// 0.
#pragma once

#include <fstream>
#include <string>

namespace ritmova::zq {

class WavFileWriter {
 public:
  WavFileWriter() = default;
  ~WavFileWriter();
  WavFileWriter(const WavFileWriter&) = delete;
  WavFileWriter& operator=(const WavFileWriter&) = delete;

  // Creates or replaces the file and writes the header; false (and the file closed) when that
  // failed.
  bool Open(const std::string& path, int sampleRate);
  void WriteSample(float sample);
  // Writes the sizes and closes the file; true when the file was open and every write and the
  // close succeeded.
  bool Close();

  int sample_count() const { return sample_count_; }
  bool good() const { return !stream_.fail(); }

 private:
  int sample_rate_ = 0;
  int sample_count_ = 0;
  std::ofstream stream_;
};

}  // namespace ritmova::zq
