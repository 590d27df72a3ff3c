// Scenes from a JSON storyboard: classes by name, outlets, actions, localised texts, segues, cell
// prototypes, nibs with a file's owner, the lint over every scene, and a picture of a scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/graphics/Image.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/Button.h"
#include "platform/ui/ClassRegistry.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

using namespace platform::ui;
namespace fs = std::filesystem;

namespace {

fs::path fixtures() {
  return platform::testing::fixturesFolder() / "ui";
}

class TestReadingCell : public TableViewCell {
 public:
  TestReadingCell() { declareOutlet("valueLabel", valueLabel); }
  std::shared_ptr<Label> valueLabel;
};

class TestFormViewController : public ViewController, public TableViewDataSource {
 public:
  TestFormViewController() {
    declareOutlet("headingLabel", headingLabel);
    declareOutlet("nameField", nameField);
    declareOutlet("saveButton", saveButton);
    declareOutlet("readingsTable", readingsTable);
    declareOutlet("saveTopConstraint", saveTopConstraint);
    declareAction("saveAction", [this](platform::Object* sender) {
      ++saves;
      lastSender = sender;
    });
  }
  void viewDidLoad() override {
    readingsTable->setDataSource(
        std::dynamic_pointer_cast<TableViewDataSource>(shared_from_this()));
  }
  int numberOfRowsInSection(TableView&, int) override { return 5; }
  std::shared_ptr<TableViewCell> cellForRowAt(TableView& t, IndexPath ip) override {
    auto cell =
        std::dynamic_pointer_cast<TestReadingCell>(t.dequeueReusableCell("TestReadingCell", ip));
    cell->valueLabel->setText(std::to_string(120 + ip.row) + " mmHg");
    return cell;
  }
  void prepareForSegue(StoryboardSegue& segue, platform::Object*) override {
    preparedFor = segue.identifier;
  }

  std::shared_ptr<Label> headingLabel;
  std::shared_ptr<TextField> nameField;
  std::shared_ptr<Button> saveButton;
  std::shared_ptr<TableView> readingsTable;
  std::shared_ptr<LayoutConstraint> saveTopConstraint;
  int saves = 0;
  platform::Object* lastSender = nullptr;
  std::string preparedFor;
};

class TestBadgeView : public View {
 public:
  TestBadgeView() { declareOutlet("countLabel", countLabel); }
  std::shared_ptr<Label> countLabel;
};

}  // namespace

class UiStoryboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& r = ClassRegistry::shared();
    r.registerClass<TestFormViewController>("TestFormViewController");
    r.registerClass<TestReadingCell>("TestReadingCell");
    r.registerClass<TestBadgeView>("TestBadgeView");
    Storyboard::setLocalizer([](const std::string& key) {
      if (key == "form.title")
        return std::string("Your readings");
      if (key == "form.heading")
        return std::string("New reading");
      if (key == "form.save")
        return std::string("Save");
      return key;
    });
    auto loaded = Storyboard::load(fixtures() / "TestScenes.storyboard");
    ASSERT_TRUE(loaded) << loaded.error().description();
    storyboard = *loaded;
  }
  AppHarness app;
  std::shared_ptr<Storyboard> storyboard;
};

TEST_F(UiStoryboardTest, EverySceneInstantiatesWithItsOutletsConnected) {
  EXPECT_EQ(storyboard->lint(), std::vector<std::string>{});
}

TEST_F(UiStoryboardTest, TheLintReportsOutletsLeftOpenAndUnknownNames) {
  auto broken = Storyboard::parse(R"({"scenes": {
      "TestFormViewController": {"class": "TestFormViewController",
        "view": {"id": "root", "class": "View",
                 "subviews": [{"id": "heading", "class": "Label"}]},
        "outlets": {"headingLabel": "heading", "subtitleLabel": "heading"}}}})",
                                  "Broken");
  ASSERT_TRUE(broken);
  auto problems = (*broken)->lint();
  auto has = [&](const std::string& part) {
    return std::any_of(problems.begin(), problems.end(),
                       [&](auto& p) { return p.find(part) != std::string::npos; });
  };
  EXPECT_TRUE(has("outlet subtitleLabel has no place in the owner"));
  EXPECT_TRUE(has("outlet nameField is not connected"));
  EXPECT_TRUE(has("outlet saveTopConstraint is not connected"));
  EXPECT_FALSE(has("outlet headingLabel"));
}

TEST_F(UiStoryboardTest, AnUnknownIdentifierIsAProgrammingError) {
  EXPECT_THROW(storyboard->instantiateViewController("NoSuchScreen"), platform::Exception);
  auto unknownClass = Storyboard::parse(
      R"({"scenes": {"X": {"class": "NotRegistered", "view": {"class": "View"}}}})", "U");
  ASSERT_TRUE(unknownClass);
  EXPECT_THROW((*unknownClass)->instantiateViewController("X"), platform::Exception);
  EXPECT_FALSE(Storyboard::parse(R"({"scenes": {"X": {}}})", "V"));
}

// A collection view in a nib: its layout's class and flow values come from the file (the flow
// layout when no class is named); a class nobody registered is a programming error.
TEST_F(UiStoryboardTest, ACollectionViewTakesTheLayoutItsFileDescribes) {
  auto nib = Storyboard::parse(R"({"scenes": {
      "Strip": {"nib": true, "view": {"class": "CollectionView", "frame": [0, 0, 320, 60],
        "layout": {"scrollDirection": "horizontal", "itemSize": [40, 50],
                   "minimumLineSpacing": 6, "sectionInset": [5, 10, 5, 10]}}},
      "Plain": {"nib": true, "view": {"class": "CollectionView", "frame": [0, 0, 320, 60]}},
      "Odd": {"nib": true, "view": {"class": "CollectionView",
        "layout": {"class": "NoSuchLayout"}}}}})",
                               "Strips");
  ASSERT_TRUE(nib);
  auto strip = std::dynamic_pointer_cast<CollectionView>((*nib)->instantiateNib("Strip", nullptr));
  ASSERT_TRUE(strip);
  auto flow = std::dynamic_pointer_cast<CollectionViewFlowLayout>(strip->collectionViewLayout());
  ASSERT_TRUE(flow);
  EXPECT_EQ(flow->scrollDirection, ScrollDirection::horizontal);
  EXPECT_EQ(flow->itemSize, (Size{40, 50}));
  EXPECT_EQ(flow->minimumLineSpacing, 6);
  EXPECT_EQ(flow->minimumInteritemSpacing, 10) << "left out: the flow layout's own";
  EXPECT_EQ(flow->sectionInset, (EdgeInsets{5, 10, 5, 10}));
  auto plain = std::dynamic_pointer_cast<CollectionView>((*nib)->instantiateNib("Plain", nullptr));
  ASSERT_TRUE(plain);
  auto defaults =
      std::dynamic_pointer_cast<CollectionViewFlowLayout>(plain->collectionViewLayout());
  ASSERT_TRUE(defaults);
  EXPECT_EQ(defaults->scrollDirection, ScrollDirection::vertical);
  EXPECT_THROW((*nib)->instantiateNib("Odd", nullptr), platform::Exception);
}

TEST_F(UiStoryboardTest, AScreenFromTheStoryboardWorksAsAPersonSeesIt) {
  auto nav = std::dynamic_pointer_cast<NavigationController>(
      storyboard->instantiateInitialViewController());
  ASSERT_NE(nav, nullptr);
  auto form = std::dynamic_pointer_cast<TestFormViewController>(nav->topViewController());
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->className(), "TestFormViewController");
  EXPECT_EQ(form->storyboardIdentifier(), "TestFormViewController");
  EXPECT_FALSE(form->isViewLoaded());
  app.show(nav);
  EXPECT_TRUE(app.isShowingText("Your readings"));
  EXPECT_TRUE(app.isShowingText("New reading"));
  EXPECT_TRUE(app.isShowingText("121 mmHg")) << "cells come from the scene's prototype";

  // The solver placed the scene's views.
  EXPECT_NEAR(form->saveButton->frame().size.width, (375 - 40) / 2.0, 0.01);
  EXPECT_NEAR(form->saveButton->frame().midX(), 375 / 2.0, 0.01);
  double top = form->saveButton->frame().minY();
  form->saveTopConstraint->setConstant(40);
  app.settle();
  EXPECT_NEAR(form->saveButton->frame().minY(), top + 16, 0.01);

  ASSERT_TRUE(app.tap(form->saveButton));
  EXPECT_EQ(form->saves, 1);
  EXPECT_EQ(form->lastSender, form->saveButton.get());
  EXPECT_EQ(form->saveButton->actionsForEvent(ControlEvent::touchUpInside),
            std::vector<std::string>{"saveAction"});

  EXPECT_TRUE(form->performSegue("showDetail"));
  EXPECT_EQ(form->preparedFor, "showDetail");
  EXPECT_EQ(app.topViewController()->title(), "Detail");
  EXPECT_EQ(app.navigationStack().size(), 2u);
  EXPECT_FALSE(form->performSegue("noSuchSegue"));
}

// A segue whose destination lives in another storyboard of the bundle (a storyboard reference).
TEST_F(UiStoryboardTest, ASegueReachesASceneOfAReferencedStoryboard) {
  auto nav = std::dynamic_pointer_cast<NavigationController>(
      storyboard->instantiateInitialViewController());
  ASSERT_NE(nav, nullptr);
  auto form = std::dynamic_pointer_cast<TestFormViewController>(nav->topViewController());
  ASSERT_NE(form, nullptr);
  app.show(nav);
  platform::Bundle::setResourceRoot(fixtures());
  const bool performed = form->performSegue("showElsewhere");
  platform::Bundle::setResourceRoot({});
  ASSERT_TRUE(performed);
  EXPECT_EQ(form->preparedFor, "showElsewhere");
  ASSERT_TRUE(app.topViewController());
  EXPECT_EQ(app.topViewController()->title(), "Elsewhere");
  EXPECT_EQ(app.navigationStack().size(), 2u);
}

TEST_F(UiStoryboardTest, ANibConnectsItsOutletsToTheFilesOwner) {
  auto owner = std::make_shared<TestBadgeView>();
  auto root = storyboard->instantiateNib("TestBadgeView", owner.get());
  ASSERT_NE(root, nullptr);
  ASSERT_NE(owner->countLabel, nullptr);
  EXPECT_EQ(owner->countLabel->text(), "3");
  EXPECT_TRUE(owner->countLabel->isDescendantOf(root.get()));
  EXPECT_THROW(storyboard->instantiateNib("NoSuchNib", owner.get()), platform::Exception);
}

TEST_F(UiStoryboardTest, ASnapshotShowsTheControlsWhereTheSolverPutThem) {
  auto nav = storyboard->instantiateInitialViewController();
  app.show(nav);
  auto form = std::dynamic_pointer_cast<TestFormViewController>(
      std::dynamic_pointer_cast<NavigationController>(nav)->topViewController());
  auto image = snapshotImage(1);
  ASSERT_TRUE(image) << image.error().description();
  EXPECT_EQ(image->pixelWidth(), 375);
  EXPECT_EQ(image->pixelHeight(), 667);
  // The save button's blue fills its frame (away from the title), the backdrop is white.
  Rect save = form->saveButton->convertRectTo(form->saveButton->bounds(), nullptr);
  auto inButton = image->pixel(static_cast<int>(save.minX() + 10), static_cast<int>(save.midY()));
  ASSERT_TRUE(inButton);
  EXPECT_EQ(*inButton, (platform::graphics::Pixel{0x01, 0x68, 0xB5, 255}));
  auto outside = image->pixel(static_cast<int>(save.minX() - 10), static_cast<int>(save.midY()));
  EXPECT_EQ(*outside, (platform::graphics::Pixel{255, 255, 255, 255}));
  // The middle bar of the stack is yellow at x = 77.33 .. 154.67 of the 232-point row.
  auto bars = form->view()->subviews()[2];
  Rect row = bars->convertRectTo(bars->bounds(), nullptr);
  auto yellow = image->pixel(static_cast<int>(row.minX() + 116), static_cast<int>(row.midY()));
  EXPECT_EQ(*yellow, (platform::graphics::Pixel{0xFD, 0xD8, 0x35, 255}));
  auto red = image->pixel(static_cast<int>(row.minX() + 76), static_cast<int>(row.midY()));
  EXPECT_EQ(*red, (platform::graphics::Pixel{0xE5, 0x39, 0x35, 255}));

  auto path = app.sandbox() / "form.png";
  ASSERT_TRUE(snapshot(path));
  EXPECT_TRUE(fs::file_size(path) > 1000);
}
