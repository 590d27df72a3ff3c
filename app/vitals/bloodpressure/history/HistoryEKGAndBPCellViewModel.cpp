#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

#include <cctype>
#include <cmath>

#include "base/AppLanguage.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "ui/HistoryDates.h"
#include "vitals/bloodpressure/history/HistoryEKGServices.h"
#include "vitals/oxygen/HistoryGraphHelpers.h"

namespace vantaline {

HistoryEKGAndBPCellViewModel::HistoryEKGAndBPCellViewModel()
    : date(platform::Clock::now()), ekgTypeLabelColor(platform::graphics::Color::black()) {}

std::string capitalizedWords(const std::string& text) {
  std::string out = text;
  bool start = true;
  for (char& c : out) {
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalpha(byte)) {
      c = static_cast<char>(start ? std::toupper(byte) : std::tolower(byte));
      start = false;
    } else {
      start = std::isspace(byte) != 0;
    }
  }
  return out;
}

std::shared_ptr<HistoryEKGAndBPCellViewModel> HistoryEKGAndBPCellViewModel::make(
    const EKGRecord& record) {
  auto services = HistoryEKGServices::shared();
  auto model = std::make_shared<HistoryEKGAndBPCellViewModel>();
  services->prepareEKGFiles(record);
  model->uuid = record.uuid();
  model->ekgRecord = record;
  if (record.measurementDate() >= 1) {
    model->date = platform::Date(static_cast<double>(record.measurementDate() / 1000));
    const auto offset = static_cast<int>(integerValue(record.timeZone()));
    const std::string language = appLocalizedLanguage();
    const std::string day = reformatDateString(formatDate(model->date, offset, language, false),
                                               language, false, false, false, false);
    model->dateText = day + ", " + graphTimeText(model->date, offset);
  }
  const EKGRecordSummary summary = services->summary(record);
  model->audioFileURL = summary.audioFileURL;
  if (summary.algorithmResultColor)
    model->ekgTypeLabelColor = *summary.algorithmResultColor;
  model->associatedCategoryType = summary.categories;
  if (summary.hasEvaluationResult) {
    model->ekgType = capitalizedWords(summary.algorithmResultTitle.value_or(""));
    model->pulseRate = summary.isTooShortOrUnreadable || summary.averageHeartRate <= 0
                           ? "---"
                           : std::to_string(std::lround(summary.averageHeartRate));
  }
  model->notes = record.notes();
  model->voiceNotes = record.voiceNotes();
  if (auto database = platform::db::Database::open()) {
    if (auto paired = BloodPressure::fetchReading(record.uuid(), **database)) {
      model->associatedBPValue = paired;
      model->bpNotes = paired->notes();
    }
  } else {
    platform::Log::write(platform::LogLevel::Error, "Vantaline/BloodPressureHistory",
                         "paired reading: " + database.error().description());
  }
  if (summary.overReadCount >= 1)
    model->analysisReportsViewHeight = 30;
  return model;
}

}  // namespace vantaline
