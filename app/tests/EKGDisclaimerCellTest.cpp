// The combined monitor's disclaimer cell in the launched app: the manual's title linked and bold
// at the tail, a tap on it opens the manual and a tap elsewhere does nothing, the first of two
// titles is the link, a text shorter than the title stays within its bounds, and the bold tail
// of a text in another script starts at a character; every shipped disclaimer ends with its
// language's manual title.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ecg/EKGVelmoDuetraDisclaimerCell.h"
#include "ecg/PulsorMobileViewModel.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Storyboard.h"
#include "screen/BaseNavigationController.h"
#include "screen/BaseViewController.h"
#include "tests/VitalsTestSupport.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Localization.h"

namespace apptest::ekgdisclaimercelltest {
namespace {

struct Opener : vantaline::EKGVelmoDuetraDisclaimerCellDelegate {
  std::vector<std::string> opened;
  void openInstructionManual(const std::string& address) override { opened.push_back(address); }
};

class EKGDisclaimerCellTest : public VitalsAppTest {
 protected:
  std::shared_ptr<vantaline::EKGVelmoDuetraDisclaimerCell> showCell(const std::string& text) {
    auto cell = std::dynamic_pointer_cast<vantaline::EKGVelmoDuetraDisclaimerCell>(
        platform::ui::Storyboard::nibNamed("EKGVelmoDuetraDisclaimerCell")
            ->instantiateNib("EKGVelmoDuetraDisclaimerCell", nullptr));
    EXPECT_TRUE(cell);
    screen_ = std::make_shared<vantaline::BaseViewController>();
    app().show(vantaline::BaseNavigationController::make(screen_));
    cell->setFrame(platform::ui::Rect(0, 100, 375, 120));
    screen_->view()->addSubview(cell);
    cell->delegate = opener_;
    vantaline::PulsorMobileViewModel model;
    model.instructionManualUrl = "https://example.org/manual";
    model.disclaimerMessage = text;
    cell->configure(model);
    app().settle();
    return cell;
  }
  // A tap on the label at the first point whose character lies (or not) in the range.
  static std::shared_ptr<platform::ui::TapGestureRecognizer> tapWhere(platform::ui::Label& label,
                                                                      platform::ui::TextRange range,
                                                                      bool inside) {
    auto tap = std::make_shared<platform::ui::TapGestureRecognizer>();
    tap->setView(std::static_pointer_cast<platform::ui::View>(label.shared_from_this()));
    const auto bounds = label.bounds();
    for (double y = 1; y < bounds.size.height; y += 2)
      for (double x = 1; x < bounds.size.width; x += 2) {
        tap->setLocation(label.convertPointTo(platform::ui::Point(x, y), nullptr));
        if (vantaline::tapInLabelTextRange(*tap, label, range) == inside)
          return tap;
      }
    return nullptr;
  }

  std::shared_ptr<Opener> opener_ = std::make_shared<Opener>();
  std::shared_ptr<vantaline::BaseViewController> screen_;
};

TEST_F(EKGDisclaimerCellTest, TapsOnTheTitleOpenTheManualAndElsewhereDoNothing) {
  const std::string title = vantaline::localized("help_instruction_manual");
  const std::string text = "Read the " + title;
  auto cell = showCell(text);
  auto& label = *cell->disclamerLabel;
  const platform::ui::TextRange link{text.size() - title.size(), title.size()};
  auto outside = tapWhere(label, link, false);
  ASSERT_TRUE(outside);
  cell->userManualTapped(*outside);
  EXPECT_TRUE(opener_->opened.empty());
  auto inside = tapWhere(label, link, true);
  ASSERT_TRUE(inside);
  cell->userManualTapped(*inside);
  EXPECT_EQ(opener_->opened, std::vector<std::string>{"https://example.org/manual"});
  const auto runs = label.attributedText().runs();
  ASSERT_FALSE(runs.empty());
  EXPECT_EQ(runs.back().attributes.font->name(), "Lato-Bold");
}

TEST_F(EKGDisclaimerCellTest, FirstOfTwoTitlesIsTheLinkAndAShortTextStaysInBounds) {
  const std::string title = vantaline::localized("help_instruction_manual");
  auto cell = showCell(title + " and " + title);
  auto& label = *cell->disclamerLabel;
  auto first = tapWhere(label, platform::ui::TextRange{0, title.size()}, true);
  ASSERT_TRUE(first);
  cell->userManualTapped(*first);
  EXPECT_EQ(opener_->opened.size(), 1u);

  auto shortCell = showCell("ab");
  EXPECT_EQ(shortCell->disclamerLabel->text(), "ab");
  size_t covered = 0;
  const auto shown = shortCell->disclamerLabel->attributedText();
  for (const auto& run : shown.runs())
    covered += run.text.size();
  EXPECT_EQ(covered, 2u);
}

// The bold tail counts characters: a text in another script that does not end with the title is
// shown whole, its tail bold from a character's start.
TEST_F(EKGDisclaimerCellTest, TheBoldTailOfAnotherScriptStartsAtACharacter) {
  const std::string title = vantaline::localized("help_instruction_manual");
  const std::string text = "心電計は心臓発作を検出しません。記録の前に必ずお読みください。";
  auto cell = showCell(text);
  EXPECT_EQ(cell->disclamerLabel->text(), text);
  std::string shown;
  std::string bold;
  const auto attributed = cell->disclamerLabel->attributedText();
  for (const auto& run : attributed.runs()) {
    shown += run.text;
    if (run.attributes.font && run.attributes.font->name() == "Lato-Bold")
      bold += run.text;
  }
  EXPECT_EQ(shown, text);
  size_t titleCharacters = 0;
  for (const char c : title)
    titleCharacters += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  const size_t boldBytes = titleCharacters * 3;  // every character of the text has three bytes
  ASSERT_LE(boldBytes, text.size());
  EXPECT_EQ(bold, text.substr(text.size() - boldBytes));
}

// Each shipped language's device-model disclaimer closes with that language's manual title, so
// the bold tail is the title and the link can be tapped.
TEST_F(EKGDisclaimerCellTest, EveryShippedDisclaimerEndsWithItsLanguagesManualTitle) {
  platform::Bundle::setResourceRoot({});  // the shipped resources
  const auto& bundle = platform::Bundle::main();
  const auto languages = bundle.localizations();
  ASSERT_EQ(languages.size(), 5u);  // German under "de-DE" and "de"
  for (const auto& language : languages) {
    SCOPED_TRACE(language);
    auto folder = bundle.pathForResource(language, "lproj");
    ASSERT_TRUE(folder);
    auto table = platform::Bundle::open(*folder);
    ASSERT_TRUE(table);
    const std::string title = table->platformLocalizedString("help_instruction_manual");
    const std::string text = table->platformLocalizedString("ekg_device_model_disclaimer");
    ASSERT_NE(title, "help_instruction_manual");
    ASSERT_GT(text.size(), title.size());
    EXPECT_EQ(text.substr(text.size() - title.size()), title) << text;
    EXPECT_EQ(text.find(title), text.size() - title.size()) << "the link is the bold tail";
  }
}

}  // namespace
}  // namespace apptest::ekgdisclaimercelltest
