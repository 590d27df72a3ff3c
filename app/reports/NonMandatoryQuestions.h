// nonMandatoryQuestionSet: the health report questionnaire's one reader of its optional questions
// ("PremiumReportNonMandatoryQuestions.plist" in the main bundle, an array of dictionaries): the
// set at an index as a one-element list, passed through untouched; an index outside the list
// gives an empty list. A missing or malformed file (no array, or an element that is no
// dictionary) gives one empty dictionary. Nothing is reported.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

std::vector<platform::Dictionary> nonMandatoryQuestionSet(int64_t index);

}  // namespace vantaline
