/*
 * Turns a report configuration into a PDF in the temporary folder by checking it, gathering its
 * values into one ReportParameters and handing the drawing to PDF6LeadReport. pdfPathForConfig
 * runs recordErrorForConfig first, then the check of the source path, then outputPathForConfig, so
 * a configuration that fails a check is refused before drawing starts. The class keeps no state
 * between calls.
 */
#include "KVQPDFReport.h"

#include <cmath>
#include <filesystem>

#include "PDF6LeadReport.h"
#include "PDFErrors.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "screens/ZQAlgorithmResultTheme.h"

namespace ritmova {

namespace {

std::string dateRecordedText(platform::Date date, std::optional<int64_t> timeZoneOffset) {
  platform::DateFormatter formatter;
  formatter.setDateStyle(platform::DateFormatter::Style::full);
  formatter.setTimeStyle(platform::DateFormatter::Style::medium);
  // The offset counts seconds from GMT, so 19800 gives +05:30. Without an offset, or when no zone
  // can be made from it, the formatter keeps the zone it started with.
  if (timeZoneOffset)
    if (auto zone = platform::TimeZone::createWithSecondsFromGMT(int(*timeZoneOffset)))
      formatter.setTimeZone(*zone);
  return formatter.string(date);
}

}  // namespace

std::optional<platform::Error> KVQPDFReport::recordErrorForConfig(const KVQPDFConfig* config) {
  const auto ecg = config ? config->ecgRecord() : nullptr;
  if (!ecg)
    return pdfError(1, "KVQEcgRecord is required", std::nullopt);
  if (!ecg->recordedAt())
    return pdfMissingPropertyError("The recordedAt property was not found");
  if (!ecg->config())
    return pdfMissingPropertyError("The ecg.config property was not found");
  return std::nullopt;
}

std::optional<std::string> KVQPDFReport::outputPathForConfig(const KVQPDFConfig& config) {
  const auto& name = config.fileName();
  // A slash would lead into another folder, and an embedded NUL would cut the path short in system
  // calls. So "a/b.pdf" and ".." are refused while "a.pdf" is kept.
  if (!name || name->empty() || *name == "." || *name == ".." ||
      name->find('/') != std::string::npos || name->find('\0') != std::string::npos)
    return std::nullopt;
  return (platform::Sandbox::tmp() / *name).string();
}

std::optional<std::string> KVQPDFReport::pdfPathForConfig(
    const std::shared_ptr<const KVQPDFConfig>& config,
    platform::Error* error) {
  auto fail = [&](platform::Error e) -> std::optional<std::string> {
    if (error)
      *error = std::move(e);
    return std::nullopt;
  };
  // Must come first: past this check the configuration, the recording and its time are known to
  // exist, so they are dereferenced below without another test.
  if (auto recordError = recordErrorForConfig(config.get()))
    return fail(std::move(*recordError));
  const auto ecg = config->ecgRecord();
  const auto recordedAt = ecg->recordedAt();
  const std::string jkwPath = config->filterType() == 1 ? ecg->enhancedPath() : ecg->originalPath();
  if (jkwPath.empty())
    return fail(pdfMissingPropertyError("The ECG's jkwPath was not found"));
  const auto output = outputPathForConfig(*config);
  if (!output)
    return fail(pdfMissingPropertyError("The fileName property is not a file name"));

  const auto evaluation = ecg->evaluationResult();
  const bool inverted = evaluation && evaluation->isInverted();
  const std::string finding = ZQAlgorithmResultTheme::titleForAlgorithmDetermination(
      evaluation ? std::optional<std::string>(evaluation->paiResult()) : std::nullopt, false);
  // A rate that is not a number prints as 0.
  int64_t heartRate = 0;
  // The bound keeps the value inside the range of int64_t, outside which the conversion is
  // undefined. The fraction is cut, not rounded: 72.9 becomes 72.
  if (evaluation && std::isfinite(evaluation->averageHeartRate()) &&
      std::abs(evaluation->averageHeartRate()) < 1e9)
    heartRate = int64_t(evaluation->averageHeartRate());
  const auto& metadata = config->metadata();
  // Has to outlive m, which refers to it when the configuration carries no metadata.
  const KVQPDFMetadata none;
  const KVQPDFMetadata& m = metadata ? *metadata : none;
  const std::string uuid = ecg->uuid();
  const auto parameters = ReportParameters::createWithDateRecorded(
      dateRecordedText(*recordedAt, ecg->timeZoneOffset()), finding, m.tags, m.patientFirstName,
      m.patientLastName, m.patientDateOfBirth, m.patientAge, m.notes, heartRate,
      uuid.empty() ? std::nullopt : std::optional<std::string>(uuid), config->filterType(),
      config->paperSize(), config->logoName());

  PDF6LeadReport report;
  platform::Error exportError;
  if (!report.exportPdfWithPath(*output, jkwPath, config->xScale(), config->yScale(), inverted,
                                parameters, &exportError))
    return fail(std::move(exportError));
  return output;
}

}  // namespace ritmova
