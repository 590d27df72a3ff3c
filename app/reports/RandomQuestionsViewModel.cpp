/*
 * Merges the one answer being given into the latest stored questionnaire, in a nested shape for
 * the upload and a flatter one for the store. uploadAnswers() sends the nested form, and its reply
 * goes to handleUploadResponse(), which builds the other form afresh, saves it if the reply counts
 * as successful and then tells the delegate. Both builds read the answer fields when they run, so
 * these and premiumReports must still hold the answer when the reply arrives. An empty result from
 * answers() means no stored questionnaire, and both callers report that as a failure.
 */
#include "reports/RandomQuestionsViewModel.h"

#include "data/UserQuestionnaire.h"
#include "logging/LogManager.h"
#include "reports/NonMandatoryQuestions.h"
#include "reports/QuestionnaireUpload.h"

namespace vantaline {

namespace randomquestionsmodel {

using platform::Array;
using platform::Dictionary;
using platform::Value;

Value textList(const std::vector<std::string>& items) {
  Array out;
  for (const std::string& item : items)
    out.push_back(Value(item));
  return Value(std::move(out));
}

// Each text becomes a key with the value 1, so a repeated text leaves one entry: "a", "b", "a"
// gives {a: 1, b: 1}.
Dictionary marks(const std::vector<std::string>& items) {
  Dictionary out;
  for (const std::string& item : items)
    out.set(item, Value(int64_t{1}));
  return out;
}

// The number of texts of the question's "listArray"; 0 when it is missing or holds anything else.
int64_t textCount(const std::vector<Dictionary>& question) {
  if (question.empty())
    return 0;
  const Value list = question.front().get("listArray");
  const Array* items = list.asArray();
  if (!items)
    return 0;
  // A single entry that is not a text makes the whole count 0; the last-entry test in answers()
  // then compares with -1.
  for (const Value& item : *items)
    if (!item.isString())
      return 0;
  return static_cast<int64_t>(items->size());
}

}  // namespace randomquestionsmodel
using namespace randomquestionsmodel;

std::vector<Dictionary> RandomQuestionsViewModel::loadQuestion(int64_t index) {
  return nonMandatoryQuestionSet(index);
}

Dictionary RandomQuestionsViewModel::answers(int viewType, bool nested) const {
  auto stored = UserQuestionnaire::latest();
  if (!stored || !*stored)
    return {};
  const UserQuestionnaire& q = **stored;
  Dictionary out{{"ethnicity", Value(q.ethnicity())},
                 {"recommendedBloodPressure", Value(q.recommendedBp())},
                 {"geneticCvd", Value(q.geneticCvd())}};
  const auto diseases = q.diseasesList();
  const auto others = q.otherDiseasesList();
  if (nested) {
    Dictionary cvd = marks(diseases);
    if (!others.empty())
      cvd.set("others", marks(others));
    out.set("cvdDisease", std::move(cvd));
  } else {
    out.set("cvdDisease", textList(diseases));
    out.set("others", textList(others));
  }
  // For the question being asked only the new answer counts: if it is empty the key is left out,
  // and the kept value is not used in its place. The other questions pass on their kept value.
  auto answer = [&](int type, const char* key, const std::string& given, const std::string& kept) {
    if (viewType == type) {
      if (!given.empty())
        out.set(key, Value(given));
    } else if (!kept.empty()) {
      out.set(key, Value(kept));
    }
  };
  answer(1, "familyStatus", familyStatusValue, q.familyStatus());
  answer(2, "education", theLevelOfEducation, q.education());
  // The last list entry stands for typed text: with five options, index 4 takes
  // jobDescriptionTextValue and 0 to 3 take jobDescription. Here the key is set even when the text
  // is empty.
  if (viewType == 3)
    out.set("jobDescription", Value(selectedJobDescriptionIndex == textCount(premiumReports) - 1
                                        ? jobDescriptionTextValue
                                        : jobDescription));
  else if (!q.jobDescription().empty())
    out.set("jobDescription", Value(q.jobDescription()));
  // The follow-up chronic-disease answer replaces the stored chronic diseases; the other chronic
  // conditions typed earlier travel on either way.
  const auto otherChronic = q.otherChronicDiseasesList();
  if (nested) {
    Dictionary chronic;
    if (viewType == 4) {
      chronic = marks(diseasesArray.value_or(std::vector<std::string>()));
    } else {
      for (const std::string& key : q.chronicDiseasesList()) {
        // A stored entry with a colon carries typed text: "x:abc" goes under the oncology label as
        // {"1": "abc"}. The split is at the first colon, so later ones stay in the text.
        const size_t colon = key.find(':');
        if (colon == std::string::npos)
          chronic.set(key, Value(int64_t{1}));
        else
          chronic.set(questionnaireOncologyLabel(),
                      Dictionary{{"1", Value(key.substr(colon + 1))}});
      }
    }
    if (!otherChronic.empty())
      chronic.set("others", marks(otherChronic));
    // With nothing ticked and no other conditions, the chronic question leaves the key out; for
    // the other view types an empty dictionary still goes along.
    if (viewType != 4 || !chronic.empty())
      out.set("chronicDisease", std::move(chronic));
  } else {
    if (viewType != 4)
      out.set("chronicDisease", textList(q.chronicDiseasesList()));
    else if (diseasesArray && !diseasesArray->empty())
      out.set("chronicDisease", marks(*diseasesArray));
    out.set("othersNonMandatory", textList(otherChronic));
  }
  out.set("otherHealthComplaints", textList(q.otherComplaintsDiseasesList()));
  return out;
}

void RandomQuestionsViewModel::uploadAnswers(int viewType) {
  Dictionary sent = answers(viewType, true);
  // answers() fills in three keys as soon as a questionnaire exists, so empty can only mean that
  // none is stored. The delegate then hears the failure before this call returns.
  if (sent.empty()) {
    LogManager::addLog("", "Follow-up question: no stored questionnaire, nothing sent");
    handleUploadResponse(Dictionary{{"success", Value(false)}}, viewType);
    return;
  }
  // The model is held weakly, so a reply that arrives after it is gone is neither stored nor
  // reported.
  uploadQuestionnaireAnswers(std::move(sent), questionnaireConsentFlag(),
                             [weak = weak_from_this(), viewType](const Dictionary& response) {
                               if (auto model = weak.lock())
                                 model->handleUploadResponse(response, viewType);
                             });
}

void RandomQuestionsViewModel::handleUploadResponse(const Dictionary& response, int viewType) {
  Dictionary handed = response;
  if (isSuccessfulQuestionnaireResponse(response)) {
    // Read again rather than kept from the upload, because the stored questionnaire may have
    // changed or gone while the request was under way.
    const Dictionary stored = answers(viewType, false);
    if (stored.empty()) {
      LogManager::addLog("", "Follow-up question: the stored questionnaire is gone, not stored");
      handed = Dictionary{{"success", Value(false)}};
    } else if (!UserQuestionnaire::save(stored)) {
      handed = Dictionary{{"success", Value(false)}};
    }
  }
  if (auto listener = delegate.lock())
    listener->didReceiveUploadResponse(handed);
}

}  // namespace vantaline
