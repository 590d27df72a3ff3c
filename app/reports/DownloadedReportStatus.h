// DownloadedReportStatus: a report file fetched from the web service: where it came from, the
// folder and name it is kept under in Documents, the period it covers, and where it landed
// (the temporary folder until a file was written).
#pragma once

#include <cstdint>
#include <string>

#include "base/ReportNotificationInfo.h"

namespace vantaline {

struct DownloadedReportStatus {
  ReportNotificationInfo::ReportType reportType = ReportNotificationInfo::ReportType::standard;
  std::string remoteURL;
  std::string fileName;
  std::string fileType;
  std::string folderName;
  // Milliseconds since 1970.
  int64_t fromDate = 0;
  int64_t toDate = 0;
  // A file address ("file:///...").
  std::string downloadedURL;
};

}  // namespace vantaline
