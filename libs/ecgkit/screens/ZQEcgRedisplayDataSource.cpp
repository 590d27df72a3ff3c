/*
 * Decides once, at creation, where frames will come from, and then answers reads by position from
 * that store: the file itself or a buffer filled in advance. The choice stays in filter_, so
 * creation and reading branch on the same two values and assert on anything else. The two static
 * helpers turn a missing file format into 0 and leave the meaning of that to the mapper.
 */
#include "screens/ZQEcgRedisplayDataSource.h"

#include "analysis-interface/PAIClassifier.h"
#include "analysis-interface/PAIFilters.h"
#include "interface/ZQAssert.h"

namespace ritmova {

std::shared_ptr<ZQEcgRedisplayDataSource> ZQEcgRedisplayDataSource::create(
    std::shared_ptr<ECGFile> file,
    int64_t filter,
    int32_t displayMode) {
  auto source = std::shared_ptr<ZQEcgRedisplayDataSource>(new ZQEcgRedisplayDataSource());
  source->ecgFile_ = std::move(file);
  source->filter_ = filter;
  // Filter 1 needs no preparation, so the buffer stays empty. A null file is accepted here, and
  // reads then return 0.
  if (filter == 1)
    return source;
  uint64_t mains = mainsFrequencyFromEcgFileFormat(
      source->ecgFile_ ? source->ecgFile_->qordaFileFormat() : nullptr);
  if (filter != 2) {
    ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__,
                                      "Unexpected filter type.");
    return nullptr;
  }
  // A missing file still gives a source, with an empty buffer and a length of 0; nullptr is kept
  // for an unexpected filter.
  if (!source->ecgFile_)
    return source;
  PAIStandardOfflineFilter offline(mains);
  // The buffer must have its full size before the filter runs, because filterEcgFile gets only a
  // raw pointer to write through. Reads are later bounded by the filter's return value, not by the
  // vector's size. An empty recording skips the filter.
  source->offlineFilteredFrameBuffer_.resize(source->ecgFile_->totalSamples());
  source->offlineFilteredFrameBufferLength_ =
      source->offlineFilteredFrameBuffer_.empty()
          ? 0
          : offline.filterEcgFile(*source->ecgFile_, displayMode,
                                  source->offlineFilteredFrameBuffer_.data());
  return source;
}

int64_t ZQEcgRedisplayDataSource::readFromPosition(int64_t position,
                                                   int64_t length,
                                                   ECGFrame* buffer) {
  // Counted before the arguments are checked, so a call that returns 0 counts too.
  ++readCount_;
  if (position < 0 || length <= 0 || !buffer)
    return 0;
  // Negative positions and lengths have already returned, so the casts to unsigned can't wrap.
  if (filter_ == 1)
    return ecgFile_ ? ecgFile_->readFrames(buffer, uint64_t(position), uint64_t(length)) : 0;
  if (filter_ == 2)
    return PAIOfflineFilter::readOfflineFilteredFrameBuffer(offlineFilteredFrameBuffer_.data(),
                                                            offlineFilteredFrameBufferLength_,
                                                            position, length, buffer);
  ZQAssert::assertForFalseCondition(false, __PRETTY_FUNCTION__, __LINE__,
                                    "Unexpected filter type.");
  return 0;
}

uint64_t ZQEcgRedisplayDataSource::sampleRateFromEcgFileFormat(const QordaFileFormat* format) {
  return ZQPulsorAIMapper::sampleRateFromQordaFileFormatSamplingRate(format ? format->sampleRate
                                                                            : 0);
}

uint64_t ZQEcgRedisplayDataSource::mainsFrequencyFromEcgFileFormat(const QordaFileFormat* format) {
  return ZQPulsorAIMapper::mainsFrequencyFromQordaFileFormatFlags(format ? format->flags : 0);
}

}  // namespace ritmova
