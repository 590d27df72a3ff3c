#include "reports/NonMandatoryQuestions.h"

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"

namespace vantaline {

std::vector<platform::Dictionary> nonMandatoryQuestionSet(int64_t index) {
  const std::vector<platform::Dictionary> unreadable{platform::Dictionary()};
  auto path =
      platform::Bundle::main().pathForResource("PremiumReportNonMandatoryQuestions", "plist");
  if (!path)
    return unreadable;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return unreadable;
  const platform::Array& sets = *list->asArray();
  for (const auto& set : sets)
    if (!set.isDictionary())
      return unreadable;
  if (index < 0 || index >= static_cast<int64_t>(sets.size()))
    return {};
  return {*sets[static_cast<size_t>(index)].asDictionary()};
}

}  // namespace vantaline
