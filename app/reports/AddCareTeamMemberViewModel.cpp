#include "reports/AddCareTeamMemberViewModel.h"

#include "logging/LogManager.h"
#include "platform/db/Database.h"
#include "reports/CareTeamManager.h"

namespace vantaline {

AddCareTeamMemberViewModel::AddCareTeamMemberViewModel()
    : careTeamMembers(std::vector<std::shared_ptr<MemberInfo>>{std::make_shared<MemberInfo>()}) {
  (void)CareTeamManager::shared();
  supportedFeature.emplace();
  auto database = platform::db::Database::open();
  if (!database) {
    LogManager::addError(database.error(), "AddCareTeamMemberViewModel: the supported features");
    return;
  }
  supportedFeature = (*database)->objects<CareTeamSupportedFeature>().toVector();
  if (supportedFeature->empty())
    return;
  // Each feature is stored again with its own selection; the stored values do not change.
  auto written = (*database)->writeSilently([&] {
    for (auto& feature : *supportedFeature) {
      feature.setActive(feature.active());
      (*database)->add(feature, platform::db::UpdatePolicy::modified);
    }
  });
  if (!written)
    LogManager::addError(written.error(), "AddCareTeamMemberViewModel: storing the features");
}

}  // namespace vantaline
