#include "reports/PremiumReportMandatoryFieldViewModel.h"

#include <algorithm>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "region/RegionSettingsManager.h"
#include "reports/QuestionnaireUpload.h"
#include "ui/Localization.h"
#include "ui/Utilities.h"
#include "user/UserProfileManager.h"

namespace vantaline {
namespace mandatorymodel {

using platform::Array;
using platform::Dictionary;
using platform::Value;

bool isMissingText(const std::optional<std::string>& text) {
  return !text || text->empty();
}

std::string dontKnowText() {
  return localized("def_dont_know");
}

Value mandatoryTextList(const std::vector<std::string>& items) {
  Array out;
  for (const std::string& item : items)
    out.push_back(Value(item));
  return Value(std::move(out));
}

}  // namespace mandatorymodel
using namespace mandatorymodel;

std::vector<Dictionary> PremiumReportMandatoryFieldViewModel::loadMandatoryQuestions() {
  const std::vector<Dictionary> unreadable{Dictionary()};
  auto path = platform::Bundle::main().pathForResource("PremiumReportMandatoryQuestions", "plist");
  if (!path)
    return unreadable;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return unreadable;
  std::vector<Dictionary> out;
  for (const Value& question : *list->asArray()) {
    const Dictionary* fields = question.asDictionary();
    if (!fields)
      return unreadable;
    out.push_back(*fields);
  }
  return out;
}

std::optional<std::vector<std::string>> PremiumReportMandatoryFieldViewModel::listArrayValues(
    const Dictionary& question,
    const std::string& key) {
  const Value list = question.get("listArray");
  const Array* choices = list.asArray();
  if (!choices)
    return std::nullopt;
  std::vector<std::string> out;
  for (const Value& choice : *choices) {
    const Dictionary* fields = choice.asDictionary();
    if (!fields)
      return std::nullopt;
    for (const auto& [name, value] : *fields)
      if (!value.isString())
        return std::nullopt;
    if (const std::string* text = fields->get(key).asString())
      out.push_back(*text);
  }
  return out;
}

void PremiumReportMandatoryFieldViewModel::load(const UserQuestionnaire& stored) {
  carriesStoredAnswers = true;
  const auto& questions = premiumReportsMandatoryQuestion;
  if (questions.size() > ethnicityQuestion) {
    const std::vector<std::string> ids =
        optionIds(questions[ethnicityQuestion]).value_or(std::vector<std::string>());
    const std::string ethnicity = stored.ethnicity();
    auto found = std::find(ids.begin(), ids.end(), ethnicity);
    // A stored text that is no id was typed for the choice that asks to specify: it comes back
    // on that choice, wherever the list puts it; without such a choice, on the last one.
    const auto specify = std::find(ids.begin(), ids.end(), multipleEthnicitiesTitle);
    if (found == ids.end() && !ethnicity.empty() && specify != ids.end())
      found = specify;
    if (found != ids.end() && *found == ethnicity) {
      selectedIndexEthnicity = found - ids.begin();
      ethnicityValue = ethnicity;
    } else if (found != ids.end()) {
      selectedIndexEthnicity = found - ids.begin();
      ethnicityTextValue = ethnicity;
      ethnicityValue = *found;
    } else {
      selectedIndexEthnicity = static_cast<int64_t>(ids.size()) - 1;
      ethnicityTextValue = ethnicity;
      ethnicityValue = ids.empty() ? std::nullopt : std::optional<std::string>(ids.back());
    }
  }
  isRecommendedBp = stored.recommendedBp() == "120/80";
  hasRecommendedBp = true;
  relativeDiseasesValue = stored.geneticCvd();
  loadRelativeDiseasesText(stored);
  for (const std::string& key : stored.diseasesList())
    if (diseasesArray)
      diseasesArray->set(key, Value(int64_t{1}));
  for (const std::string& key : stored.otherDiseasesList())
    if (otherDiseasesArray)
      otherDiseasesArray->set(key, Value(int64_t{1}));
  familyStatusValue = stored.familyStatus();
  levelOfEducationValue = stored.education();
  jobDescriptionValue = stored.jobDescription();
  for (const std::string& key : stored.chronicDiseasesList())
    if (chronicDiseasesArray)
      chronicDiseasesArray->set(key, Value(int64_t{1}));
  for (const std::string& key : stored.otherChronicDiseasesList())
    if (otherChronicDiseasesArray)
      otherChronicDiseasesArray->set(key, Value(int64_t{1}));
  for (const std::string& key : stored.otherComplaintsDiseasesList())
    if (otherDiseasesComplaintsArray)
      otherDiseasesComplaintsArray->push_back(key);
}

void PremiumReportMandatoryFieldViewModel::loadRelativeDiseasesText(
    const UserQuestionnaire& stored) {
  if (premiumReportsMandatoryQuestion.size() <= relativesQuestion)
    return;
  const Dictionary& question = premiumReportsMandatoryQuestion[relativesQuestion];
  const std::vector<std::string> ids = optionIds(question).value_or(std::vector<std::string>());
  const std::vector<std::string> texts = optionTexts(question).value_or(std::vector<std::string>());
  auto found = std::find(ids.begin(), ids.end(), stored.geneticCvd());
  const size_t position = found == ids.end() ? 0 : static_cast<size_t>(found - ids.begin());
  relativeDiseasesIdValue = position < texts.size() ? localized(texts[position]) : std::string();
}

bool PremiumReportMandatoryFieldViewModel::canProceed(const std::string& gender,
                                                      const std::string& dateOfBirth,
                                                      const std::string& height,
                                                      const std::string& weight) const {
  if (diseasesArray && diseasesArray->empty() && otherDiseasesArray && otherDiseasesArray->empty())
    return false;
  const bool emea =
      UserProfileManager::isEMEACountry(RegionSettingsManager::shared().selectedCountry());
  if (isMissingText(ethnicityValue) && !emea)
    return false;
  if (isMissingText(relativeDiseasesValue) || gender.empty() || dateOfBirth.empty() ||
      height.empty() || weight.empty())
    return false;
  if (emea || !ethnicityValue || *ethnicityValue != multipleEthnicitiesTitle)
    return true;
  return !ethnicityTextValue.empty();
}

std::string PremiumReportMandatoryFieldViewModel::answeredEthnicity() const {
  if (!ethnicityValue)
    return {};
  if (*ethnicityValue != multipleEthnicitiesTitle)
    return *ethnicityValue;
  const std::string typed = Utilities::trimmed(ethnicityTextValue);
  return typed.empty() ? *ethnicityValue : typed;
}

Dictionary PremiumReportMandatoryFieldViewModel::answers(bool isEditing, bool nested) const {
  Dictionary out;
  if (ethnicityValue)
    out.set("ethnicity", Value(answeredEthnicity()));
  out.set("recommendedBloodPressure", Value(isRecommendedBp ? "120/80" : dontKnowText()));
  if (relativeDiseasesValue)
    out.set("geneticCvd", Value(*relativeDiseasesValue));
  const bool typedConditions = otherDiseasesArray && !otherDiseasesArray->empty();
  if (nested) {
    // The typed conditions go inside the sent copy only: the answers keep what the rows show, so
    // a refused upload followed by a crossed-out condition neither counts nor sends it.
    if (diseasesArray) {
      Dictionary sent = *diseasesArray;
      if (typedConditions)
        sent.set("others", *otherDiseasesArray);
      out.set("cvdDisease", std::move(sent));
    }
  } else {
    std::vector<std::string> diseases;
    std::vector<std::string> others;
    for (const auto& [key, value] : diseasesArray.value_or(Dictionary())) {
      if (const Dictionary* typed = value.asDictionary())
        for (const auto& [other, mark] : *typed)
          others.push_back(other);
      else
        diseases.push_back(key);
    }
    if (others.empty() && typedConditions)
      for (const auto& [other, mark] : *otherDiseasesArray)
        others.push_back(other);
    if (!diseases.empty())
      out.set("cvdDisease", mandatoryTextList(diseases));
    else if (diseasesArray)
      out.set("cvdDisease", *diseasesArray);
    if (!others.empty())
      out.set("others", mandatoryTextList(others));
    else if (otherDiseasesArray)
      out.set("others", *otherDiseasesArray);
  }
  if (!isEditing && !carriesStoredAnswers)
    return out;
  if (!isMissingText(familyStatusValue))
    out.set("familyStatus", Value(*familyStatusValue));
  if (!isMissingText(levelOfEducationValue))
    out.set("education", Value(*levelOfEducationValue));
  if (!isMissingText(jobDescriptionValue))
    out.set("jobDescription", Value(*jobDescriptionValue));
  const Dictionary chronic = chronicDiseasesArray.value_or(Dictionary());
  const Dictionary otherChronic = otherChronicDiseasesArray.value_or(Dictionary());
  if (nested) {
    if (!chronic.empty()) {
      Dictionary object;
      for (const auto& [key, value] : chronic) {
        const size_t colon = key.find(':');
        if (colon == std::string::npos)
          object.set(key, value);
        else
          object.set(questionnaireOncologyLabel(), Dictionary{{"1", Value(key.substr(colon + 1))}});
      }
      if (!otherChronic.empty()) {
        Dictionary marks;
        for (const auto& [key, value] : otherChronic)
          marks.set(key, Value(int64_t{1}));
        object.set("others", std::move(marks));
      }
      out.set("chronicDisease", std::move(object));
    }
  } else {
    std::vector<std::string> diseases;
    std::vector<std::string> others;
    for (const auto& [key, value] : chronic) {
      if (const Dictionary* typed = value.asDictionary())
        for (const auto& [other, mark] : *typed)
          others.push_back(other);
      else
        diseases.push_back(key);
    }
    if (!diseases.empty())
      out.set("chronicDisease", mandatoryTextList(diseases));
    else if (!chronic.empty())
      out.set("chronicDisease", chronic);
    if (!others.empty())
      out.set("othersNonMandatory", mandatoryTextList(others));
    else if (!otherChronic.empty())
      out.set("othersNonMandatory", otherChronic);
  }
  if (otherDiseasesComplaintsArray && !otherDiseasesComplaintsArray->empty())
    out.set("otherHealthComplaints", mandatoryTextList(*otherDiseasesComplaintsArray));
  return out;
}

void PremiumReportMandatoryFieldViewModel::handleUploadResponse(const Dictionary& response,
                                                                bool isEditing) {
  Dictionary handed = response;
  if (isSuccessfulQuestionnaireResponse(response) &&
      !UserQuestionnaire::save(answers(isEditing, false)))
    handed = Dictionary{{"success", Value(false)}};
  if (auto listener = delegate.lock())
    listener->didReceiveUploadResponse(handed);
}

}  // namespace vantaline
