// The terms list views on screen: HTML and bracket links in the option cell and the page a tap
// opens, the tick, one tap handler per reused cell, the section header and the state field. The
// list drawn on its screen is in the terms acceptance tests.
#include "account/PolicyDocumentViewControllers.h"
#include "account/TermsStateHeader.h"
#include "account/UserAccount.h"
#include "base/AppLanguage.h"
#include "legal/TermsCells.h"
#include "platform/foundation/Files.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/testing/Fixtures.h"
#include "platform/ui/AppHarness.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Snapshot.h"
#include "tests/AppTestSupport.h"
#include "tests/RegionTestSupport.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Localization.h"

namespace apptest {
namespace {

using vantaline::PrivacyPolicyViewController;
using vantaline::TermsInfo;
using vantaline::TermsTableViewCell;

// The terms screen as the cells see it: a delegate with a navigation controller.
class TermsScreen : public platform::ui::ViewController,
                    public vantaline::TermsCheckboxDelegate,
                    public vantaline::TermsStateHeaderDelegate {
 public:
  void checkboxDidChange(vantaline::CustomCheckBox&) override { ++tickChanges; }
  void showStatePicker(const std::vector<platform::Dictionary>& states,
                       int selectedIndex,
                       bool isUnset) override {
    picker = {states.size(), selectedIndex, isUnset};
  }
  void didSelectState(const std::optional<std::string>& code) override { selectedState = code; }

  int tickChanges = 0;
  std::tuple<size_t, int, bool> picker{99, 99, false};
  std::optional<std::string> selectedState;
};

std::shared_ptr<TermsInfo> option(std::optional<std::string> description,
                                  std::optional<std::string> key,
                                  std::optional<bool> selected,
                                  std::optional<std::string> link = std::nullopt) {
  auto made = std::make_shared<TermsInfo>();
  made->description = std::move(description);
  made->key = std::move(key);
  made->selected = selected;
  made->link = std::move(link);
  made->id = 7;
  return made;
}

class TermsCellsTest : public RegionTest {
 protected:
  void SetUp() override {
    platform::Bundle::setResourceRoot({});
    RegionTest::SetUp();
    platform::Bundle::setResourceRoot({});  // the shipped fonts and strings
    harness_.emplace();
    vantaline::registerPolicyDocumentClasses();
    screen_ = std::make_shared<TermsScreen>();
    navigation_ = platform::ui::NavigationController::create(screen_);
    harness_->show(navigation_);
    harness_->settle();
  }
  void TearDown() override {
    harness_.reset();
    RegionTest::TearDown();
  }

  std::shared_ptr<TermsTableViewCell> cellOnScreen(double y, double height = 64) {
    auto cell = TermsTableViewCell::create();
    cell->setFrame({0, y, 375, height});
    cell->contentView()->setFrame({0, 0, 375, height});
    cell->delegate = screen_;
    screen_->view()->addSubview(cell);
    return cell;
  }
  // Taps the first point of the description whose character lies in the range; false when none
  // does.
  bool tapRange(TermsTableViewCell& cell, platform::ui::TextRange range) {
    harness_->settle();
    auto& label = *cell.descriptionLabel;
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
    label.addGestureRecognizer(tap);
    bool tapped = false;
    for (double y = 1; y < label.bounds().size.height && !tapped; y += 2)
      for (double x = 1; x < label.bounds().size.width && !tapped; x += 2) {
        tap->setLocation(label.convertPointTo({x, y}, nullptr));
        if (vantaline::tapInLabelTextRange(*tap, label, range)) {
          cell.tapLabelForUnderLineWithGesture(*tap);
          tapped = true;
        }
      }
    label.removeGestureRecognizer(tap.get());
    harness_->settle();
    return tapped;
  }
  std::shared_ptr<PrivacyPolicyViewController> openedPage() {
    return std::dynamic_pointer_cast<PrivacyPolicyViewController>(navigation_->topViewController());
  }

  std::optional<platform::ui::AppHarness> harness_;
  std::shared_ptr<TermsScreen> screen_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(TermsCellsTest, AnHtmlDescriptionKeepsItsLastLinkAndOpensIt) {
  auto cell = cellOnScreen(100);
  cell->configure(
      option("<a href=\"https://a.example\">First</a> and "
             "<a href=\"https://b.example\">Second</a>",
             "oneTrust", true));
  ASSERT_TRUE(cell->attributedLink);
  EXPECT_EQ(cell->attributedLink->linkUrl, "https://b.example");
  EXPECT_EQ(cell->attributedLink->linkText, "Second");
  const auto shown = cell->descriptionLabel->attributedText();
  EXPECT_EQ(shown.string(), "First and Second");
  for (const auto& run : shown.runs())
    EXPECT_FALSE(run.attributes.link);

  // The first link falls through to the bracket handling, which finds no brackets.
  ASSERT_TRUE(tapRange(*cell, {0, 5}));
  EXPECT_FALSE(openedPage());
  ASSERT_TRUE(tapRange(*cell, cell->attributedLink->linkRange));
  ASSERT_TRUE(openedPage());
  EXPECT_EQ(openedPage()->url, "https://b.example");
  EXPECT_EQ(openedPage()->titleText, "Second");
}

TEST_F(TermsCellsTest, BracketLinksUnderlineTheFirstSpanAndTitleByLanguage) {
  const std::string text = "Read the [Terms] and the [Privacy Notice].";
  for (const bool arabic : {false, true}) {
    SCOPED_TRACE(arabic ? "Arabic" : "English");
    platform::UserDefaults::standard()->setObject(platform::Value(arabic ? "ar" : "en"),
                                                  vantaline::appLanguageDefaultsKey);
    navigation_->popToRootViewController(false);
    auto cell = cellOnScreen(100);
    cell->configure(option(text, "LINK", false, "https://terms.example"));
    const auto shown = cell->descriptionLabel->attributedText();
    EXPECT_EQ(shown.string(), "Read the Terms and the Privacy Notice.");
    for (const auto& run : shown.runs())
      EXPECT_EQ(run.attributes.underline, run.text == "Terms") << run.text;
    ASSERT_TRUE(tapRange(*cell, {9, 5}));
    ASSERT_TRUE(openedPage());
    EXPECT_EQ(openedPage()->url, "https://terms.example");
    EXPECT_EQ(openedPage()->titleText, arabic ? "Terms" : "Privacy Notice");
    cell->removeFromSuperview();
  }
}

TEST_F(TermsCellsTest, TheTickStoresTheChoiceAndAReusedCellKeepsOneTapHandler) {
  auto cell = cellOnScreen(100);
  auto unset = option("Plain text", "TEXT", std::nullopt);
  cell->configure(unset);
  EXPECT_TRUE(cell->checkBox->checked());  // absent shows ticked
  EXPECT_FALSE(cell->descriptionLabel->isUserInteractionEnabled());
  EXPECT_EQ(cell->checkBox->tag(), 7);
  ASSERT_TRUE(harness_->tap(cell->checkBox));
  EXPECT_EQ(unset->selected, false);
  EXPECT_EQ(screen_->tickChanges, 1);
  EXPECT_EQ(cell->checkBox->accessibilityLabel, vantaline::localized("def_unchecked_checkbox"));

  for (int i = 0; i < 10; ++i)
    cell->configure(option("Read [this]", "LINK", true, "https://x.example"));
  EXPECT_EQ(cell->descriptionLabel->gestureRecognizers().size(), 1u);
  EXPECT_TRUE(cell->descriptionLabel->isUserInteractionEnabled());

  // An option without a description clears the label and shows its own tick.
  cell->configure(option(std::nullopt, std::nullopt, false));
  EXPECT_EQ(cell->descriptionLabel->attributedText().string(), "");
  EXPECT_FALSE(cell->checkBox->checked());
  EXPECT_TRUE(cell->descriptionLabel->gestureRecognizers().empty());
}

TEST_F(TermsCellsTest, TheStateFieldListsTheFormsStatesAndReportsThePick) {
  auto header = vantaline::TermsStateHeader::create();
  header->delegate = screen_;
  header->configure(std::nullopt);
  header->stateButtonEvent();
  EXPECT_EQ(screen_->picker, std::make_tuple(size_t(0), 0, true));

  platform::Dictionary ca{{"LABEL", platform::Value("California")}, {"KEY", platform::Value("CA")}};
  platform::Dictionary ny{{"LABEL", platform::Value("New York")}, {"KEY", platform::Value("NY")}};
  header->stateList = {ca, ny};
  header->showState(std::nullopt);
  EXPECT_EQ(header->stateLabel->text(), vantaline::localized("def_select_state_us"));
  header->stateButtonEvent();  // nothing chosen: the first state
  EXPECT_EQ(screen_->selectedState, "CA");
  EXPECT_EQ(screen_->picker, std::make_tuple(size_t(2), 0, false));
  header->showState(std::string("NY"));
  EXPECT_EQ(header->stateIndex, 1);
  EXPECT_EQ(header->stateLabel->text(), "New York");
  header->showState(std::string("TX"));  // not listed: the text stays
  EXPECT_EQ(header->stateLabel->text(), "New York");
  header->configure(std::nullopt);
  header->configure(std::nullopt);
  EXPECT_EQ(header->stateLabel->gestureRecognizers().size(), 1u);
}

}  // namespace
}  // namespace apptest
