// ReportHistoryViewModel: the report records of the user's report history as the web service
// hands them out (dictionaries, kept with every key), and the key of the next page (empty: no
// further page). It passes the answers of the list and re-send requests on to its delegate and
// drops them when there is none. Main thread only.
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Value.h"
#include "reports/DownloadedReportStatus.h"

namespace vantaline {

class ReportHistoryViewModelDelegate {
 public:
  virtual ~ReportHistoryViewModelDelegate() = default;
  virtual void didReceiveReportList(const platform::Dictionary& response) = 0;
  virtual void didReceiveResendResponse(const platform::Dictionary& response) = 0;
};

// The share report screen's side of a standard report file fetched for it.
class DownloadStandardReportDelegate {
 public:
  virtual ~DownloadStandardReportDelegate() = default;
  virtual void didDownloadStandardReport(const DownloadedReportStatus& status) = 0;
};

class ReportHistoryViewModel {
 public:
  // Height of the list's title header, in points.
  double reportHistoryHeightConstant = 50;
  std::weak_ptr<ReportHistoryViewModelDelegate> delegate;
  std::weak_ptr<DownloadStandardReportDelegate> downloadStandardReportDelegate;
  // Report dictionaries, in display order.
  platform::Array premiumHistoryReportsList;
  std::string nextPaginationKey;

  // Appends the page's report dictionaries unchanged, in order (other entries are passed over).
  void appendReports(const platform::Array& reports);
  // Latest "createdDate" first; a report without a numeric date goes last, in its old order.
  void sortByCreatedDateDescending();
  // The list answer: false unless "success" is true; otherwise the next page's key (empty when
  // the answer has none), the page's reports appended when "data" is a list of them, and the
  // whole list sorted.
  bool takeReportListAnswer(const platform::Dictionary& response);
  // Marks the listed report of that "reportId" in progress ("status" "INPROGRESS"); false when
  // no listed report has it.
  bool markReportInProgress(const std::string& reportId);
  // Gives the listed report of that "reportId" back the status it had before it was marked in
  // progress (none: no "status"), while it is still marked so; false otherwise.
  bool restoreReportStatus(const std::string& reportId, const platform::Value& status);
  // The listed report's "reportId" when it is a text, else the empty text.
  static std::string reportId(const platform::Value& report);

  void handleReportListResponse(const platform::Dictionary& response);
  void handleResendResponse(const platform::Dictionary& response);
  // The answer's "reportURL" when "success" is true and the address is a text; none otherwise.
  // The callback runs once, at once.
  static void reportURL(const platform::Dictionary& response,
                        const std::function<void(std::optional<std::string>)>& completion);
};

}  // namespace vantaline
