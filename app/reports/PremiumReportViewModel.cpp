#include "reports/PremiumReportViewModel.h"

#include "platform/foundation/Calendar.h"

namespace vantaline {

PremiumReportViewModel::PremiumReportViewModel() : endDate(platform::Date::now()) {
  startDate = platform::Calendar::current()
                  .dateByAdding(platform::Calendar::Component::day, -defaultPeriodDays, endDate)
                  .value_or(endDate.addingTimeInterval(-defaultPeriodDays * 86400.0));
}

const std::string& questionnaireDisallowedCharacters() {
  static const std::string characters = "0123456789`~!@#$%^&*(:)_-={}[]|'<>,./?;";
  return characters;
}

bool isAllowedQuestionnaireText(std::string_view replacement) {
  return replacement.find_first_of(questionnaireDisallowedCharacters()) == std::string_view::npos;
}

}  // namespace vantaline
