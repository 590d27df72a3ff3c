// RandomQuestionsViewModel: the one optional questionnaire question the follow-up screen asks
// (view type 1 family status, 2 level of education, 3 job description, 4 chronic diseases) and the
// answer being given. It builds the stored questionnaire with that answer put in, uploads it and
// after an accepted upload stores it; the screen hears every upload answer. Without a stored
// questionnaire nothing is sent (an upload would empty the service's answers). Made with
// make_shared (uploadAnswers() holds it weakly). Main thread only.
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

class RandomQuestionsViewModel : public std::enable_shared_from_this<RandomQuestionsViewModel> {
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
  // Sends answers(viewType, true) inside the profile upload and hands the answer to
  // handleUploadResponse(); without a stored questionnaire sends nothing and the delegate hears
  // {"success": false}.
  void uploadAnswers(int viewType);
  // Stores the stored form when "success" is true, then hands the answer to the delegate; a store
  // that fails (logged), or a questionnaire gone since the upload, hands it {"success": false}.
  void handleUploadResponse(const platform::Dictionary& response, int viewType);
};

}  // namespace vantaline
