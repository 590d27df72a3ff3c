// HistoryEKGServices: what the rows of the combined ECG and blood-pressure history ask of the ECG
// feature, which sits above the vitals. The composition root installs the app's answers; a holder
// without them fails (MissingServiceError).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "platform/db/Object.h"
#include "platform/graphics/Color.h"
#include "ui/PlatformUiForward.h"
#include "ui/ServiceHolder.h"

namespace vantaline {

// The parts of a recording the row shows, read by the ECG feature.
struct EKGRecordSummary {
  // The audio file's address; empty without one.
  std::string audioFileURL;
  // The recording's tags (an EKGCategories record); none without.
  std::optional<platform::db::Object> categories;
  size_t overReadCount = 0;
  // The stored analysis: whether there is one, its average heart rate and whether its result is
  // "too_short" or "unreadable".
  bool hasEvaluationResult = false;
  double averageHeartRate = 0;
  bool isTooShortOrUnreadable = false;
  // The kit evaluation of the kit's recording built from the record; none when the kit record or
  // its evaluation is missing.
  std::optional<std::string> algorithmResultTitle;
  std::optional<platform::graphics::Color> algorithmResultColor;
};

class HistoryEKGServices : public ServiceHolder<HistoryEKGServices> {
 public:
  static constexpr const char* serviceName = "HistoryEKGServices";

  virtual ~HistoryEKGServices() = default;

  // Asks for the downloads of the record's files that the phone lacks; returns at once.
  virtual void prepareEKGFiles(const EKGRecord& record) = 0;
  virtual EKGRecordSummary summary(const EKGRecord& record) = 0;
  // The summaries of a list's recordings, in order, each as summary() gives it; what the
  // recordings share (the result titles) is read once for the list.
  virtual std::vector<EKGRecordSummary> summaries(const std::vector<EKGRecord>& records) = 0;
  // Draws the recording's trace, without scrolling, at the scales in the container (a trace
  // view filling it, made once).
  virtual void drawTrace(platform::ui::View& container,
                         const EKGRecord& record,
                         int64_t xScale,
                         int64_t yScale) = 0;
};

}  // namespace vantaline
