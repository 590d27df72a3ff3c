// The combined monitor's disclaimer cell in the launched app: the manual's title linked and bold
// at the tail, a tap on it opens the manual and a tap elsewhere does nothing, the first of two
// titles is the link, and a text shorter than the title stays within its bounds.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ecg/EKGVelmoDuetraDisclaimerCell.h"
#include "ecg/PulsorMobileViewModel.h"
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
        if (vantaline::didTapAttributedText(*tap, label, range) == inside)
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

}  // namespace
}  // namespace apptest::ekgdisclaimercelltest
