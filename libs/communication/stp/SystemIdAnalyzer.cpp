/*
 * Turns any non-empty System ID value into text; an absent value and an empty one both give
 * nullptr.
 */
#include "stp/SystemIdAnalyzer.h"

#include "stp/ZKMStpUtilities.h"

namespace velmo {

std::shared_ptr<SystemIdAnalyzer> SystemIdAnalyzer::analyze(
    const std::optional<platform::Data>& value) {
  if (!value || value->empty())
    return nullptr;
  auto result = std::make_shared<SystemIdAnalyzer>();
  result->mSystemId = ZKMStpUtilities::convertionDataToString(*value);
  return result;
}

}  // namespace velmo
