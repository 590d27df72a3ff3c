// Report files as the report screens hand them on: which addresses a report is fetched from
// (https, or the web service's own address), whether a fetch left a file, the days of a period
// in the mail subject, and the share sheet and full-screen preview a report file opens in. Main
// thread only.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/Date.h"
#include "ui/PlatformUiForward.h"

namespace platform::ui {
class PreviewController;
}

namespace vantaline {

// A report is fetched only over https or from the web service's own address (same scheme, host
// and port: the configured one, else the selected region's).
bool isValidReportAddress(const std::string& address);
// True when the address names a file that exists (not a folder).
bool isDownloadedFile(const std::string& fileURL);
// A day of a report's period for the mail subject, as the user's region writes dates (the
// numeric date: it does not read back with the long template).
std::string reportSubjectDate(platform::Date date);
// The file with an empty text in the share sheet: the subject "share_report_offline_mail_subject"
// with the period's two days, no add-to-reading-list, the folder "StandardReport" emptied when the
// sheet finishes; on an iPad a popover at the middle of the screen without an arrow.
void presentReportShareSheet(platform::ui::ViewController& screen,
                             const std::string& fileURL,
                             platform::Date from,
                             platform::Date to);
// The preview in a navigation controller shown full screen, its left button "def_done" (done
// style) calling `done`; an empty title leaves the preview's own.
// Titles a report's preview: the localised "share_report_standard_report" for a standard report,
// "def_premium_reports" for a premium one.
void setReportTypeTitle(platform::ui::ViewController& preview, bool standard);

void presentReportPreview(platform::ui::ViewController& screen,
                          const std::shared_ptr<platform::ui::PreviewController>& preview,
                          const std::string& title,
                          std::function<void()> done);

}  // namespace vantaline
