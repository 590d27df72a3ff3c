// PremiumReportMandatoryFieldViewModel: the answers of the mandatory part of the extended report's
// questionnaire (ethnicity, cardiovascular diseases and typed conditions, a recommended 120/80
// target, cardiovascular disease among relatives), and when an existing questionnaire is edited
// its optional answers too. It fills itself from the stored questionnaire, says whether the
// answers suffice, builds them in the upload and the stored form, and stores them after an
// accepted upload. The screen's personal-details state lives in the personal details view model.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/UserQuestionnaire.h"
#include "platform/foundation/Value.h"

namespace vantaline {

class PremiumReportMandatoryFieldViewModelDelegate {
 public:
  virtual ~PremiumReportMandatoryFieldViewModelDelegate() = default;
  virtual void didReceiveUploadResponse(const platform::Dictionary& response) = 0;
};

class PremiumReportMandatoryFieldViewModel {
 public:
  // Positions (from 0) of the ethnicity and the relatives' question in the question list.
  static constexpr size_t ethnicityQuestion = 3;
  static constexpr size_t relativesQuestion = 9;

  // Row heights of the screen's personal-detail questions when they are asked (height and weight
  // grow by 20 while an error line shows), and the feet and inch rows chosen when no height is.
  double genderAndDOBHeightValue = 70;
  double heightAndWeightHeightValue = 92;
  int defaultFeetIndex = 0;
  int defaultInchIndex = 4;
  std::optional<std::string> ethnicityValue;
  // Chosen diseases, key to 1; the upload form adds "others" (the typed conditions).
  std::optional<platform::Dictionary> diseasesArray = platform::Dictionary();
  std::optional<platform::Dictionary> otherDiseasesArray = platform::Dictionary();
  bool isRecommendedBp = false;
  bool hasRecommendedBp = false;
  std::optional<std::string> relativeDiseasesValue;
  std::string multipleEthnicitiesTitle = "Multiple ethnicity / Other (please specify)";
  std::optional<UserQuestionnaire> userQuestion;
  std::weak_ptr<PremiumReportMandatoryFieldViewModelDelegate> delegate;
  std::optional<std::string> familyStatusValue;
  std::optional<std::string> levelOfEducationValue;
  std::optional<std::string> jobDescriptionValue;
  std::optional<platform::Dictionary> chronicDiseasesArray = platform::Dictionary();
  std::optional<platform::Dictionary> otherChronicDiseasesArray = platform::Dictionary();
  std::optional<std::vector<std::string>> otherDiseasesComplaintsArray = std::vector<std::string>();
  std::optional<std::string> oncologyDescription;
  std::string ethnicityTextValue;
  std::optional<int64_t> selectedIndexEthnicity;
  std::vector<platform::Dictionary> premiumReportsMandatoryQuestion;
  std::optional<std::string> relativeDiseasesIdValue;
  // Filled from a stored questionnaire: its optional answers are carried along and sent and
  // stored with the mandatory ones, so that passing this step again keeps them.
  bool carriesStoredAnswers = false;

  // The bundle's "PremiumReportMandatoryQuestions.plist"; one empty question when it is missing
  // or no array of dictionaries.
  static std::vector<platform::Dictionary> loadMandatoryQuestions();
  // The `key` text of every choice of the question's "listArray" that has it; none when there is
  // no list of text-to-text dictionaries.
  static std::optional<std::vector<std::string>> listArrayValues(
      const platform::Dictionary& question,
      const std::string& key);
  static std::optional<std::vector<std::string>> optionIds(const platform::Dictionary& question) {
    return listArrayValues(question, "id");
  }
  static std::optional<std::vector<std::string>> optionTexts(const platform::Dictionary& question) {
    return listArrayValues(question, "value");
  }

  // Adds the stored answers. A question list too short for the ethnicity or the relatives'
  // question leaves that answer's row unset.
  void load(const UserQuestionnaire& stored);
  void loadRelativeDiseasesText(const UserQuestionnaire& stored);
  // Whether the next step may be taken with these profile texts and the typed weight.
  bool canProceed(const std::string& gender,
                  const std::string& dateOfBirth,
                  const std::string& height,
                  const std::string& weight) const;
  // The answers in the upload form (nested; the typed conditions then go as "others" inside
  // "cvdDisease") or the stored form (the typed conditions as a list); the optional answers when
  // editing or when they came from the stored questionnaire. The answers themselves are left as
  // they are.
  platform::Dictionary answers(bool isEditing, bool nested) const;
  // The ethnicity answer: the chosen id, or for the choice that asks to specify the text typed for
  // it (trimmed; the id when nothing but blanks was typed).
  std::string answeredEthnicity() const;
  // Stores the stored-form answers when "success" is true, then hands the delegate the response
  // ({"success": false} when the store failed).
  void handleUploadResponse(const platform::Dictionary& response, bool isEditing);
};

}  // namespace vantaline
