// SelectRecipientsViewModel: the approved members a care-team report goes to and the request
// that sends it. The screen lists the members as read when its table was last counted
// (listedMembers); the request names the members of the chosen rows of that list, so a member
// approved or removed while the screen is open neither gets nor loses the report. Main thread
// only.
#pragma once

#include <optional>
#include <vector>

#include "data/CareTeamRecords.h"
#include "network/RequestPerformer.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class SelectRecipientsViewModel {
 public:
  std::optional<platform::Date> startDate;
  std::optional<platform::Date> endDate;
  // The rows of the table, as last read.
  std::vector<CareTeamMember> listedMembers;

  // Every stored member whose status is approved, in stored order.
  static std::vector<CareTeamMember> approvedMembers();
  // Reads the approved members into listedMembers.
  void reloadMembers();
  // {"careGivers" (the "careGiverId" of each listed row), "fromDate", "toDate" (milliseconds),
  // "locale", "shareInfo" (every stored feature whose "active" is 1), "timeZone" (seconds from
  // GMT now, as text), "timeZoneName"}.
  platform::Dictionary reportParameters(const std::vector<int>& rows) const;
  // Sends the report request for those rows; the completion gets the response envelope.
  void sendReport(const std::vector<int>& rows, ResponseCompletion completion) const;
};

}  // namespace vantaline
