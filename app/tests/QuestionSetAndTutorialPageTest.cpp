// The questionnaire's optional question sets read from a fixture bundle and from the shipped one,
// and the care-team tutorial's pages built from their dictionaries.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/PropertyList.h"
#include "platform/testing/Reset.h"
#include "reports/CareTeamTutorialModel.h"
#include "reports/NonMandatoryQuestions.h"
#include "reports/PremiumReportNonMandatoryFieldViewModel.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using platform::Array;
using platform::Dictionary;
using platform::Value;
using vantaline::nonMandatoryQuestionSet;

// Reads the optional question sets by index, once from the shipped bundle and otherwise from a
// property list written into a temporary folder. A test that calls bundleWith points the bundle at
// that folder; one that does not keeps the shipped files. The two kinds of nothing are kept apart:
// a readable list gives no set for an index outside it, while an unusable file gives one empty
// set. The tutorial page test at the end stands alone and needs no bundle folder.
class QuestionSetTest : public ::testing::Test {
 protected:
  void SetUp() override { root_ = platform::files::makeTemporaryDirectory("question-sets"); }
  void TearDown() override {
    // The bundle is turned away from the folder before the folder is deleted, so it never points
    // at a missing one.
    platform::Bundle::setResourceRoot({});
    platform::testing::resetAll();
    std::filesystem::remove_all(root_);
  }
  // The bundle holds the file with these bytes (none: no file).
  void bundleWith(const std::optional<std::string>& bytes) {
    // Without bytes nothing is written, but a file left by an earlier call stays; a caller that
    // wants none must delete it first.
    if (bytes) {
      ASSERT_TRUE(platform::files::writeTextAtomically(
          root_ / "PremiumReportNonMandatoryQuestions.plist", *bytes));
    }
    // Set even when no file was written, so that the lookup misses in this folder and does not
    // find the shipped questions.
    platform::Bundle::setResourceRoot(root_);
  }
  // A failed serialization is recorded and gives an empty text, so the caller still has something
  // to write.
  static std::string plist(const Value& value) {
    auto xml = platform::PropertyList::serializeXML(value);
    EXPECT_TRUE(xml);
    return xml ? std::string(xml->begin(), xml->end()) : std::string();
  }
  std::filesystem::path root_;
};

// The shipped questions serve both questionnaire screens: three drop-downs of keys (the last job
// choice asks for typed text), the chronic diseases as titled choices from "No" to the oncology
// entry, every text translated.
TEST_F(QuestionSetTest, TheShippedQuestionsServeBothScreens) {
  const auto questions =
      vantaline::PremiumReportNonMandatoryFieldViewModel::loadNonMandatoryQuestions();
  ASSERT_EQ(questions.size(), 7u);
  // A key without a translation comes back unchanged, so a text equal to its key is a missing
  // translation.
  auto translated = [](const std::string& key) {
    EXPECT_NE(vantaline::localized(key), key) << key;
  };
  for (const Dictionary& question : questions)
    translated(question.get("title").stringOr(""));
  // Indexes count from 0, so these are the second to fourth questions of the seven.
  for (int64_t index : {1, 2, 3}) {
    const auto set = nonMandatoryQuestionSet(index);
    ASSERT_EQ(set.size(), 1u);
    // Held in a local because options points into it.
    const Value list = set[0].get("listArray");
    const Array* options = list.asArray();
    ASSERT_TRUE(options && options->size() >= 2) << index;
    for (const Value& option : *options) {
      ASSERT_TRUE(option.isString()) << index;
      translated(*option.asString());
    }
  }
  const Value jobs = nonMandatoryQuestionSet(3)[0].get("listArray");
  // The last job must be the "other" entry, which is the one that asks for typed text; reordering
  // the shipped list would break this.
  EXPECT_EQ(vantaline::localized(jobs.asArray()->back().stringOr("")),
            vantaline::localized("questionnaire_job_other"));
  const Value chronic = nonMandatoryQuestionSet(4)[0].get("listArray");
  const Array* diseases = chronic.asArray();
  ASSERT_TRUE(diseases && diseases->size() >= 3);
  // Unlike the drop-downs, whose options are plain keys, these entries are dictionaries with a
  // title.
  for (const Value& disease : *diseases) {
    ASSERT_TRUE(disease.isDictionary());
    translated(disease.asDictionary()->get("title").stringOr(""));
  }
  EXPECT_EQ(vantaline::localized(diseases->front().asDictionary()->get("title").stringOr("")),
            vantaline::localized("def_no"));
  EXPECT_EQ(vantaline::localized(diseases->back().asDictionary()->get("title").stringOr("")),
            vantaline::localized("questionnaire_oncology_label"));
}

TEST_F(QuestionSetTest, TheSetAtAnIndexOrNothing) {
  const Dictionary first{{"question", Value("Do you smoke?")}, {"answers", Value(Array{})}};
  const Dictionary second{{"question", Value("Any allergies?")}};
  bundleWith(plist(Value(Array{Value(first), Value(second)})));
  struct Case {
    int64_t index;
    std::vector<Dictionary> expected;
  };
  // The list has two entries: 0 and 1 give one set each, while 2, just past the end, and -1 give
  // an empty result instead of reading out of bounds.
  const Case cases[] = {{0, {first}}, {1, {second}}, {2, {}}, {-1, {}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.index);
    EXPECT_EQ(nonMandatoryQuestionSet(c.index), c.expected);
  }
}

TEST_F(QuestionSetTest, AMissingOrMalformedFileGivesOneEmptySet) {
  // One empty dictionary, so its size is 1; callers that take element 0 still find something.
  const std::vector<Dictionary> empty{Dictionary()};
  struct Case {
    const char* name;
    std::optional<std::string> bytes;
  };
  // In the last case the first element is valid, yet the single text after it spoils the whole
  // list.
  const Case cases[] = {
      {"no file", std::nullopt},
      {"not a property list", std::string("not a list")},
      {"a dictionary, not a list", plist(Value(Dictionary{{"a", Value(1)}}))},
      {"an element that is no dictionary",
       plist(Value(Array{Value(Dictionary{{"a", Value(1)}}), Value("b")}))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the file of the round before, as bundleWith leaves it when it has no bytes to write.
    std::filesystem::remove(root_ / "PremiumReportNonMandatoryQuestions.plist");
    bundleWith(c.bytes);
    EXPECT_EQ(nonMandatoryQuestionSet(0), empty);
    // With an unusable file the index plays no part: 5 gives the same single empty set as 0.
    EXPECT_EQ(nonMandatoryQuestionSet(5), empty);
  }
}

TEST(CareTeamTutorialPageTest, TitleAndPictureOfAPage) {
  const vantaline::CareTeamTutorialModel page(
      Dictionary{{"title", Value("def_min")}, {"image", Value("careTeam1")}});
  EXPECT_EQ(page.title, vantaline::localized("def_min"));
  EXPECT_EQ(page.image, "careTeam1");
  // Values of the wrong type are not converted: the number 4 counts as no title, and the boolean
  // as no picture name.
  const vantaline::CareTeamTutorialModel other(
      Dictionary{{"title", Value(int64_t{4})}, {"image", Value(true)}});
  EXPECT_EQ(other.title, vantaline::localized(""));
  EXPECT_FALSE(other.image);
  EXPECT_FALSE(vantaline::CareTeamTutorialModel(Dictionary{}).image);
}

}  // namespace
}  // namespace apptest
