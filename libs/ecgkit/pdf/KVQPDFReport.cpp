#include "KVQPDFReport.h"

#include <cmath>
#include <filesystem>

#include "PDF6LeadReport.h"
#include "interface/KVQError.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Files.h"
#include "screens/ZQAlgorithmResultTheme.h"

namespace ritmova {

namespace {

platform::Error missing(const std::string& message) {
  return KVQError::errorWithDomain(KVQErrorDomainPdf, 2, "The mandatory property is missing.",
                                   message, std::nullopt);
}

std::string dateRecordedText(platform::Date date, std::optional<int64_t> timeZoneOffset) {
  platform::DateFormatter formatter;
  formatter.setDateStyle(platform::DateFormatter::Style::full);
  formatter.setTimeStyle(platform::DateFormatter::Style::medium);
  if (timeZoneOffset)
    if (auto zone = platform::TimeZone::createWithSecondsFromGMT(int(*timeZoneOffset)))
      formatter.setTimeZone(*zone);
  return formatter.string(date);
}

}  // namespace

std::optional<std::string> KVQPDFReport::outputPathForConfig(const KVQPDFConfig& config) {
  const auto& name = config.fileName();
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
  const auto ecg = config ? config->ecgRecord() : nullptr;
  if (!ecg)
    return fail(KVQError::errorWithDomain(KVQErrorDomainPdf, 1, "KVQEcgRecord is required",
                                          std::nullopt, std::nullopt));
  const auto recordedAt = ecg->recordedAt();
  if (!recordedAt)
    return fail(missing("The recordedAt property was not found"));
  if (!ecg->config())
    return fail(missing("The ecg.config property was not found"));
  const std::string jkwPath = config->filterType() == 1 ? ecg->enhancedPath() : ecg->originalPath();
  if (jkwPath.empty())
    return fail(missing("The ECG's jkwPath was not found"));
  const auto output = outputPathForConfig(*config);
  if (!output)
    return fail(missing("The fileName property is not a file name"));

  const auto evaluation = ecg->evaluationResult();
  const bool inverted = evaluation && evaluation->isInverted();
  const std::string finding = ZQAlgorithmResultTheme::titleForAlgorithmDetermination(
      evaluation ? std::optional<std::string>(evaluation->paiResult()) : std::nullopt, false);
  // A rate that is not a number prints as 0.
  int64_t heartRate = 0;
  if (evaluation && std::isfinite(evaluation->averageHeartRate()) &&
      std::abs(evaluation->averageHeartRate()) < 1e9)
    heartRate = int64_t(evaluation->averageHeartRate());
  const auto& metadata = config->metadata();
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
