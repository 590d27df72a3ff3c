// KVQPDFConfig: what an application asks of the ECG report: which recording (a copy is kept),
// which of its two sample files (filter type 1 reads the enhanced file and labels the report
// "Enhanced Filter", any other the original file, "Standard Filter"), which paper (absent or
// "Letter" prints Letter, any other text A4), the scales in percent (100 % is 25 mm/s and
// 10 mm/mV), the logo (an image of the application, absent for the kit's own) and the name of the
// file written into the temporary folder. A configuration is a value: copy() gives an equal one.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "../interface/KVQEcgRecord.h"
#include "KVQPDFMetadata.h"

namespace ritmova {

inline constexpr const char* KVQPaperSizeA4 = "A4";
inline constexpr const char* KVQPaperSizeLetter = "Letter";

class KVQPDFConfig {
 public:
  // initWithEcg:; nullptr without a recording or when it has no uuid. The filter type comes from
  // the recording's configuration (0 without one), both scales are 100 and the file name is
  // "ecg-<uuid>.pdf".
  static std::shared_ptr<KVQPDFConfig> create(const std::shared_ptr<const KVQEcgRecord>& ecg);
  // A configuration made afresh from the recording, then given this one's values; nullptr when
  // the recording has lost its uuid.
  std::shared_ptr<KVQPDFConfig> copy() const;

  const std::shared_ptr<KVQEcgRecord>& ecgRecord() const { return ecgRecord_; }
  // Keeps a copy of the recording.
  void setEcgRecord(const std::shared_ptr<const KVQEcgRecord>& ecg);
  const std::optional<KVQPDFMetadata>& metadata() const { return metadata_; }
  void setMetadata(std::optional<KVQPDFMetadata> metadata) { metadata_ = std::move(metadata); }
  int64_t filterType() const { return filterType_; }
  void setFilterType(int64_t filterType) { filterType_ = filterType; }
  const std::optional<std::string>& paperSize() const { return paperSize_; }
  void setPaperSize(std::optional<std::string> paperSize) { paperSize_ = std::move(paperSize); }
  int64_t xScale() const { return xScale_; }
  void setXScale(int64_t percent) { xScale_ = percent; }
  int64_t yScale() const { return yScale_; }
  void setYScale(int64_t percent) { yScale_ = percent; }
  const std::optional<std::string>& logoName() const { return logoName_; }
  void setLogoName(std::optional<std::string> name) { logoName_ = std::move(name); }
  const std::optional<std::string>& fileName() const { return fileName_; }
  void setFileName(std::optional<std::string> name) { fileName_ = std::move(name); }

 private:
  std::shared_ptr<KVQEcgRecord> ecgRecord_;
  std::optional<KVQPDFMetadata> metadata_;
  int64_t filterType_ = 0;
  std::optional<std::string> paperSize_;
  int64_t xScale_ = 100;
  int64_t yScale_ = 100;
  std::optional<std::string> logoName_;
  std::optional<std::string> fileName_;
};

}  // namespace ritmova
