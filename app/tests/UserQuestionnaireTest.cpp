// The stored questionnaire: answers in either list form, the oncology entry, the upload section
// and the one record per database; the medical conditions' record and its profile section.
#include <gtest/gtest.h>

#include <array>

#include "base/Milliseconds.h"
#include "data/UserMedicalConditions.h"
#include "data/UserQuestionnaire.h"
#include "platform/db/Database.h"
#include "platform/foundation/Json.h"
#include "reports/MedicalConditionsViewModel.h"
#include "reports/PremiumReportMandatoryFieldViewModel.h"
#include "reports/PremiumReportNonMandatoryFieldViewModel.h"
#include "reports/QuestionnaireUpload.h"
#include "reports/RandomQuestionsViewModel.h"
#include "tests/DataTestSupport.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::UserQuestionnaire;
using Texts = std::vector<std::string>;

// The mark a chosen name carries in the object form, as in {"A": 1}. Uploaded dictionaries use the
// same integer, so it serves for input and for expected results. A text "1" would not do, since
// that does not count as a choice.
Value one() {
  return Value(int64_t{1});
}

// The screen of either questionnaire view model: every upload answer it hears.
struct Listener : vantaline::PremiumReportNonMandatoryFieldViewModelDelegate,
                  vantaline::RandomQuestionsViewModelDelegate {
  // Answers stay in the order they arrive, so a test can check how many came and which of them was
  // turned into a failure. One override serves both delegate interfaces because they declare the
  // method with the same signature.
  std::vector<Dictionary> heard;
  void didReceiveUploadResponse(const Dictionary& response) override { heard.push_back(response); }
};

// The static calls save(), latest() and uploadDictionary() take no database, so the fixture
// decides where they work by setting the default configuration. A test that needs a failing store
// replaces that default with a broken one partway through.
class UserQuestionnaireTest : public DataTest {
 protected:
  void SetUp() override {
    DataTest::SetUp();
    platform::db::Configuration configuration;
    configuration.fileURL = root_ / "user.db";
    configuration.schemaVersion = 1;
    configuration.registry = vantaline::appRecordRegistry();
    // Without this default the static calls would not reach user.db. It has to be set before the
    // first of them in a test body.
    platform::db::Configuration::setDefaultConfiguration(configuration);
  }
  // The label has two roles. In a stored list it is the prefix of one text, "label:left lung"; in
  // the upload it is the key of an object, {label: {"1": "left lung"}}. Tests build both from this
  // one value, so they do not depend on the wording of the translation.
  const std::string label_ = vantaline::localized("questionnaire_oncology_label");
};

// make() accepts each answer as a list of texts or as an object of marks and ends with plain lists
// for both, so the rest of the program need not care which form came in.
TEST_F(UserQuestionnaireTest, AnswersInEitherFormBecomeTheLists) {
  const std::string L = vantaline::localized("questionnaire_oncology_label");
  // The five lists are filled by position, in the same order as the checks in the loop. A new
  // field has to be added at the matching place in each case.
  struct Case {
    const char* name;
    Dictionary answers;
    Texts diseases, others, chronic, otherChronic, complaints;
  };
  // In the object form a nonzero number makes a name a choice: A with 1 and B with 5 are taken,
  // while B with 0 and A with the text "1" are not. A nested "others" object follows the same rule
  // but fills the separate list. In the list form one element that is no text spoils the whole
  // list, so ["A", 1] gives nothing rather than A.
  const Case cases[] = {
      {"empty", {}, {}, {}, {}, {}, {}},
      {"selection with others inside",
       {{"cvdDisease", Dictionary{{"A", one()},
                                  {"B", Value(int64_t{0})},
                                  {"others", Dictionary{{"X", one()}, {"Y", Value(int64_t{0})}}}}}},
       {"A"},
       {"X"},
       {},
       {},
       {}},
      {"list form",
       {{"cvdDisease", Value{Value("A"), Value("B")}},
        {"others", Value(platform::Array{Value("X")})}},
       {"A", "B"},
       {"X"},
       {},
       {},
       {}},
      {"a text mark is no choice",
       {{"cvdDisease", Dictionary{{"A", Value("1")}, {"B", Value(int64_t{5})}}}},
       {"B"},
       {},
       {},
       {},
       {}},
      {"oncology object",
       {{"chronicDisease", Dictionary{{L, Dictionary{{"1", Value("skin")}}}}}},
       {},
       {},
       {L + ":skin"},
       {},
       {}},
      {"chronic others and own list",
       {{"chronicDisease", Dictionary{{"D", one()}, {"others", Dictionary{{"G", one()}}}}},
        {"othersNonMandatory", Value(platform::Array{Value("H")})}},
       {},
       {},
       {"D"},
       {"H"},
       {}},
      {"mixed array is no list", {{"cvdDisease", Value{Value("A"), one()}}}, {}, {}, {}, {}, {}},
      {"complaints as objects give none",
       {{"otherHealthComplaints", Value(platform::Array{Value(Dictionary{{"a", one()}})})}},
       {},
       {},
       {},
       {},
       {}},
      {"complaints as texts",
       {{"otherHealthComplaints", Value(platform::Array{Value("cough")})}},
       {},
       {},
       {},
       {},
       {"cough"}},
  };
  for (const Case& c : cases) {
    // The name is added to each failure message of this round. The checks below use EXPECT, so one
    // wrong list does not hide the others.
    SCOPED_TRACE(c.name);
    const UserQuestionnaire record = UserQuestionnaire::make(c.answers);
    EXPECT_EQ(record.diseasesList(), c.diseases);
    EXPECT_EQ(record.otherDiseasesList(), c.others);
    EXPECT_EQ(record.chronicDiseasesList(), c.chronic);
    EXPECT_EQ(record.otherChronicDiseasesList(), c.otherChronic);
    EXPECT_EQ(record.otherComplaintsDiseasesList(), c.complaints);
    // The answers hold neither an address nor a sync mark, so a record made from them has an empty
    // address and counts as not yet uploaded.
    EXPECT_EQ(record.emailAddress(), "");
    EXPECT_FALSE(record.isSynced());
  }
  const UserQuestionnaire empty = UserQuestionnaire::make({});
  EXPECT_EQ(empty.ethnicity(), "");
  // There is no timestamp among the answers; make() stamps the record with the current time
  // itself.
  EXPECT_EQ(empty.updatedTimestamp(), vantaline::currentTimeMilliseconds());
}

TEST_F(UserQuestionnaireTest, TheUploadSectionOfTheStoredRecord) {
  // With nothing stored there is no section at all. That differs from a stored record without
  // answers, which still gives a section, as the next check shows.
  EXPECT_FALSE(UserQuestionnaire::uploadDictionary());
  ASSERT_TRUE(UserQuestionnaire::save({}));
  // An empty record gives exactly the five keys that are always sent.
  EXPECT_EQ(*UserQuestionnaire::uploadDictionary(),
            (Dictionary{{"ethnicity", Value("")},
                        {"cvdDisease", Dictionary()},
                        {"chronicDisease", Dictionary()},
                        {"recommendedBloodPressure", Value("")},
                        {"geneticCvd", Value("")}}));

  // The stored form is flat: other diseases stand beside the main lists under "others" and
  // "othersNonMandatory", and the oncology entry is one text in the chronic list. The upload nests
  // all of these, so X moves into cvdDisease and G into chronicDisease, each below an "others"
  // key.
  ASSERT_TRUE(UserQuestionnaire::save(
      {{"ethnicity", Value("2")},
       {"cvdDisease", Value(platform::Array{Value("A")})},
       {"others", Value(platform::Array{Value("X")})},
       {"chronicDisease", Value{Value("D"), Value(label_ + ":a:b"), Value(label_ + ":left lung")}},
       {"othersNonMandatory", Value(platform::Array{Value("G")})},
       {"otherHealthComplaints", Value(platform::Array{Value("cough")})},
       {"recommendedBloodPressure", Value("120/80")},
       {"geneticCvd", Value("no")},
       {"familyStatus", Value("married")},
       {"jobDescription", Value("baker")}}));
  auto upload = UserQuestionnaire::uploadDictionary();
  // A failed assertion ends the test here, before the section is dereferenced below.
  ASSERT_TRUE(upload);
  // Two oncology elements end as one entry, the later one.
  auto golden = platform::Json::parse(R"({
    "ethnicity": "2",
    "cvdDisease": {"A": 1, "others": {"X": 1}},
    "chronicDisease": {"D": 1, ")" + label_ +
                                      R"(": {"1": "left lung"}, "others": {"G": 1}},
    "recommendedBloodPressure": "120/80",
    "geneticCvd": "no",
    "familyStatus": "married",
    "jobDescription": "baker",
    "otherHealthComplaints": ["cough"]
  })");
  ASSERT_TRUE(golden);
  // Both sides are compared as parsed values, so key order and spacing in the expected text do not
  // matter. The serialized section is just for the failure message. Family status, job and
  // complaints appear because they were given; in the empty record above their keys were missing.
  EXPECT_EQ(Value(*upload), *golden) << platform::Json::serialize(Value(*upload)).value_or("");

  // A description with colons, and an empty one, come back whole.
  for (const std::string& description : {std::string("a:b"), std::string()}) {
    // The first colon after the label ends it, and the rest is the description. "label:a:b"
    // therefore gives "a:b", and "label:" gives an empty description that is still sent as {"1":
    // ""} instead of being dropped.
    ASSERT_TRUE(UserQuestionnaire::save(
        {{"chronicDisease", Value(platform::Array{Value(label_ + ":" + description)})}}));
    EXPECT_EQ(UserQuestionnaire::uploadDictionary()->get("chronicDisease"),
              Value(Dictionary{{label_, Dictionary{{"1", Value(description)}}}}));
  }
}

// save() does not merge. The second call gives just an ethnicity, so disease A and the cough from
// the first call have to disappear. A caller that wants to keep earlier answers must pass them
// again.
TEST_F(UserQuestionnaireTest, SavingReplacesTheOneRecordWhole) {
  ASSERT_TRUE(
      UserQuestionnaire::save({{"cvdDisease", Value(platform::Array{Value("A")})},
                               {"otherHealthComplaints", Value(platform::Array{Value("cough")})}}));
  ASSERT_TRUE(UserQuestionnaire::save({{"ethnicity", Value("3")}}));
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  // Counted in the database itself, because latest() hands back one record and could not reveal a
  // second one left behind.
  EXPECT_EQ((*database)->objects<UserQuestionnaire>().count(), 1u);
  auto stored = UserQuestionnaire::latest();
  // latest() has two levels: the outer result tells whether the store could be read, the inner one
  // whether it holds a record. Both must be true before the record is used.
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->ethnicity(), "3");
  EXPECT_TRUE((*stored)->diseasesList().empty());
  EXPECT_TRUE((*stored)->otherComplaintsDiseasesList().empty());
}

// Reading, saving and building the upload section each report the failure through a false result,
// so a caller has to look at it.
TEST_F(UserQuestionnaireTest, ADatabaseThatCannotOpenStoresNothingAndSaysSo) {
  platform::db::Configuration broken;
  broken.fileURL = root_;  // a folder is no database file
  broken.registry = vantaline::appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(broken);
  // This is the outer level of latest() failing. A database that opens but is empty gives a true
  // outer result with nothing inside, so the two situations can be told apart.
  EXPECT_FALSE(UserQuestionnaire::latest());
  EXPECT_FALSE(UserQuestionnaire::save({{"ethnicity", Value("2")}}));
  EXPECT_FALSE(UserQuestionnaire::uploadDictionary());
}

// The optional answers merged with the mandatory ones, in both forms.
TEST_F(UserQuestionnaireTest, TheOptionalAnswersJoinTheMandatoryOnes) {
  using Model = vantaline::PremiumReportNonMandatoryFieldViewModel;
  // The mandatory answers in list form. The view model adds its own answers to a copy of these in
  // the result, and each case checks that the ethnicity passes through untouched.
  const Dictionary mandatory{{"ethnicity", Value("2")},
                             {"recommendedBloodPressure", Value("120/80")},
                             {"geneticCvd", Value("no")},
                             {"cvdDisease", Value(platform::Array{Value("A")})},
                             {"others", Value(platform::Array{Value("X")})}};
  // Each case fills a few fields of a fresh model and then looks at one key in both forms. An
  // expected Value() stands for a key that was left out.
  struct Case {
    const char* name;
    std::function<void(Model&)> answer;
    const char* key;
    Value upload;
    Value stored;
  };
  // A typed job beats a chosen one unless the text is empty. Having no chronic disease still gives
  // the key, as an empty object to upload and an empty list to store. In the oncology case the
  // label among the diseases is joined with the description: stored as "label:left lung", uploaded
  // as {label: {"1": "left lung"}}. G shows up under "others" in the upload but not in the stored
  // chronic list.
  const Case cases[] = {
      {"typed job wins",
       [](Model& m) {
         m.jobDescriptionValue = "J";
         m.jobDescriptionTextValue = "T";
       },
       "jobDescription", Value("T"), Value("T")},
      {"chosen job without typed text",
       [](Model& m) {
         m.jobDescriptionValue = "J";
         m.jobDescriptionTextValue = "";
       },
       "jobDescription", Value("J"), Value("J")},
      {"no job", [](Model&) {}, "jobDescription", Value(), Value()},
      {"no chronic disease", [](Model&) {}, "chronicDisease", Value(Dictionary()), Value(Array())},
      {"oncology merged, list keeps the label",
       [this](Model& m) {
         m.diseasesArray = Texts{label_, "D"};
         m.oncologyDescription = "left lung";
         m.otherDiseasesArray = Texts{"G"};
       },
       "chronicDisease",
       Value(Dictionary{{label_, Dictionary{{"1", Value("left lung")}}},
                        {"D", one()},
                        {"others", Dictionary{{"G", one()}}}}),
       Value{Value(label_ + ":left lung"), Value("D")}},
      {"cvd diseases", [](Model&) {}, "cvdDisease",
       Value(Dictionary{{"A", one()}, {"others", Dictionary{{"X", one()}}}}),
       Value(platform::Array{Value("A")})},
      {"empty family status is left out", [](Model& m) { m.familyStatusValue = ""; },
       "familyStatus", Value(), Value()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    c.answer(model);
    // The second argument picks the form: true for the nested objects that are uploaded, false for
    // the flat lists that are stored.
    EXPECT_EQ(model.answers(mandatory, true).get(c.key), c.upload);
    EXPECT_EQ(model.answers(mandatory, false).get(c.key), c.stored);
    EXPECT_EQ(model.answers(mandatory, true).get("ethnicity"), Value("2"));
  }
  // A mandatory list given as an object is no list to upload, but is stored as given.
  const Dictionary objectForm{{"cvdDisease", Dictionary{{"A", one()}}}};
  EXPECT_EQ(Model().answers(objectForm, true).get("cvdDisease"), Value(Dictionary()));
  // Passing the object through is workable for storing, since UserQuestionnaire::make() reads an
  // object of marks as well as a list.
  EXPECT_EQ(Model().answers(objectForm, false).get("cvdDisease"), Value(Dictionary{{"A", one()}}));
}

// Stored only after "success" true; the delegate hears every answer, and a store that fails turns
// the answer into a failure.
TEST_F(UserQuestionnaireTest, TheOptionalAnswersAreStoredOnlyAfterSuccess) {
  auto listener = std::make_shared<Listener>();
  vantaline::PremiumReportNonMandatoryFieldViewModel model;
  model.delegate = listener;
  model.diseasesArray = Texts{label_};
  model.oncologyDescription = "skin";
  const Dictionary mandatory{{"ethnicity", Value("2")}};
  // The text "true" is not success; the boolean is required. The answer still reaches the
  // listener, but the store stays empty, which the inner level of latest() shows.
  model.handleUploadResponse({{"success", Value("true")}}, mandatory);
  EXPECT_FALSE(*UserQuestionnaire::latest());
  model.handleUploadResponse({{"success", Value(true)}}, mandatory);
  auto stored = UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->ethnicity(), "2");
  EXPECT_EQ((*stored)->chronicDiseasesList(), Texts{label_ + ":skin"});
  // The description is joined to the label in the record, not in the model. If the model's own
  // list changed too, the next handleUploadResponse() would start from a text that already carries
  // the description.
  EXPECT_EQ(*model.diseasesArray, Texts{label_});

  // From here on the answer still says success but the store cannot be opened, so the failure
  // comes from saving.
  platform::db::Configuration broken;
  broken.fileURL = root_;
  broken.registry = vantaline::appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(broken);
  model.handleUploadResponse({{"success", Value(true)}}, mandatory);
  // The size is asserted first because the next lines index into the list. The third answer is
  // compared whole: the failure that replaces a success has the single key "success".
  ASSERT_EQ(listener->heard.size(), 3u);
  EXPECT_EQ(listener->heard[1].get("success"), Value(true));
  EXPECT_EQ(listener->heard[2], (Dictionary{{"success", Value(false)}}));
}

// The mandatory view model filled from a stored questionnaire: ethnicity rows, the relatives'
// answer text, and a question list too short to hold them.
TEST_F(UserQuestionnaireTest, TheMandatoryAnswersLoadFromTheStoredOnes) {
  using Model = vantaline::PremiumReportMandatoryFieldViewModel;
  // Builds one question whose choices keep the given order, because a choice's position is the row
  // number that load() reports. The "value" is a localization key: the relatives' answer r2 comes
  // back as the translated "def_no".
  auto choices = [](std::vector<std::pair<const char*, const char*>> items) {
    Array list;
    for (const auto& [id, text] : items)
      list.push_back(Dictionary{{"id", Value(id)}, {"value", Value(text)}});
    return Dictionary{{"listArray", Value(std::move(list))}};
  };
  // load() finds questions by position, with the ethnicity at index 3 and the relatives' answer at
  // index 9. Ten entries are needed to reach both; the rest stay empty.
  std::vector<Dictionary> questions(10);
  questions[3] = choices({{"e1", "def_yes"},
                          {"e2", "def_no"},
                          {"e3", "def_select"},
                          {"Multiple ethnicity / Other (please specify)", "def_select"}});
  questions[9] = choices({{"r1", "def_yes"}, {"r2", "def_no"}});
  struct Case {
    const char* name;
    size_t questionCount;
    Dictionary stored;
    std::optional<int64_t> row;
    std::optional<std::string> ethnicity;
    std::string typed;
    std::optional<std::string> relativesText;
    bool recommended;
  };
  // Rows count from 0, so e3, the third choice, is row 2. "Sami" matches no id, so it lands on the
  // choice that asks to specify, row 3, and is kept as typed text. The unknown r9 gives the
  // "def_yes" text. With three questions, index 3 does not exist, and ethnicity and relatives'
  // answer stay unset although e3 and r2 are stored.
  const Case cases[] = {
      {"third id",
       10,
       {{"ethnicity", Value("e3")},
        {"geneticCvd", Value("r2")},
        {"recommendedBloodPressure", Value("120/80")}},
       2,
       "e3",
       "",
       vantaline::localized("def_no"),
       true},
      {"typed ethnicity",
       10,
       {{"ethnicity", Value("Sami")},
        {"geneticCvd", Value("r9")},
        {"recommendedBloodPressure", Value("no idea")}},
       3,
       "Multiple ethnicity / Other (please specify)",
       "Sami",
       vantaline::localized("def_yes"),
       false},
      {"list too short",
       3,
       {{"ethnicity", Value("e3")}, {"geneticCvd", Value("r2")}},
       std::nullopt,
       std::nullopt,
       "",
       std::nullopt,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Model model;
    // Copies the first questionCount questions. The count must not exceed the ten that exist, or
    // the end iterator would point past the vector.
    model.premiumReportsMandatoryQuestion.assign(questions.begin(),
                                                 questions.begin() + c.questionCount);
    model.load(UserQuestionnaire::make(c.stored));
    EXPECT_EQ(model.selectedIndexEthnicity, c.row);
    EXPECT_EQ(model.ethnicityValue, c.ethnicity);
    EXPECT_EQ(model.ethnicityTextValue, c.typed);
    EXPECT_EQ(model.relativeDiseasesIdValue, c.relativesText);
    EXPECT_EQ(model.isRecommendedBp, c.recommended);
    // This holds in all three cases, even where no blood pressure was stored, so it says nothing
    // about the answer itself. That is in isRecommendedBp.
    EXPECT_TRUE(model.hasRecommendedBp);
  }
}

// The first argument of answers() tells whether the user is editing, which brings in the optional
// answers; the second picks the upload form or the stored form.
TEST_F(UserQuestionnaireTest, TheMandatoryAnswersInBothForms) {
  vantaline::PremiumReportMandatoryFieldViewModel model;
  model.ethnicityValue = "e1";
  model.relativeDiseasesValue = "r1";
  // This view model holds its ticks as objects of marks, unlike the optional one, which holds
  // lists of texts. The stored form therefore has to turn {"A": 1} into ["A"].
  model.diseasesArray = Dictionary{{"A", one()}};
  model.otherDiseasesArray = Dictionary{{"X", one()}};
  model.familyStatusValue = "married";
  // The key already holds label and description joined by a colon. The upload has to split it
  // again, while the stored list takes it as it is.
  model.chronicDiseasesArray = Dictionary{{label_ + ":left lung", one()}};
  // Not editing: none of the optional answers.
  const Dictionary plain = model.answers(false, false);
  // Family status and a chronic disease are set in the model above, so their absence here comes
  // from not editing and not from missing values.
  for (const char* key : {"familyStatus", "education", "jobDescription", "chronicDisease",
                          "othersNonMandatory", "otherHealthComplaints"})
    EXPECT_FALSE(plain.contains(key)) << key;
  // No blood pressure answer was given, and the key is still sent, with the translated "don't
  // know" text.
  EXPECT_EQ(plain.get("recommendedBloodPressure"), Value(vantaline::localized("def_dont_know")));
  EXPECT_EQ(model.answers(true, true).get("cvdDisease"),
            Value(Dictionary{{"A", one()}, {"others", Dictionary{{"X", one()}}}}));
  EXPECT_EQ(model.answers(true, true).get("chronicDisease"),
            Value(Dictionary{{label_, Dictionary{{"1", Value("left lung")}}}}));
  const Dictionary stored = model.answers(true, false);
  EXPECT_EQ(stored.get("cvdDisease"), Value(platform::Array{Value("A")}));
  // In the stored form the other diseases have their own key beside cvdDisease; in the upload
  // checked above X sits inside it.
  EXPECT_EQ(stored.get("others"), Value(platform::Array{Value("X")}));
  EXPECT_EQ(stored.get("chronicDisease"), Value(platform::Array{Value(label_ + ":left lung")}));
  EXPECT_EQ(stored.get("familyStatus"), Value("married"));

  // The answers suffice with a disease or a typed condition, the relatives' answer, an ethnicity
  // (typed for the other choice) and every profile text.
  EXPECT_TRUE(model.canProceed("male", "1980-01-01", "180", "80"));
  EXPECT_FALSE(model.canProceed("male", "1980-01-01", "180", ""));
  model.ethnicityValue = model.multipleEthnicitiesTitle;
  // The choice that asks to specify is not enough by itself. The typed text on the next line is
  // the one thing that changes, and it turns the result to true.
  EXPECT_FALSE(model.canProceed("male", "1980-01-01", "180", "80"));
  model.ethnicityTextValue = "Sami";
  EXPECT_TRUE(model.canProceed("male", "1980-01-01", "180", "80"));
  model.diseasesArray = Dictionary();
  model.otherDiseasesArray = Dictionary();
  // Everything else is still filled in, so the missing disease alone causes the refusal. Both
  // objects are emptied because either one would be enough.
  EXPECT_FALSE(model.canProceed("male", "1980-01-01", "180", "80"));
}

// The ethnicity typed for the choice that asks to specify is the answer sent and stored, and a
// stored text that is no choice comes back on that choice, wherever it stands in the list.
TEST_F(UserQuestionnaireTest, ATypedEthnicityIsTheAnswerAndComesBackOnItsChoice) {
  using Model = vantaline::PremiumReportMandatoryFieldViewModel;
  const std::string specify = "Multiple ethnicity / Other (please specify)";
  Array options;
  // The choice that asks to specify stands in the middle, at row 1, with another choice after it.
  // A lookup that took the last row for the typed answer would pass the test above but fail this
  // one.
  for (const std::string& id : {std::string("e1"), specify, std::string("prefer")})
    options.push_back(Dictionary{{"id", Value(id)}, {"value", Value("def_select")}});
  std::vector<Dictionary> questions(10);
  questions[3] = Dictionary{{"listArray", Value(options)}};

  struct Sent {
    const char* what;
    std::string chosen;
    std::string typed;
    std::string answer;
  };
  // Blanks are trimmed before the text is judged: "  Sami " is sent as "Sami", while "   " becomes
  // empty and the choice's own id is sent instead. Text left over from an earlier choice is
  // ignored once e1 is chosen.
  for (const Sent& c : {Sent{"typed text, blanks trimmed", specify, "  Sami ", "Sami"},
                        Sent{"nothing typed: the choice", specify, "", specify},
                        Sent{"only blanks: the choice", specify, "   ", specify},
                        Sent{"another choice keeps its id", "e1", "Sami", "e1"}}) {
    SCOPED_TRACE(c.what);
    Model model;
    model.ethnicityValue = c.chosen;
    model.ethnicityTextValue = c.typed;
    EXPECT_EQ(model.answers(false, true).get("ethnicity"), Value(c.answer));
    EXPECT_EQ(model.answers(false, false).get("ethnicity"), Value(c.answer));
  }

  struct Loaded {
    const char* what;
    std::string stored;
    int64_t row;
    std::string id;
    std::string typed;
  };
  // "Sami" is no id, so it returns as typed text on row 1, while "prefer" is found at row 2. An
  // empty answer selects the last choice, not the one to specify. Sending again then gives back
  // "Sami" and "prefer", but the empty answer becomes "prefer", since load() has selected that
  // row.
  for (const Loaded& c : {Loaded{"a typed text", "Sami", 1, specify, "Sami"},
                          Loaded{"an id", "prefer", 2, "prefer", ""},
                          Loaded{"no answer: the last choice", "", 2, "prefer", ""}}) {
    SCOPED_TRACE(c.what);
    Model model;
    model.premiumReportsMandatoryQuestion = questions;
    model.load(UserQuestionnaire::make({{"ethnicity", Value(c.stored)}}));
    EXPECT_EQ(model.selectedIndexEthnicity, std::optional<int64_t>(c.row));
    EXPECT_EQ(model.ethnicityValue, std::optional<std::string>(c.id));
    EXPECT_EQ(model.ethnicityTextValue, c.typed);
    // Sent again as it was stored.
    EXPECT_EQ(model.answers(false, true).get("ethnicity"),
              Value(c.stored.empty() ? "prefer" : c.stored));
  }
}

// Without a local profile the upload answers "success" false before it returns and sends nothing.
TEST_F(UserQuestionnaireTest, WithoutAProfileTheUploadFailsAtOnce) {
  installServices();
  std::vector<Dictionary> answers;
  // The callback writes into a local by reference, and the count is checked right after the call
  // without waiting. That works because the failure is delivered before the function returns.
  vantaline::uploadQuestionnaireAnswers(
      {{"ethnicity", Value("2")}}, false,
      [&](const Dictionary& response) { answers.push_back(response); });
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0], (Dictionary{{"success", Value(false)}}));
  EXPECT_FALSE(vantaline::isSuccessfulQuestionnaireResponse(answers[0]));
}

// The profile's "medicalConditions" section read into the record: numbers from texts only, and
// the conditions only when every one of them is a whole number.
TEST_F(UserQuestionnaireTest, TheMedicalConditionsSectionBecomesTheRecord) {
  using vantaline::UserMedicalConditions;
  struct Case {
    const char* what;
    Dictionary section;
    std::array<int64_t, 4> numbers;  // systolic, diastolic, hdl, total
    std::vector<std::pair<std::string, bool>> conditions;
  };
  // A number text is read up to the first character that does not fit, after leading blanks and a
  // sign: "45mg" gives 45, "-7x" gives -7 and "  +120" gives 120, while "high" gives 0. A JSON
  // number 130 is skipped and leaves 0. The other keys are conditions, where 1 and true both mean
  // yes. A single "yes" or 0.5 among them drops the valid asthma entry too, but the numbers are
  // read separately and stay.
  const Case cases[] = {
      {"four texts and two conditions",
       {{"hdl", Value("45")},
        {"bloodpressuresys", Value("130")},
        {"bloodpressuredia", Value("85")},
        {"totalcholestrol", Value("190")},
        {"bloodpressure", Value(int64_t{1})},
        {"cholesterol", Value(int64_t{0})}},
       {130, 85, 45, 190},
       {{"bloodpressure", true}, {"cholesterol", false}}},
      {"a number sent as a JSON number is ignored",
       {{"bloodpressuresys", Value(int64_t{130})}, {"diabetes", Value(true)}},
       {0, 0, 0, 0},
       {{"diabetes", true}}},
      {"digits then letters, letters, blanks and a sign",
       {{"hdl", Value("45mg")},
        {"totalcholestrol", Value("high")},
        {"bloodpressuresys", Value("  +120")},
        {"bloodpressuredia", Value("-7x")}},
       {120, -7, 45, 0},
       {}},
      {"one text condition drops them all, the numbers stay",
       {{"hdl", Value("50")}, {"asthma", Value(int64_t{1})}, {"gout", Value("yes")}},
       {0, 0, 50, 0},
       {}},
      {"a fraction is no whole number",
       {{"asthma", Value(int64_t{1})}, {"gout", Value(0.5)}},
       {0, 0, 0, 0},
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const UserMedicalConditions record(c.section);
    EXPECT_EQ((std::array<int64_t, 4>{record.systolic(), record.diastolic(), record.hdl(),
                                      record.totalCholestrol()}),
              c.numbers);
    // The vectors are compared in order, so the sequence in which conditions() lists the names is
    // part of the check.
    EXPECT_EQ(vantaline::MedicalConditionsViewModel::conditions(record), c.conditions);
    EXPECT_EQ(record.emailAddress(), "");
  }
}

// The section sent: numbers as texts (0 included), a condition named like a number not sent; a
// download keeps a record waiting for upload and replaces a synced one.
TEST_F(UserQuestionnaireTest, TheMedicalConditionsSectionSentAndADownloadKeepsLocalEdits) {
  using vantaline::UserMedicalConditions;
  const std::string email = "med@example.org";
  // The save functions take this database explicitly, while find() and dictionary() go through the
  // default configuration. Both lead to the same file here.
  auto database = platform::db::Database::open();
  ASSERT_TRUE(database);
  EXPECT_FALSE(UserMedicalConditions::dictionary(email));

  UserMedicalConditions edited;
  edited.set(UserMedicalConditions::kSystolic, Value(int64_t{128}));
  // "hdl" is stored as a condition on purpose, although it is also the key of a number. In the
  // section both would claim one key, so the number wins and is sent as the text "0".
  edited.replaceConditions(
      {{"asthma", Value(int64_t{1})}, {"hdl", Value(int64_t{1})}, {"gout", Value(int64_t{0})}});
  auto saved = UserMedicalConditions::saveLocal(edited, email, **database);
  ASSERT_TRUE(saved);
  // A local save leaves the record waiting for upload. This mark is what protects it from the
  // first download below.
  EXPECT_FALSE(saved->isSynced());
  const auto section = UserMedicalConditions::dictionary(email);
  ASSERT_TRUE(section);
  EXPECT_EQ(*section, (Dictionary{{"hdl", Value("0")},
                                  {"bloodpressuresys", Value("128")},
                                  {"bloodpressuredia", Value("0")},
                                  {"totalcholestrol", Value("0")},
                                  {"asthma", Value(int64_t{1})},
                                  {"gout", Value(int64_t{0})}}));

  const Dictionary downloaded{{"bloodpressuresys", Value("110")}, {"asthma", Value(int64_t{0})}};
  // The result is the record that remains stored, not the one downloaded: systolic is 128 and not
  // 110. The lookup after it confirms that the store agrees with what was returned.
  auto kept = UserMedicalConditions::saveDownloaded(downloaded, email, **database, true);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->systolic(), 128) << "the edit waiting for upload stays";
  EXPECT_EQ(UserMedicalConditions::find(email)->systolic(), 128);

  // A finished upload is imitated by setting the mark by hand and writing the record back. The
  // record already exists, so add() is given an update policy, and the change is made inside a
  // write.
  auto marked = UserMedicalConditions::find(email);
  marked->setIsSynced(true);
  ASSERT_TRUE(
      (*database)->write([&] { (*database)->add(*marked, platform::db::UpdatePolicy::all); }));
  // The same download now wins because the record counts as synced. It is replaced whole: systolic
  // becomes 110, and gout, which the download lacks, is gone. Asthma with 0 stays as an answered
  // "no" and is not treated as absent.
  auto replaced = UserMedicalConditions::saveDownloaded(downloaded, email, **database, true);
  ASSERT_TRUE(replaced);
  auto stored = UserMedicalConditions::find(email);
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->systolic(), 110);
  EXPECT_TRUE(stored->isSynced());
  EXPECT_EQ(vantaline::MedicalConditionsViewModel::conditions(*stored),
            (std::vector<std::pair<std::string, bool>>{{"asthma", false}}));
}

// A row's numbers against their bounds, and the messages a rejected row shows.
TEST_F(UserQuestionnaireTest, MedicalConditionRowsAreCheckedAgainstTheirBounds) {
  using Model = vantaline::MedicalConditionsViewModel;
  const std::string systolic = vantaline::localized("bp_error_message_systolic");
  const std::string diastolic = vantaline::localized("bp_error_message_diastolic");
  const std::string cholesterol =
      vantaline::localized("medical_condition_invalid_cholesterol_error_message");
  struct Case {
    const char* title;
    Value answer;
    const char* first;
    const char* second;
    bool accepted;
    std::string message;
  };
  // The bounds are inclusive: blood pressure accepts 60 to 230 first and 40 to 160 second. Parsing
  // is stricter than in the stored record: a leading blank, a fraction or an empty text is
  // rejected, though "+120" passes. Numbers are checked when the answer is the boolean true; false
  // and the integer 1 skip the check, and so does a title without numbers. When both are out of
  // range, as in 20/200, the two messages are joined by a line break.
  const Case cases[] = {
      {Model::bloodPressureTitle, Value(true), "60", "40", true, ""},
      {Model::bloodPressureTitle, Value(true), "230", "160", true, ""},
      {Model::bloodPressureTitle, Value(true), "+120", "80", true, ""},
      {Model::bloodPressureTitle, Value(true), "59", "80", false, systolic},
      {Model::bloodPressureTitle, Value(true), "231", "80", false, systolic},
      {Model::bloodPressureTitle, Value(true), " 120", "80", false, systolic},
      {Model::bloodPressureTitle, Value(true), "120.5", "80", false, systolic},
      {Model::bloodPressureTitle, Value(true), "", "80", false, systolic},
      {Model::bloodPressureTitle, Value(true), "120", "39", false, diastolic},
      {Model::bloodPressureTitle, Value(true), "120", "161", false, diastolic},
      {Model::bloodPressureTitle, Value(true), "20", "200", false, systolic + "\n" + diastolic},
      {Model::bloodPressureTitle, Value(false), "20", "200", true, ""},
      {Model::bloodPressureTitle, Value(int64_t{1}), "20", "200", true, ""},
      {Model::cholesterolTitle, Value(true), "1", "999", true, ""},
      {Model::cholesterolTitle, Value(true), "0", "190", false, cholesterol},
      {Model::cholesterolTitle, Value(true), "45", "1000", false, cholesterol},
      {Model::cholesterolTitle, Value(false), "0", "1000", true, ""},
      {"medical_conditions_option_1_title", Value(true), "x", "y", true, ""},
  };
  for (const Case& c : cases) {
    // These cases have no name, so title and numbers together identify the one that failed.
    SCOPED_TRACE(std::string(c.title) + " " + c.first + "/" + c.second);
    const Dictionary row{{"title", Value(c.title)},
                         {"value", c.answer},
                         {"titleValue", Value(c.first)},
                         {"subTitleValue", Value(c.second)}};
    EXPECT_EQ(Model::validateEntry(row), std::make_pair(c.accepted, c.message));
  }
  // A row without a title or numbers has nothing to check and is accepted with no message.
  EXPECT_EQ(Model::validateEntry({{"value", Value(true)}}), std::make_pair(true, std::string()));
}

// What counts as a change against the stored record, and two saves in a row.
TEST_F(UserQuestionnaireTest, MedicalConditionChangesAndTwoSavesInARow) {
  using Model = vantaline::MedicalConditionsViewModel;
  using vantaline::UserMedicalConditions;
  using Conditions = std::vector<std::pair<std::string, bool>>;
  Model model;
  EXPECT_FALSE(model.hasChanges()) << "no record";
  // Loading supplies a record to edit even when the store is empty. Before this call
  // setCondition() would have no loaded record behind it, and hasChanges() answers false;
  // afterwards the unsaved record counts as a change.
  model.loadUserMedicalConditions();
  EXPECT_TRUE(model.hasChanges()) << "nothing stored";
  model.setCondition("asthma", true);
  model.setCondition("gout", false);
  ASSERT_TRUE(model.saveMedicalConditions());
  EXPECT_FALSE(model.hasChanges());
  struct Case {
    const char* what;
    std::function<void(UserMedicalConditions&, Model&)> edit;
    bool changed;
  };
  // The comparison starts from the edited conditions and looks each one up in the store. Removing
  // gout therefore goes unnoticed, since the remaining asthma still matches. Adding flu is a
  // change even with the answer "no", because the store has no such entry.
  const Case cases[] = {
      {"the same", [](UserMedicalConditions&, Model&) {}, false},
      {"a condition removed",
       [](UserMedicalConditions& r, Model&) {
         r.replaceConditions({{"asthma", Value(int64_t{1})}});
       },
       false},
      {"an answer changed", [](UserMedicalConditions&, Model& m) { m.setCondition("gout", true); },
       true},
      {"a condition added", [](UserMedicalConditions&, Model& m) { m.setCondition("flu", false); },
       true},
      {"a number changed",
       [](UserMedicalConditions& r, Model&) {
         r.set(UserMedicalConditions::kHdl, Value(int64_t{50}));
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each round loads its own model and never saves it, so every case is measured against the
    // same stored answers: asthma yes, gout no.
    Model edited;
    edited.loadUserMedicalConditions();
    ASSERT_TRUE(edited.userMedicalCondtion);
    // The edit receives both objects because removing a condition or setting a number is done on
    // the record itself, while answering goes through the model.
    c.edit(*edited.userMedicalCondtion, edited);
    EXPECT_EQ(edited.hasChanges(), c.changed);
  }

  // A second save works on the view model's own detached copy and stores a fresh one.
  model.setCondition("gout", true);
  ASSERT_TRUE(model.saveMedicalConditions());
  model.setCondition("asthma", false);
  ASSERT_TRUE(model.saveMedicalConditions());
  Model reloaded;
  reloaded.loadUserMedicalConditions();
  ASSERT_TRUE(reloaded.userMedicalCondtion);
  // Both edits must have survived: gout from the first of these saves and asthma from the second.
  // A save that started from an outdated copy would lose one of them.
  EXPECT_EQ(Model::conditions(*reloaded.userMedicalCondtion),
            (Conditions{{"asthma", false}, {"gout", true}}));
  // The loaded record is detached, so screens can change it without a database write. It is also
  // still unsynced, as local saves leave it waiting for upload.
  EXPECT_FALSE(reloaded.userMedicalCondtion->isManaged());
  EXPECT_FALSE(reloaded.userMedicalCondtion->isSynced());
}

// The follow-up question's answers: the stored questionnaire with the one answer put in.
TEST_F(UserQuestionnaireTest, TheFollowUpAnswerJoinsTheStoredQuestionnaire) {
  using Model = vantaline::RandomQuestionsViewModel;
  // The answer is not sent alone: without a stored questionnaire to join, the result is empty.
  EXPECT_EQ(Model().answers(1, true), Dictionary()) << "nothing stored";
  ASSERT_TRUE(UserQuestionnaire::save(
      {{"ethnicity", Value("2")},
       {"familyStatus", Value("Single")},
       {"jobDescription", Value("Baker")},
       {"cvdDisease", Value(platform::Array{Value("A")})},
       {"chronicDisease", Value{Value(label_ + ":left:upper lobe"), Value("Gout")}},
       {"othersNonMandatory", Value(platform::Array{Value("Asthma")})}}));
  // Five entries make index 4 the last choice, the one where the typed text replaces the chosen
  // job.
  const Array fiveJobs{Value("j1"), Value("j2"), Value("j3"), Value("j4"), Value("j5")};
  // The view type tells which question was asked and so which stored answer is replaced: 1 the
  // family status, 3 the job, 4 the chronic diseases. The other stored answers travel along
  // unchanged.
  struct Case {
    const char* what;
    int viewType;
    std::function<void(Model&)> answer;
    const char* key;
    Value upload;
    Value stored;
  };
  // An unanswered family status removes the stored "Single" for view type 1 but leaves it for 2.
  // With five jobs, index 4 sends the typed "Potter" and index 3 sends "j4" although a text is
  // typed. For type 4 the ticks replace both Gout and the oncology entry, while Asthma, kept in
  // its own list, goes into the upload's "others" and stays in the stored list.
  const Case cases[] = {
      {"an empty family status leaves the key out", 1, [](Model&) {}, "familyStatus", Value(),
       Value()},
      {"another question keeps the stored family status", 2, [](Model&) {}, "familyStatus",
       Value("Single"), Value("Single")},
      {"the last job sends the typed text", 3,
       [&](Model& m) {
         m.premiumReports = {Dictionary{{"listArray", fiveJobs}}};
         m.selectedJobDescriptionIndex = 4;
         m.jobDescription = "j5";
         m.jobDescriptionTextValue = "Potter";
       },
       "jobDescription", Value("Potter"), Value("Potter")},
      {"another job sends the choice", 3,
       [&](Model& m) {
         m.premiumReports = {Dictionary{{"listArray", fiveJobs}}};
         m.selectedJobDescriptionIndex = 3;
         m.jobDescription = "j4";
         m.jobDescriptionTextValue = "Potter";
       },
       "jobDescription", Value("j4"), Value("j4")},
      {"without a list the choice is sent", 3,
       [](Model& m) {
         m.selectedJobDescriptionIndex = 0;
         m.jobDescription = "j1";
         m.jobDescriptionTextValue = "Potter";
       },
       "jobDescription", Value("j1"), Value("j1")},
      {"two ticks are the chronic diseases, the other chronic conditions travel on", 4,
       [](Model& m) {
         m.diseasesArray = Texts{"Kidney", "Lung"};
       },
       "chronicDisease",
       Value(Dictionary{
           {"Kidney", one()}, {"Lung", one()}, {"others", Dictionary{{"Asthma", one()}}}}),
       Value(Dictionary{{"Kidney", one()}, {"Lung", one()}})},
      {"two ticks keep the other chronic conditions stored", 4,
       [](Model& m) {
         m.diseasesArray = Texts{"Kidney", "Lung"};
       },
       "othersNonMandatory", Value(), Value(platform::Array{Value("Asthma")})},
      {"the stored oncology detail keeps its colons", 1, [](Model&) {}, "chronicDisease",
       Value(Dictionary{{label_, Dictionary{{"1", Value("left:upper lobe")}}},
                        {"Gout", one()},
                        {"others", Dictionary{{"Asthma", one()}}}}),
       Value{Value(label_ + ":left:upper lobe"), Value("Gout")}},
      {"no other cvd disease: no others in the upload, an empty list stored", 1, [](Model&) {},
       "others", Value(), Value(Array())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Model model;
    c.answer(model);
    EXPECT_EQ(model.answers(c.viewType, true).get(c.key), c.upload);
    EXPECT_EQ(model.answers(c.viewType, false).get(c.key), c.stored);
  }
  // There are no other diseases here, so the object holds A alone, without an empty "others"
  // entry.
  EXPECT_EQ(Model().answers(1, true).get("cvdDisease"), Value(Dictionary{{"A", one()}}));
  // Any name before the colon is the oncology entry; a later one replaces an earlier one.
  ASSERT_TRUE(UserQuestionnaire::save({{"chronicDisease", Value{Value("x:y"), Value("a:b")}}}));
  EXPECT_EQ(Model().answers(2, true).get("chronicDisease"),
            Value(Dictionary{{label_, Dictionary{{"1", Value("b")}}}}));
}

// The follow-up answer is stored only after "success" true, whole, with the other chronic
// conditions kept; a questionnaire that cannot be read turns the answer into a failure.
TEST_F(UserQuestionnaireTest, TheFollowUpAnswerIsStoredOnlyAfterSuccess) {
  auto listener = std::make_shared<Listener>();
  auto model = std::make_shared<vantaline::RandomQuestionsViewModel>();
  model->delegate = listener;
  model->diseasesArray = Texts{"Kidney"};
  ASSERT_TRUE(
      UserQuestionnaire::save({{"ethnicity", Value("2")},
                               {"chronicDisease", Value(platform::Array{Value("Gout")})},
                               {"othersNonMandatory", Value(platform::Array{Value("Asthma")})}}));
  // The number 1 is not the boolean true, so Gout has to remain in the store, although the
  // listener still receives the answer.
  model->handleUploadResponse({{"success", Value(1)}}, 4);
  auto stored = UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->chronicDiseasesList(), Texts{"Gout"});
  // Kidney replaces Gout as the answer to view type 4. The ethnicity and Asthma are still there
  // because answers() copies them from the stored record first; save() replaces the record whole
  // and would otherwise drop them.
  model->handleUploadResponse({{"success", Value(true)}}, 4);
  stored = UserQuestionnaire::latest();
  ASSERT_TRUE(stored && *stored);
  EXPECT_EQ((*stored)->ethnicity(), "2");
  EXPECT_EQ((*stored)->chronicDiseasesList(), Texts{"Kidney"});
  EXPECT_EQ((*stored)->otherChronicDiseasesList(), Texts{"Asthma"});

  platform::db::Configuration broken;
  broken.fileURL = root_;
  broken.registry = vantaline::appRecordRegistry();
  platform::db::Configuration::setDefaultConfiguration(broken);
  // Joining the answer needs the stored questionnaire, which can no longer be read, so the success
  // is passed on as a failure.
  model->handleUploadResponse({{"success", Value(true)}}, 4);
  // The upload needs the same stored answers and fails for the same reason. The listener has heard
  // of it by the time the call returns, as the check below does not wait.
  model->uploadAnswers(4);
  const Dictionary failure{{"success", Value(false)}};
  // The whole history in order: the number 1 passed on unchanged, the stored success, then one
  // failure from the response and one from the upload.
  EXPECT_EQ(listener->heard,
            (std::vector<Dictionary>{
                {{"success", Value(1)}}, {{"success", Value(true)}}, failure, failure}));
}

}  // namespace
}  // namespace apptest
