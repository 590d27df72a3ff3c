#include "ecg/EKGVelmoDuetraDisclaimerCell.h"

#include <algorithm>

#include "ecg/PulsorMobileViewModel.h"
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
  const size_t tail = text.size() >= title.size() ? text.size() - title.size() : 0;
  attributed.modifyAttributes(0, tail, [](platform::graphics::TextAttributes& attributes) {
    attributes.font = fontNamed("Lato-Regular", 13);
  });
  // A text shorter than the title is bold as a whole; no range reaches past its end.
  const size_t boldLength = std::min(title.size(), text.size() - tail);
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
      !didTapAttributedText(tap, *disclamerLabel, platform::ui::TextRange{at, title.size()}))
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
