#include "ecg/cardiogram/HistoryCardiogramViewModel.h"

#include <algorithm>
#include <cctype>
#include <limits>

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "platform/db/Database.h"
#include "platform/dispatch/Clock.h"
#include "platform/foundation/Log.h"
#include "ui/DisplayFormat.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace cardiogramhistory {

constexpr int kSecondsPerDay = 86400;

// The default database, or none with the failure logged.
std::optional<std::shared_ptr<platform::db::Database>> openDatabase() {
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(
        platform::LogLevel::Error, "HistoryCardiogramViewModel",
        "The database could not be opened: " + database.error().localizedDescription());
    return std::nullopt;
  }
  return *database;
}

}  // namespace cardiogramhistory

int cardiogramTimeZoneOffset(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
    ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-'))
    negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
    value = value * 10 + (text[i] - '0');
    if (value > cardiogramhistory::kSecondsPerDay) {
      value = cardiogramhistory::kSecondsPerDay;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

std::string cardiogramReadingDateText(const CardiogramMeasurement& measurement) {
  const platform::Date reading(static_cast<double>(measurement.endTime() / 1000));
  const int offset = cardiogramTimeZoneOffset(measurement.timeZone());
  return dateAndTimeText(reading, offset);
}

HistoryCardiogramCellViewModel::HistoryCardiogramCellViewModel() : date(platform::Clock::now()) {}

HistoryCardiogramCellViewModel::HistoryCardiogramCellViewModel(const Cardiogram& c)
    : HistoryCardiogramCellViewModel() {
  cardiogram = c;
  cardiogramMeasurement = c.measurement();
  if (cardiogramMeasurement && cardiogramMeasurement->endTime() >= 1) {
    date = platform::Date(static_cast<double>(cardiogramMeasurement->endTime() / 1000));
    dateText = cardiogramReadingDateText(*cardiogramMeasurement);
  }
  graphData = CardiogramDataManager::graphEnvelope(c);
  afibAnalysis = c.afibAnalysis();
  if (afibAnalysis) {
    hr = afibAnalysis->hr();
    hrv = afibAnalysis->hrv();
    respirationRate = afibAnalysis->respirationRate();
    result = afibAnalysis->afib();
  }
}

void HistoryCardiogramViewModel::present(const std::optional<std::vector<Cardiogram>>& found) {
  CellModels models;
  if (found) {
    models.reserve(found->size());
    for (const auto& cardiogram : *found) {
      auto model = std::make_shared<HistoryCardiogramCellViewModel>(cardiogram);
      if (model->cardiogramMeasurement)
        model->measurementDate = model->cardiogramMeasurement->startTime();
      model->measurementLocalDate = cardiogram.localTime();
      models.push_back(std::move(model));
    }
  }
  std::stable_sort(models.begin(), models.end(), [](const auto& a, const auto& b) {
    return a->measurementLocalDate.value_or(0) > b->measurementLocalDate.value_or(0);
  });
  cardiogramReadingsList = std::move(models);
}

void HistoryCardiogramViewModel::loadAllReadings() {
  auto database = cardiogramhistory::openDatabase();
  if (!database) {
    cardiogramReadingsList.clear();
    return;
  }
  present(Cardiogram::all(true, **database));
}

void HistoryCardiogramViewModel::loadReadingsInSelectedRange() {
  std::optional<int64_t> end, start;
  if (selectedEndDate)
    end = milliseconds(*selectedEndDate);
  if (selectedStartDate)
    start = milliseconds(*selectedStartDate);
  auto database = cardiogramhistory::openDatabase();
  if (!database) {
    cardiogramReadingsList.clear();
    return;
  }
  present(Cardiogram::cardiograms(start, end, true, **database));
}

void HistoryCardiogramViewModel::resetPaging() {
  cardiogramDataList = cardiogramReadingsList;
  pageIndex = 0;
  cardiogramReadingsList.clear();
  if (!cardiogramDataList.empty())
    loadNextPage();
}

void HistoryCardiogramViewModel::loadNextPage() {
  if (cardiogramDataList.empty() || paginationLimit <= 0)
    return;
  isPaging = true;
  const size_t size = static_cast<size_t>(paginationLimit);
  const size_t first = static_cast<size_t>(std::max(pageIndex, 0)) * size;
  if (first < cardiogramDataList.size()) {
    const size_t last = std::min(first + size, cardiogramDataList.size());
    cardiogramReadingsList.insert(cardiogramReadingsList.end(),
                                  cardiogramDataList.begin() + static_cast<std::ptrdiff_t>(first),
                                  cardiogramDataList.begin() + static_cast<std::ptrdiff_t>(last));
  }
  ++pageIndex;
  isPaging = false;
}

}  // namespace vantaline
