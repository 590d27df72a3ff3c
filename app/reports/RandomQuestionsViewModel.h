// RandomQuestionsViewModel: the one optional questionnaire question the follow-up screen asks
// (view type 1 family status, 2 level of education, 3 job description, 4 chronic diseases) and the
// answer being given. It builds the stored questionnaire with that answer put in, and after an
// accepted upload stores it; the screen hears every upload answer. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

class RandomQuestionsViewModelDelegate {
 public:
  virtual ~RandomQuestionsViewModelDelegate() = default;
  virtual void didReceiveUploadResponse(const platform::Dictionary& response) = 0;
};

class RandomQuestionsViewModel {
 public:
  std::weak_ptr<RandomQuestionsViewModelDelegate> delegate;
  // The ticked chronic diseases, in the order ticked.
  std::optional<std::vector<std::string>> diseasesArray = std::vector<std::string>();
  std::string familyStatusValue;
  std::string theLevelOfEducation;
  std::string jobDescription;
  // The text typed for the last entry of the job list.
  std::string jobDescriptionTextValue;
  int selectedJobDescriptionIndex = 0;
  // The question: a list of one dictionary ("title", "listArray").
  std::vector<platform::Dictionary> premiumReports;

  // The question of the optional question list at that index (none outside the list).
  static std::vector<platform::Dictionary> loadQuestion(int64_t index);

  // The stored questionnaire with the answer of the view type put in, in the upload form (nested)
  // or the stored form; empty without a stored questionnaire.
  platform::Dictionary answers(int viewType, bool nested) const;
  // Stores the stored form when "success" is true, then hands the answer to the delegate; a store
  // that fails hands it {"success": false} instead.
  void handleUploadResponse(const platform::Dictionary& response, int viewType);
};

}  // namespace vantaline
