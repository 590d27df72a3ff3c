#include "ecg/EKGVelmoDuetraDisclaimerCell.h"

#include "ecg/PulsorMobileViewModel.h"
#include "platform/foundation/Graphemes.h"
#include "platform/ui/GestureRecognizer.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

EKGVelmoDuetraDisclaimerCell::EKGVelmoDuetraDisclaimerCell() {
  declareOutlet("disclamerLabel", disclamerLabel);
}

void EKGVelmoDuetraDisclaimerCell::awakeFromNib() {
  platform::ui::TableViewCell::awakeFromNib();
  if (!disclamerLabel || tapAdded_)
    return;
  tapAdded_ = true;
  std::weak_ptr<platform::ui::View> weak = weak_from_this();
  disclamerLabel->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak](platform::ui::GestureRecognizer& recognizer) {
        auto self = std::dynamic_pointer_cast<EKGVelmoDuetraDisclaimerCell>(weak.lock());
        auto* tap = dynamic_cast<platform::ui::TapGestureRecognizer*>(&recognizer);
        if (self && tap)
          self->userManualTapped(*tap);
      }));
  disclamerLabel->setUserInteractionEnabled(true);
}

void EKGVelmoDuetraDisclaimerCell::configure(const PulsorMobileViewModel& viewModel) {
  const std::string title = localized("help_instruction_manual");
  const std::string& text = viewModel.disclaimerMessage;
  platform::graphics::AttributedString attributed(text);
  // The bold tail is as many characters as the title has, so it never starts inside a character.
  size_t titleCharacters = platform::codePointCount(title);
  size_t tail = text.size();
  while (tail > 0 && titleCharacters > 0) {
    --tail;
    if ((static_cast<unsigned char>(text[tail]) & 0xC0) != 0x80)
      --titleCharacters;
  }
  attributed.modifyAttributes(0, tail, [](platform::graphics::TextAttributes& attributes) {
    attributes.font = fontNamed("Lato-Regular", 13);
  });
  // A text shorter than the title is bold as a whole; no range reaches past its end.
  const size_t boldLength = text.size() - tail;
  attributed.modifyAttributes(tail, boldLength, [](platform::graphics::TextAttributes& a) {
    a.font = fontNamed("Lato-Bold", 13);
  });
  link_.clear();
  if (const size_t at = text.find(title); !title.empty() && at != std::string::npos) {
    link_ = viewModel.instructionManualUrl;
    attributed.modifyAttributes(at, title.size(),
                                [this](platform::graphics::TextAttributes& a) { a.link = link_; });
  }
  if (disclamerLabel)
    disclamerLabel->setAttributedText(attributed);
}

void EKGVelmoDuetraDisclaimerCell::userManualTapped(const platform::ui::TapGestureRecognizer& tap) {
  if (!disclamerLabel)
    return;
  const std::string title = localized("help_instruction_manual");
  const size_t at = disclamerLabel->text().find(title);
  if (title.empty() || at == std::string::npos ||
      !tapInLabelTextRange(tap, *disclamerLabel, platform::ui::TextRange{at, title.size()}))
    return;
  userManualTapped();
}

void EKGVelmoDuetraDisclaimerCell::userManualTapped() {
  if (link_.empty())
    return;
  if (auto d = delegate.lock())
    d->openInstructionManual(link_);
}

}  // namespace vantaline
