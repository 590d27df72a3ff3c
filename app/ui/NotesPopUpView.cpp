#include "ui/NotesPopUpView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/WQFonts.h"

namespace vantaline {

NotesPopUpView::NotesPopUpView()
    : MessageView(platform::ui::Rect(0, 0, 320, 200)),
      bpSectionButton(std::make_shared<platform::ui::Button>()),
      bpNotesLabel(std::make_shared<platform::ui::Label>()),
      ekgSectionButton(std::make_shared<platform::ui::Button>()),
      ekgNotesLabel(std::make_shared<platform::ui::Label>()) {
  popupConfig.position = platform::ui::MessagePosition::center;
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.tapToHide = true;
  setBackgroundColor(colorFromHexString("#FFFFFF", 1));
  layer()->cornerRadius = 8;
  for (const auto& button : {bpSectionButton, ekgSectionButton}) {
    button->setTitleColor(colorFromHexString("#0A1F44", 1));
    button->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  }
  for (const auto& label : {bpNotesLabel, ekgNotesLabel}) {
    label->setFont(fontNamed("Lato-Regular", 14));
    label->setTextColor(colorFromHexString("#7D94AB", 1));
    label->setNumberOfLines(2);
  }
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           bpSectionButton, bpNotesLabel, ekgSectionButton, ekgNotesLabel})
    addSubview(view);
}

void NotesPopUpView::refreshLabels() {
  bpSectionButton->setTitle(localized("ekg_notes_bp_section_title"));
  ekgSectionButton->setTitle(localized("ekg_notes_ekg_section_title"));
  bpNotesLabel->setText(bpNotesCount.empty() ? localized("def_add_note") : bpNotesCount);
  ekgNotesLabel->setText(ekgNotesCount.empty() ? localized("def_add_note") : ekgNotesCount);
  if (wired_)
    return;
  wired_ = true;
  std::weak_ptr<NotesPopUpView> weak = std::static_pointer_cast<NotesPopUpView>(shared_from_this());
  auto section = [weak](bool bloodPressure) {
    return [weak, bloodPressure](platform::ui::Control&) {
      auto self = weak.lock();
      if (!self)
        return;
      platform::ui::MessagePresenter::shared().hide();
      const auto& action = bloodPressure ? self->didBpSectionClicked : self->didEKGSectionClicked;
      if (action)
        action();
    };
  };
  bpSectionButton->addTarget(platform::ui::ControlEvent::touchUpInside, section(true));
  ekgSectionButton->addTarget(platform::ui::ControlEvent::touchUpInside, section(false));
}

void NotesPopUpView::layoutSubviews() {
  const double w = bounds().size.width;
  bpSectionButton->setFrame({16, 16, w - 32, 24});
  bpNotesLabel->setFrame({16, 44, w - 32, 40});
  ekgSectionButton->setFrame({16, 100, w - 32, 24});
  ekgNotesLabel->setFrame({16, 128, w - 32, 40});
}

}  // namespace vantaline
