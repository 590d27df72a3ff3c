// PremiumReportNonMandatoryFieldViewModel: the optional answers of the extended report's
// questionnaire (family status, education, job description chosen or typed, chronic diseases with
// the oncology description, typed chronic conditions, other complaints) while the optional screen
// is open. It merges them with the mandatory answers the screen was given into the answers the
// screen uploads, and after an accepted upload stores the full set as the user's questionnaire.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Value.h"

namespace vantaline {

class UserQuestionnaire;

class PremiumReportNonMandatoryFieldViewModelDelegate {
 public:
  virtual ~PremiumReportNonMandatoryFieldViewModelDelegate() = default;
  virtual void didReceiveUploadResponse(const platform::Dictionary& response) = 0;
};

class PremiumReportNonMandatoryFieldViewModel {
 public:
  PremiumReportNonMandatoryFieldViewModel();

  std::optional<std::string> familyStatusValue;
  std::optional<std::string> levelOfEducationValue;
  std::optional<std::string> jobDescriptionValue;
  // When not empty, the job description answer in place of the chosen one.
  std::optional<std::string> jobDescriptionTextValue;
  // The chosen chronic diseases as listed (the oncology entry as the bare label).
  std::optional<std::vector<std::string>> diseasesArray = std::vector<std::string>();
  std::optional<std::vector<std::string>> otherDiseasesArray = std::vector<std::string>();
  std::optional<std::vector<std::string>> otherDiseasesComplaintsArray = std::vector<std::string>();
  std::optional<std::string> oncologyDescription;
  // The oncology label in force when the view model was made.
  std::string oncologyString;
  std::weak_ptr<PremiumReportNonMandatoryFieldViewModelDelegate> delegate;

  // The optional questions of the bundle's "PremiumReportNonMandatoryQuestions.plist"; one empty
  // question when the file is missing or no array of dictionaries.
  static std::vector<platform::Dictionary> loadNonMandatoryQuestions();

  // The mandatory answers of the stored questionnaire in their stored form ("ethnicity",
  // "recommendedBloodPressure", "geneticCvd", "cvdDisease" and "others" as lists of texts); empty
  // without one.
  static platform::Dictionary storedMandatoryAnswers();

  // Fills the answers from the stored questionnaire. A choice stored as its shown text (or its
  // key) comes back as that choice; a job description that names no choice was typed under the
  // last one; the described disease comes back on its entry with its description. A stored
  // disease no entry names is kept as it is.
  void load(const UserQuestionnaire& stored,
            const std::vector<std::string>& jobChoices,
            const std::vector<std::string>& diseaseTitles);

  // The chosen chronic diseases with the oncology description merged into the bare label (the
  // first one) when a description is typed.
  std::vector<std::string> chosenDiseases() const;
  // The full answers: the mandatory ones (stored form: "cvdDisease" and "others" as lists of
  // texts) with the optional ones, in the upload form (nested) or the stored form.
  platform::Dictionary answers(const platform::Dictionary& mandatoryAnswers, bool nested) const;
  // Stores the stored-form answers when "success" is true, then hands the delegate the response;
  // a store that fails hands it {"success": false} instead.
  void handleUploadResponse(const platform::Dictionary& response,
                            const platform::Dictionary& mandatoryAnswers);
};

}  // namespace vantaline
