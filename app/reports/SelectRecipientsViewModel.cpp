#include "reports/SelectRecipientsViewModel.h"

#include <cmath>
#include <string>

#include "base/AppLanguage.h"
#include "network/ContentRequestTypes.h"
#include "platform/foundation/TimeZone.h"
#include "reports/ReportServices.h"

namespace vantaline {

namespace selectrecipients {

platform::Value milliseconds(const std::optional<platform::Date>& date) {
  return platform::Value(static_cast<int64_t>(
      std::llround(date.value_or(platform::Date()).timeIntervalSince1970 * 1000.0)));
}

}  // namespace selectrecipients

std::vector<CareTeamMember> SelectRecipientsViewModel::approvedMembers() {
  std::vector<CareTeamMember> approved;
  for (auto& member : CareTeamMember::fetchAll())
    if (member.status() == static_cast<int64_t>(CareTeamMemberStatus::approved))
      approved.push_back(std::move(member));
  return approved;
}

void SelectRecipientsViewModel::reloadMembers() {
  listedMembers = approvedMembers();
}

platform::Dictionary SelectRecipientsViewModel::reportParameters(
    const std::vector<int>& rows) const {
  platform::Array shareInfo;
  for (const auto& feature : CareTeamSupportedFeature::fetchAll()) {
    const platform::Dictionary entry = feature.toDictionary();
    const platform::Value active = entry.get("active");
    if (active.isInteger() && active.longLongValue() == 1)
      shareInfo.push_back(platform::Value(entry));
  }
  platform::Array careGivers;
  for (int row : rows)
    if (row >= 0 && static_cast<size_t>(row) < listedMembers.size())
      careGivers.push_back(platform::Value(platform::Dictionary{
          {"careGiverId",
           platform::Value(listedMembers[static_cast<size_t>(row)].careGiverId())}}));
  const auto zone = platform::TimeZone::current();
  return platform::Dictionary{{"careGivers", platform::Value(careGivers)},
                              {"fromDate", selectrecipients::milliseconds(startDate)},
                              {"locale", platform::Value(appLocalizedLanguage())},
                              {"shareInfo", platform::Value(shareInfo)},
                              {"timeZone", platform::Value(std::to_string(zone.secondsFromGMT()))},
                              {"timeZoneName", platform::Value(zone.identifier())},
                              {"toDate", selectrecipients::milliseconds(endDate)}};
}

void SelectRecipientsViewModel::sendReport(const std::vector<int>& rows,
                                           ResponseCompletion completion) const {
  ReportServices::shared()->performCareTeamRequest(
      CareTeamRequestType(CareTeamRequestType::Case::sendReport, reportParameters(rows)),
      std::move(completion));
}

}  // namespace vantaline
