/*
 * Decides which addresses a report may be fetched from, checks that a fetched file is there, and
 * presents it in a share sheet or a full-screen preview. Nothing is kept between calls: the
 * service address, language and region are looked up each time. The share sheet takes its subject
 * from the two days of the period and clears the report folder once it finishes, while the preview
 * leaves closing to the caller's callback.
 */
#include "reports/ReportFiles.h"

#include <filesystem>
#include <optional>

#include "base/AppLanguage.h"
#include "network/RegionAddresses.h"
#include "platform/net/NetworkSettings.h"
#include "platform/net/URL.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PreviewController.h"
#include "platform/ui/Screen.h"
#include "reports/CustomShareSheet.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/NorthAmericaRegion.h"

namespace vantaline {

namespace reportfiles {

// A configured address wins over the region's. The region's baseURL is a callable that may be
// unset, hence the test before the call; with neither there is no base, and isValidReportAddress()
// accepts https alone.
std::optional<std::string> webServiceBase() {
  if (auto configured = platform::net::NetworkSettings::webServiceBaseURL())
    return configured;
  const auto& region = regionAddresses();
  return region.baseURL ? region.baseURL() : std::nullopt;
}

}  // namespace reportfiles

bool isValidReportAddress(const std::string& address) {
  auto url = platform::net::URL::parse(address);
  if (!url)
    return false;
  if (url->scheme() == "https")
    return true;
  auto base = reportfiles::webServiceBase();
  auto service = base ? platform::net::URL::parse(*base) : std::nullopt;
  // Scheme, host and port must all match, while the path is not compared: a base on http port 8080
  // admits any path there, but nothing on port 8081.
  return service && service->scheme() == url->scheme() && service->host() == url->host() &&
         service->port() == url->port();
}

bool isDownloadedFile(const std::string& fileURL) {
  auto path = platform::ui::filePathFromURL(fileURL);
  // With an error code passed in, is_regular_file() returns false for a missing or unreadable path
  // instead of throwing.
  std::error_code ignored;
  return path && std::filesystem::is_regular_file(*path, ignored);
}

std::string reportSubjectDate(platform::Date date) {
  const std::string language = appLocalizedLanguage();
  const std::string numeric = numericDateString(date, language, isNorthAmericaRegion());
  const std::string reformatted = reformatDateString(numeric, language, false, false, false, false);
  // Reformatting that yields nothing falls back to the numeric date, so the subject does not lose
  // its day.
  return reformatted.empty() ? numeric : reformatted;
}

void presentReportShareSheet(platform::ui::ViewController& screen,
                             const std::string& fileURL,
                             platform::Date from,
                             platform::Date to) {
  auto sheet = std::make_shared<CustomShareSheet>(std::vector<platform::ui::ActivityItem>{
      platform::ui::ActivityItem::text(""), platform::ui::ActivityItem::url(fileURL)});
  sheet->setValue(Utilities::formatted(localized("share_report_offline_mail_subject"),
                                       {reportSubjectDate(from), reportSubjectDate(to)}),
                  "Subject");
  sheet->excludedActivityTypes = {platform::ui::ActivityType::addToReadingList};
  // Both arguments are ignored, so the folder is emptied whether the user shared the file or
  // cancelled. A file kept there must not be needed after the sheet closes.
  sheet->completionWithItemsHandler = [](std::optional<std::string>, bool) {
    (void)Utilities::removeAllFiles("StandardReport");
  };
  const auto& main = platform::ui::Screen::main();
  if (main.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::pad) {
    // The anchor is an empty rectangle at half the screen's width and height, for example (512,
    // 384) on a 1024 by 768 screen. It is read in the coordinates of the screen's view, so it is
    // the middle when that view fills the screen.
    const auto bounds = main.bounds();
    sheet->modalPresentationStyle = platform::ui::ModalPresentationStyle::popover;
    sheet->popoverAnchor = platform::ui::ActivityViewController::PopoverAnchor{
        screen.view(), platform::ui::Rect(bounds.size.width / 2, bounds.size.height / 2, 0, 0), 0};
  }
  screen.present(sheet, true);
}

void setReportTypeTitle(platform::ui::ViewController& preview, bool standard) {
  preview.setTitle(localized(standard ? "share_report_standard_report" : "def_premium_reports"));
}

void presentReportPreview(platform::ui::ViewController& screen,
                          const std::shared_ptr<platform::ui::PreviewController>& preview,
                          const std::string& title,
                          std::function<void()> done) {
  // The button owns the callback, which must not be empty, since calling an empty std::function
  // throws. Nothing here dismisses the preview, so the callback has to do it.
  auto doneItem = std::make_shared<platform::ui::BarButtonItem>(
      localized("def_done"), [done = std::move(done)](platform::ui::BarButtonItem&) { done(); });
  doneItem->style = platform::ui::BarButtonItemStyle::done;
  preview->navigationItem().setLeftBarButtonItem(doneItem);
  if (!title.empty())
    preview->setTitle(title);
  auto navigation = platform::ui::NavigationController::create(preview);
  navigation->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  screen.present(navigation, true);
}

}  // namespace vantaline
