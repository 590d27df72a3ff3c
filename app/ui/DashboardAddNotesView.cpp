#include "ui/DashboardAddNotesView.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TextView.h"
#include "ui/ColorHelpers.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace addnotesview {

// The number of characters (code points) of UTF-8 text.
int64_t characterCount(const std::string& text) {
  int64_t count = 0;
  for (unsigned char c : text)
    count += (c & 0xC0) != 0x80;
  return count;
}

}  // namespace addnotesview

DashboardAddNotesView::DashboardAddNotesView()
    : MessageView(platform::ui::Rect(0, 0, 320, 300)),
      titleTextLabel(std::make_shared<platform::ui::Label>()),
      notesTextView(std::make_shared<platform::ui::TextView>()),
      textLimitLabel(std::make_shared<platform::ui::Label>()),
      positiveButton(std::make_shared<platform::ui::Button>()),
      destructiveButton(std::make_shared<platform::ui::Button>()) {
  popupConfig.position = platform::ui::MessagePosition::center;
  popupConfig.duration = std::nullopt;
  popupConfig.dimBackground = true;
  popupConfig.tapToHide = false;
  setBackgroundColor(colorFromHexString("#FFFFFF", 1));
  layer()->cornerRadius = 8;
  titleTextLabel->setFont(fontNamed("Lato-Bold", 17));
  titleTextLabel->setTextColor(colorFromHexString("#0A1F44", 1));
  notesTextView->layer()->borderWidth = 1;
  notesTextView->layer()->borderColor = colorFromHexString("#E5EFF7", 1);
  textLimitLabel->setFont(fontNamed("Lato-Regular", 12));
  textLimitLabel->setTextColor(colorFromHexString("#7D94AB", 1));
  positiveButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  positiveButton->layer()->cornerRadius = 4;
  destructiveButton->setTitleColor(colorFromHexString("#0168B5", 1));
  for (const auto& view : std::initializer_list<std::shared_ptr<platform::ui::View>>{
           titleTextLabel, notesTextView, textLimitLabel, positiveButton, destructiveButton})
    addSubview(view);
}

void DashboardAddNotesView::wireButtons() {
  if (wired_)
    return;
  wired_ = true;
  std::weak_ptr<DashboardAddNotesView> weak =
      std::static_pointer_cast<DashboardAddNotesView>(shared_from_this());
  positiveButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        auto self = weak.lock();
        if (!self)
          return;
        const std::string text = self->notesTextView->text();
        platform::ui::MessagePresenter::shared().hide();
        if (self->didAddNotes)
          self->didAddNotes(text);
      },
      "positiveButtonAction:");
  destructiveButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        platform::ui::MessagePresenter::shared().hide();
        if (auto self = weak.lock(); self && self->didCancelNotes)
          self->didCancelNotes();
      },
      "destructiveButtonAction:");
}

void DashboardAddNotesView::refreshNoteText() {
  wireButtons();
  notesTextView->setText(noteText);
  textLimitLabel->setText(
      Utilities::formattedNumber(addnotesview::characterCount(notesTextView->text())) + "/" +
      Utilities::formattedNumber(noteCharactersLimit));
}

void DashboardAddNotesView::layoutSubviews() {
  MessageView::layoutSubviews();
  using platform::ui::Rect;
  const double width = bounds().size.width;
  titleTextLabel->setFrame(Rect(20, 20, width - 40, 24));
  notesTextView->setFrame(Rect(20, 56, width - 40, 120));
  textLimitLabel->setFrame(Rect(20, 180, width - 40, 18));
  destructiveButton->setFrame(Rect(20, 232, (width - 50) / 2, 44));
  positiveButton->setFrame(Rect(30 + (width - 50) / 2, 232, (width - 50) / 2, 44));
}

}  // namespace vantaline
