// The ideas screen's feature areas from the bundle's options file (the shipped file, objects
// that lack a member, repeated loads, titles without a translation, files that are no array of
// objects), and the questionnaire's title cell in a host table.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "insights/IdeasViewModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Files.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Label.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "reports/NonMandatoryCells.h"
#include "reports/RandomQuestionTitleCell.h"
#include "shell/AppClasses.h"
#include "shell/CompositionRoot.h"
#include "tests/AppTestSupport.h"
#include "ui/Localization.h"

namespace apptest::ideaoptionstest {
namespace {

using vantaline::IdeasViewModel;
using vantaline::localized;

class IdeaOptionsTest : public ::testing::Test {
 protected:
  void TearDown() override { platform::Bundle::setResourceRoot({}); }
  // The shipped resources with this text as the options file (none for nullptr).
  static void bundleWithOptions(const char* text) {
    const auto folder =
        shippedResourcesWithRegion("ideas", [](platform::Dictionary&) {}, {"IdeasOptions.json"});
    if (text) {
      ASSERT_TRUE(platform::files::writeTextAtomically(folder / "IdeasOptions.json", text));
    }
    platform::Bundle::setResourceRoot(folder);
  }
  static std::vector<std::string> titles(const IdeasViewModel& model) {
    std::vector<std::string> out;
    for (const auto& option : model.itemOptions) {
      EXPECT_EQ(option.size(), 1u);
      out.push_back(option.begin()->second);
    }
    return out;
  }
  platform::ui::AppHarness harness_;
};

TEST_F(IdeaOptionsTest, TheShippedFileGivesLocalisedAreasInItsOrder) {
  IdeasViewModel model;
  model.loadIdeaOptions();
  ASSERT_EQ(model.itemCodes.size(), model.itemOptions.size());
  ASSERT_GE(model.itemCodes.size(), 5u);
  EXPECT_EQ(model.itemCodes.front(), "BLOOD_PRESSURE");
  EXPECT_EQ(model.itemCodes.back(), "OTHER");
  for (size_t i = 0; i < model.itemCodes.size(); ++i) {
    const auto& [code, title] = *model.itemOptions[i].begin();
    EXPECT_EQ(code, model.itemCodes[i]);
    EXPECT_FALSE(title.empty());
    EXPECT_EQ(title.find('_'), std::string::npos) << title << ": every title is translated";
  }
}

TEST_F(IdeaOptionsTest, ObjectsWithoutBothTextsAddNothingAndLoadsAppend) {
  bundleWithOptions(R"([
    {"featureCode": "BP", "title": "def_blood_pressure", "order": 1},
    {"featureCode": "WEIGHT"},
    {"featureCode": "SLEEP", "title": "def_sleep"},
    {"featureCode": 4, "title": "def_weight"},
    {"featureCode": "NEW", "title": "feature_not_translated"}
  ])");
  IdeasViewModel model;
  model.loadIdeaOptions();
  EXPECT_EQ(model.itemCodes, (std::vector<std::string>{"BP", "SLEEP", "NEW"}));
  EXPECT_EQ(titles(model),
            (std::vector<std::string>{localized("def_blood_pressure"), localized("def_sleep"),
                                      "feature_not_translated"}));
  model.loadIdeaOptions();
  EXPECT_EQ(model.itemCodes,
            (std::vector<std::string>{"BP", "SLEEP", "NEW", "BP", "SLEEP", "NEW"}));
  EXPECT_EQ(model.itemOptions.size(), 6u);
}

TEST_F(IdeaOptionsTest, AFileThatIsNoArrayOfObjectsAddsNothing) {
  struct Case {
    const char* name;
    const char* text;
  };
  for (const Case& c : {Case{"no file", nullptr}, Case{"not JSON", "[{\"featureCode\": "},
                        Case{"an object", R"({"featureCode": "BP", "title": "def_sleep"})"},
                        Case{"an array with a text",
                             R"([{"featureCode": "BP", "title": "def_sleep"}, "SLEEP"])"}}) {
    SCOPED_TRACE(c.name);
    bundleWithOptions(c.text);
    IdeasViewModel model;
    model.itemCodes = {"KEPT"};
    model.itemOptions = {{{"KEPT", "Kept"}}};
    model.loadIdeaOptions();
    EXPECT_EQ(model.itemCodes, (std::vector<std::string>{"KEPT"}));
    EXPECT_EQ(model.itemOptions.size(), 1u);
  }
}

// A questionnaire-like table of one title row.
class TitleHost : public platform::ui::ViewController, public platform::ui::TableViewDataSource {
 public:
  std::shared_ptr<platform::ui::TableView> table = std::make_shared<platform::ui::TableView>();
  void viewDidLoad() override {
    table->setFrame(view()->bounds());
    table->rowHeight = 52;
    vantaline::registerNibCell(*table, "RandomQuestionTitleCell");
    table->setDataSource(
        std::dynamic_pointer_cast<platform::ui::TableViewDataSource>(shared_from_this()));
    view()->addSubview(table);
  }
  int numberOfRowsInSection(platform::ui::TableView&, int) override { return 1; }
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& t,
                                                            platform::ui::IndexPath path) override {
    auto cell = std::dynamic_pointer_cast<vantaline::RandomQuestionTitleCell>(
        t.dequeueReusableCell("RandomQuestionTitleCell", path));
    if (cell && cell->questionLabel)
      cell->questionLabel->setText("How often do you exercise?");
    return cell;
  }
};

TEST_F(IdeaOptionsTest, TheQuestionTitleCellShowsTheQuestionInAHostTable) {
  vantaline::registerApplicationClassesAndRecords();
  auto host = std::make_shared<TitleHost>();
  harness_.show(host);
  harness_.settle();
  auto cell = std::dynamic_pointer_cast<vantaline::RandomQuestionTitleCell>(
      host->table->cellForRow({0, 0}));
  ASSERT_TRUE(cell) << "the nib gives the cell of its class";
  ASSERT_TRUE(cell->questionLabel);
  ASSERT_TRUE(cell->questionTitlelabel);
  EXPECT_NE(cell->questionLabel, cell->questionTitlelabel);
  EXPECT_TRUE(harness_.isShowingText("How often do you exercise?"));
  EXPECT_GT(cell->questionLabel->frame().size.width, 300);
  auto folder = platform::testing::fixturesFolder().parent_path() / "gallery";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(platform::ui::snapshot(folder / "IdeaOptions-QuestionTitleCell.png"));
}

}  // namespace
}  // namespace apptest::ideaoptionstest
