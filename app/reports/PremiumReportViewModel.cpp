#include "reports/PremiumReportViewModel.h"

#include <cmath>
#include <filesystem>

#include "base/AppLanguage.h"
#include "network/ContentRequestTypes.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/PreviewController.h"
#include "reports/ReportServices.h"
#include "ui/DateHelpers.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace premiumreportmodel {

using platform::Calendar;

std::optional<platform::Date> addingDays(int days, platform::Date date) {
  return Calendar::current().dateByAdding(Calendar::Component::day, days, date);
}

// The calendar days from the first to the last moment, both days included.
int64_t dayCount(platform::Date from, platform::Date to) {
  return Calendar::current().dateComponents(Calendar::Component::day, from, to).day.value_or(0) +
         int64_t{1};
}

int64_t milliseconds(platform::Date date) {
  return static_cast<int64_t>(std::llround(date.timeIntervalSince1970 * 1000.0));
}

// The content file's dictionaries; none when it is missing or holds anything else.
std::optional<std::vector<platform::Dictionary>> contentFile() {
  auto path = platform::Bundle::main().pathForResource("PremiumReport", "plist");
  if (!path)
    return std::nullopt;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return std::nullopt;
  std::vector<platform::Dictionary> out;
  for (const auto& entry : *list->asArray()) {
    if (!entry.isDictionary())
      return std::nullopt;
    out.push_back(*entry.asDictionary());
  }
  return out;
}

std::string localizedText(const platform::Dictionary& content, const char* key) {
  const std::string* text = content.get(key).asString();
  return text ? replacingAppNamePlaceholder(localized(*text)) : std::string();
}

}  // namespace premiumreportmodel
namespace prm = premiumreportmodel;

PremiumReportViewModel::PremiumReportViewModel()
    : startDate(prm::addingDays(-defaultPeriodDays, platform::Date::now())),
      endDate(platform::Date::now()) {}

void PremiumReportViewModel::setStartDate(platform::Date date) {
  const auto now = platform::Date::now();
  startDate = date;
  if (date > endDate) {
    const auto yearLater = prm::addingDays(longestSpanDays, date).value_or(now);
    endDate = yearLater < now ? yearLater : now;
    numberOfDays = prm::dayCount(date, endDate);
    return;
  }
  numberOfDays = prm::dayCount(date, endDate);
  if (numberOfDays >= longestSpanDays + 1)
    endDate = prm::addingDays(longestSpanDays, date).value_or(now);
}

void PremiumReportViewModel::setEndDate(platform::Date date) {
  const auto now = platform::Date::now();
  endDate = date;
  const platform::Date start = startDate.value_or(now);
  if (date < start) {
    startDate = prm::addingDays(-longestSpanDays, date).value_or(now);
    numberOfDays = prm::dayCount(*startDate, date);
    return;
  }
  numberOfDays = prm::dayCount(start, date);
  if (numberOfDays >= longestSpanDays + 1)
    startDate = prm::addingDays(-longestSpanDays, date).value_or(now);
}

void PremiumReportViewModel::generateReport(const std::string& sendTo,
                                            const std::string& notes,
                                            bool sendMail) {
  const int64_t from = startDate ? prm::milliseconds(startOfDay(*startDate)) : 0;
  const int64_t to = prm::milliseconds(endOfDay(endDate));
  ReportServices::shared()->generateReport(
      from, to, sendMail, notes, sendTo, false,
      [weak = delegate, sendMail](const platform::Dictionary& response) {
        auto owner = weak.lock();
        if (!owner)
          return;
        if (sendMail)
          owner->didReceiveEmailReportResponse(response);
        else
          owner->didReceiveShowReportResponse(response);
      });
}

void PremiumReportViewModel::fetchPremiumReportContents(
    std::function<void(const platform::Dictionary&)> completion) {
  ReportServices::shared()->performContentsRequest(
      ContentsRequestType("premiumReport", appLocalizedLanguage()), std::move(completion));
}

std::vector<platform::Dictionary> PremiumReportViewModel::loadPremiumReports() {
  return prm::contentFile().value_or(std::vector<platform::Dictionary>{platform::Dictionary()});
}

PremiumReportViewModel::FeatureContent PremiumReportViewModel::premiumFeatureContent() {
  const auto file = prm::contentFile();
  if (!file || file->empty())
    return {};
  const platform::Dictionary& content = file->front();
  FeatureContent out;
  if (const platform::Array* keys = content.get("premiumList").asArray()) {
    std::vector<std::string> texts;
    for (const auto& key : *keys)
      if (const std::string* text = key.asString())
        texts.push_back(*text);
    // A list with anything but texts gives no lines.
    if (texts.size() == keys->size())
      for (size_t at : {size_t{2}, size_t{0}, size_t{1}})
        if (at < texts.size())
          out.features.push_back(localized(texts[at]));
  }
  out.header = platform::Dictionary{{"mainHeader", prm::localizedText(content, "title")},
                                    {"subHeader1Content", prm::localizedText(content, "hint")},
                                    {"subHeader1", prm::localizedText(content, "description")}};
  return out;
}

std::string PremiumReportViewModel::reportFileName(std::optional<int64_t> start,
                                                   std::optional<int64_t> end) {
  if (!start || !end)
    return {};
  const auto days =
      UserProfileManager::formatDayMonthDates({platform::Date(static_cast<double>(*start / 1000)),
                                               platform::Date(static_cast<double>(*end / 1000))});
  if (days.size() < 2)
    return {};
  return Utilities::formatted(localized("premium_report_pdf_file"), {days[0], days[1]});
}

void PremiumReportViewModel::downloadReport(DownloadedReportStatus status) {
  std::weak_ptr<DownloadReportDelegate> weakDelegate = downloadReportDelegate;
  const std::string remote = status.remoteURL, name = status.fileName, type = status.fileType,
                    folder = status.folderName;
  Utilities::downloadFile(
      remote, name, type, folder,
      [weakDelegate, status](std::optional<std::filesystem::path> written) mutable {
        if (written)
          status.downloadedURL = platform::ui::fileURLForPath(*written);
        if (auto delegate = weakDelegate.lock())
          delegate->reportDownloaded(status);
      });
}

const std::string& questionnaireDisallowedCharacters() {
  static const std::string characters = "0123456789`~!@#$%^&*(:)_-={}[]|'<>,./?;";
  return characters;
}

bool isAllowedQuestionnaireText(std::string_view replacement) {
  return replacement.find_first_of(questionnaireDisallowedCharacters()) == std::string_view::npos;
}

}  // namespace vantaline
