// ZQEcgRedisplayDataSource: the frames of a stored recording for whoever redraws it. Filter 1
// reads the frames as stored; filter 2 runs the standard offline filter (for the file's mains
// frequency) over the whole recording once, at creation, and later reads copy from that buffer.
// Any other filter gives no data source. A read starting before the first frame (a negative
// position) reads nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "../recording/ECGFile.h"
#include "../recording/ECGFrame.h"

namespace ritmova {

class ZQEcgRedisplayDataSource {
 public:
  // initWithECGFile:filter:displayMode:; nullptr for a filter other than 1 or 2.
  static std::shared_ptr<ZQEcgRedisplayDataSource> create(std::shared_ptr<ECGFile> file,
                                                          int64_t filter,
                                                          int32_t displayMode);

  // Frames written into buffer (which holds at least length frames).
  int64_t readFromPosition(int64_t position, int64_t length, ECGFrame* buffer);

  static uint64_t sampleRateFromEcgFileFormat(const QordaFileFormat* format);
  static uint64_t mainsFrequencyFromEcgFileFormat(const QordaFileFormat* format);

  const std::shared_ptr<ECGFile>& ecgFile() const { return ecgFile_; }
  int64_t filter() const { return filter_; }
  int64_t offlineFilteredFrameBufferLength() const { return offlineFilteredFrameBufferLength_; }
  // Reads served so far (a measure of how much redrawing read).
  uint64_t readCount() const { return readCount_; }

 private:
  ZQEcgRedisplayDataSource() = default;

  std::shared_ptr<ECGFile> ecgFile_;
  int64_t filter_ = 0;
  std::vector<ECGFrame> offlineFilteredFrameBuffer_;
  int64_t offlineFilteredFrameBufferLength_ = 0;
  uint64_t readCount_ = 0;
};

}  // namespace ritmova
