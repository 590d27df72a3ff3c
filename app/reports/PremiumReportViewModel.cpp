#include "reports/PremiumReportViewModel.h"

#include <filesystem>

#include "platform/foundation/Calendar.h"
#include "platform/ui/PreviewController.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {

PremiumReportViewModel::PremiumReportViewModel() : endDate(platform::Date::now()) {
  startDate = platform::Calendar::current()
                  .dateByAdding(platform::Calendar::Component::day, -defaultPeriodDays, endDate)
                  .value_or(endDate.addingTimeInterval(-defaultPeriodDays * 86400.0));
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

void PremiumReportViewModel::writeReportFile(DownloadedReportStatus status) {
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
