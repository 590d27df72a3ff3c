// ReportHistoryViewModel: the pages of the user's report history as the web service hands them
// out, and the key of the next page (empty: no further page). Its delegate gets the answers of
// the history and report-sending requests. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "platform/foundation/Value.h"

namespace vantaline {

class ReportHistoryViewModelDelegate {
 public:
  virtual ~ReportHistoryViewModelDelegate() = default;
  virtual void reportHistoryLoaded(const platform::Dictionary& response) = 0;
  virtual void reportSent(const platform::Dictionary& response) = 0;
};

class ReportHistoryViewModel {
 public:
  std::string nextPaginationKey;
  // Report dictionaries, in the order the owner keeps them.
  platform::Array premiumHistoryReportsList;
  std::weak_ptr<ReportHistoryViewModelDelegate> delegate;

  // Appends the page's report dictionaries (other entries are passed over).
  void appendReportPage(const platform::Array& page);
  // Latest "createdDate" first; a report without a numeric date goes last, in its old order.
  void sortByCreatedDateDescending();
};

}  // namespace vantaline
