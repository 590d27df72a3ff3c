// SCWaveFileWriter: the debug capture of a reception, a WAV file (always declared 44100 Hz mono
// 16-bit PCM) named "Apple_<model name>_<yyyyMMddHHmmss>.wav" in the debug folder. open starts a
// capture (nothing while one is open or closing), writeBuf converts float samples and queues
// them, close queues the close; once the file is closed the writer patches the two sizes of the
// header and the capture ends. The library never deletes a capture.
//
// A sample x becomes the low 16 bits of trunc(x * 32767.0 + 0.5): 1.0 gives 32767, -1.0 gives
// -32766, 1.5 wraps to -16385 (no clipping). A sample that is not a finite number gives 0.
#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/util/log/SCAsyncDebugFileStream.h"

namespace sonolink {

// The 44-byte header written when a capture opens; the sizes at offsets 4 and 40 are 0 until it
// closes.
extern const std::array<uint8_t, 44> SC_WAVE_FILE_WRITER_RIFF_HEADER;

class SCWaveFileWriter : public SCAsyncDebugFileStreamAsyncOperationDelegate,
                         public std::enable_shared_from_this<SCWaveFileWriter> {
 public:
  static std::shared_ptr<SCWaveFileWriter> create();

  void open();
  // Called from one thread at a time.
  void writeBuf(const float* buf, int32_t length);
  void close();
  void asyncDebugFileStreamOperationDidComplete(int32_t operation) override;

  // The sample as a 16-bit value (the rule above).
  static int16_t toPcm16(float sample);

  std::shared_ptr<SCAsyncDebugFileStream> stream() const;
  // Bytes of samples written in this capture.
  int64_t length() const { return length_.load(); }

 private:
  // Writes the two sizes into the closed capture's header; a failure is logged.
  void patchSizes(const std::string& path) const;
  SCWaveFileWriter() = default;
  mutable std::mutex mutex_;
  std::shared_ptr<SCAsyncDebugFileStream> stream_;
  std::atomic<int64_t> length_{0};
};

}  // namespace sonolink
