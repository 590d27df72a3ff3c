/*
 * Turns one set of optional answers into the two shapes the questionnaire needs: a nested one for
 * the upload and a flat one for storage. load() fills the fields from the stored questionnaire,
 * the screen then edits them, and answers() merges them with the mandatory answers. A described
 * disease travels as "label:description" in the stored form and is split again on loading, so
 * load(), chosenDiseases() and answers() have to agree on that colon. handleUploadResponse() saves
 * before it tells the delegate.
 */
#include "reports/PremiumReportNonMandatoryFieldViewModel.h"

#include <algorithm>

#include "data/UserQuestionnaire.h"
#include "logging/LogManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/PropertyList.h"
#include "reports/QuestionnaireUpload.h"
#include "ui/Localization.h"

namespace vantaline {
namespace nonmandatorymodel {

using platform::Array;
using platform::Dictionary;
using platform::Value;

// The texts of an array that holds texts only; empty for anything else.
std::vector<std::string> texts(const Value& value) {
  std::vector<std::string> out;
  const Array* items = value.asArray();
  if (!items)
    return out;
  for (const Value& item : *items) {
    const std::string* text = item.asString();
    if (!text)
      return {};
    // One item that is not a text empties the whole result, including the texts already gathered,
    // so a partly readable list is never passed on.
    out.push_back(*text);
  }
  return out;
}

Value textArray(const std::vector<std::string>& items) {
  Array out;
  for (const std::string& item : items)
    out.push_back(Value(item));
  return Value(std::move(out));
}

Dictionary localizedMarks(const std::vector<std::string>& items) {
  Dictionary out;
  // The localised text becomes the key, so two items with the same shown text end up as one mark.
  for (const std::string& item : items)
    out.set(localized(item), Value(int64_t{1}));
  return out;
}

// The entry of the list that is the answer, given as the entry or its shown text.
std::vector<std::string>::const_iterator namedEntry(const std::vector<std::string>& list,
                                                    const std::string& answer) {
  // The first match in list order wins. The iterator points into the caller's list, which must
  // outlive it.
  return std::find_if(list.begin(), list.end(), [&](const std::string& entry) {
    return entry == answer || localized(entry) == answer;
  });
}

}  // namespace nonmandatorymodel
using namespace nonmandatorymodel;

PremiumReportNonMandatoryFieldViewModel::PremiumReportNonMandatoryFieldViewModel()
    : oncologyString(questionnaireOncologyLabel()) {}

std::vector<Dictionary> PremiumReportNonMandatoryFieldViewModel::loadNonMandatoryQuestions() {
  const std::vector<Dictionary> unreadable{Dictionary()};
  auto path =
      platform::Bundle::main().pathForResource("PremiumReportNonMandatoryQuestions", "plist");
  if (!path)
    return unreadable;
  auto list = platform::PropertyList::parseFile(*path);
  if (!list || !list->isArray())
    return unreadable;
  // An empty array in the file counts as readable and gives an empty list, unlike a failure, which
  // gives one empty question.
  std::vector<Dictionary> out;
  for (const Value& question : *list->asArray()) {
    const Dictionary* fields = question.asDictionary();
    if (!fields)
      return unreadable;
    out.push_back(*fields);
  }
  return out;
}

Dictionary PremiumReportNonMandatoryFieldViewModel::storedMandatoryAnswers() {
  auto stored = UserQuestionnaire::latest();
  if (!stored || !*stored)
    return {};
  const UserQuestionnaire& questionnaire = **stored;
  // These are the keys answers() looks up. The two lists go through textArray() so that texts()
  // can read them back there.
  return Dictionary{{"ethnicity", Value(questionnaire.ethnicity())},
                    {"recommendedBloodPressure", Value(questionnaire.recommendedBp())},
                    {"geneticCvd", Value(questionnaire.geneticCvd())},
                    {"cvdDisease", textArray(questionnaire.diseasesList())},
                    {"others", textArray(questionnaire.otherDiseasesList())}};
}

void PremiumReportNonMandatoryFieldViewModel::load(const UserQuestionnaire& stored,
                                                   const std::vector<std::string>& jobChoices,
                                                   const std::vector<std::string>& diseaseTitles) {
  // An empty stored text leaves the field as it was, whereas the three lists at the end are
  // replaced even by empty ones.
  if (!stored.familyStatus().empty())
    familyStatusValue = stored.familyStatus();
  if (!stored.education().empty())
    levelOfEducationValue = stored.education();
  if (const std::string job = stored.jobDescription(); !job.empty()) {
    // Without any choices to compare with, the job counts as a chosen one. With choices A, B and
    // Other, a stored "Baker" matches none, so the choice becomes the shown text of Other and
    // "Baker" the typed text.
    if (jobChoices.empty() || namedEntry(jobChoices, job) != jobChoices.end()) {
      jobDescriptionValue = job;
    } else {
      jobDescriptionValue = localized(jobChoices.back());
      jobDescriptionTextValue = job;
    }
  }
  std::vector<std::string> diseases;
  for (const std::string& key : stored.chronicDiseasesList()) {
    // The split is at the first colon, so for a label L the key "L:a:b" gives the description
    // "a:b". A key whose prefix is not the label, or whose label is not listed, is looked up whole
    // below.
    if (const size_t colon = key.find(':'); colon != std::string::npos) {
      auto described = namedEntry(diseaseTitles, oncologyString);
      if (described != diseaseTitles.end() && key.substr(0, colon) == oncologyString) {
        diseases.push_back(*described);
        oncologyDescription = key.substr(colon + 1);
        continue;
      }
    }
    // A match is kept in the list's own spelling, so a disease stored as its shown text comes back
    // as the entry the list holds.
    auto listed = namedEntry(diseaseTitles, key);
    diseases.push_back(listed != diseaseTitles.end() ? *listed : key);
  }
  diseasesArray = diseases;
  otherDiseasesArray = stored.otherChronicDiseasesList();
  otherDiseasesComplaintsArray = stored.otherComplaintsDiseasesList();
}

std::vector<std::string> PremiumReportNonMandatoryFieldViewModel::chosenDiseases() const {
  // This is a copy, so diseasesArray keeps the bare label while the description is merged in.
  std::vector<std::string> chosen = diseasesArray.value_or(std::vector<std::string>());
  if (oncologyDescription && !oncologyDescription->empty())
    for (std::string& disease : chosen)
      // The list may hold the label or its localisation key.
      if (disease == oncologyString || localized(disease) == oncologyString) {
        // The label replaces a localisation key here, so label L with the description "x" becomes
        // "L:x", the form load() takes apart.
        disease = oncologyString + ":" + *oncologyDescription;
        break;
      }
  return chosen;
}

Dictionary PremiumReportNonMandatoryFieldViewModel::answers(const Dictionary& mandatoryAnswers,
                                                            bool nested) const {
  Dictionary out;
  // A mandatory answer that was not given stays absent from the result instead of being sent
  // empty.
  for (const char* key : {"ethnicity", "recommendedBloodPressure", "geneticCvd"})
    if (const Value* value = mandatoryAnswers.find(key))
      out.set(key, *value);
  const std::vector<std::string> chronic = chosenDiseases();
  if (nested) {
    // The upload form puts the typed "others" inside "cvdDisease" as marks. "cvdDisease" itself is
    // set even when nothing was chosen.
    Dictionary diseases = localizedMarks(texts(mandatoryAnswers.get("cvdDisease")));
    if (auto others = texts(mandatoryAnswers.get("others")); !others.empty())
      diseases.set("others", localizedMarks(others));
    out.set("cvdDisease", std::move(diseases));
    Dictionary chronicObject;
    for (const std::string& disease : chronic) {
      // An entry without a colon gets the mark 1 under its shown text. "L:x" becomes an object
      // under the label, {"1": "x"}.
      const size_t colon = disease.find(':');
      if (colon == std::string::npos)
        chronicObject.set(localized(disease), Value(int64_t{1}));
      else
        chronicObject.set(questionnaireOncologyLabel(),
                          Dictionary{{"1", Value(disease.substr(colon + 1))}});
    }
    if (otherDiseasesArray && !otherDiseasesArray->empty())
      chronicObject.set("others", localizedMarks(*otherDiseasesArray));
    out.set("chronicDisease", std::move(chronicObject));
  } else {
    for (const char* key : {"cvdDisease", "others"})
      if (const Value* value = mandatoryAnswers.find(key))
        out.set(key, *value);
    // The stored form writes an empty list too, so clearing the diseases is recorded. The typed
    // conditions get a key of their own here, because "others" already holds the mandatory ones.
    if (diseasesArray)
      out.set("chronicDisease", textArray(chronic));
    if (otherDiseasesArray)
      out.set("othersNonMandatory", textArray(*otherDiseasesArray));
  }
  if (familyStatusValue && !familyStatusValue->empty())
    out.set("familyStatus", Value(*familyStatusValue));
  if (levelOfEducationValue && !levelOfEducationValue->empty())
    out.set("education", Value(*levelOfEducationValue));
  // From here on both forms share the same keys. Typed text is tested first because a choice is
  // still set beside it.
  if (jobDescriptionTextValue && !jobDescriptionTextValue->empty())
    out.set("jobDescription", Value(*jobDescriptionTextValue));
  else if (jobDescriptionValue)
    out.set("jobDescription", Value(*jobDescriptionValue));
  if (otherDiseasesComplaintsArray && !otherDiseasesComplaintsArray->empty())
    out.set("otherHealthComplaints", textArray(*otherDiseasesComplaintsArray));
  return out;
}

void PremiumReportNonMandatoryFieldViewModel::handleUploadResponse(
    const Dictionary& response,
    const Dictionary& mandatoryAnswers) {
  Dictionary handed = response;
  // The && keeps a refused upload from being saved, and its response is passed on unchanged. The
  // save needs no delegate, so accepted answers are stored even when the screen has gone.
  if (isSuccessfulQuestionnaireResponse(response) &&
      !UserQuestionnaire::save(answers(mandatoryAnswers, false)))
    handed = Dictionary{{"success", Value(false)}};
  if (auto listener = delegate.lock())
    listener->didReceiveUploadResponse(handed);
}

}  // namespace vantaline
