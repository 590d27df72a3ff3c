#include "vitals/bloodpressure/diary/MyDiaryViews.h"

#include "platform/foundation/Graphemes.h"
#include "platform/ui/Label.h"
#include "ui/ColorHelpers.h"
#include "ui/WQFonts.h"
#include "vitals/bloodpressure/diary/MyDiaryManager.h"

namespace vantaline {

MyDiaryNotesView::MyDiaryNotesView() : View(platform::ui::Rect(0, 0, 343, 200)) {
  notesTextView = std::make_shared<platform::ui::TextView>();
  notesTextView->setFont(fontNamed("Lato-Regular", 16));
  notesTextView->textColor = colorFromHexString("#0A1F44", 1);
  notesTextView->accessibilityIdentifier = "diaryNotes";
  textLimitLabel = std::make_shared<platform::ui::Label>();
  textLimitLabel->setFont(fontNamed("Lato-Regular", 13));
  textLimitLabel->setTextColor(colorFromHexString("#53627C", 1));
  textLimitLabel->setTextAlignment(platform::graphics::TextAlignment::right);
  addSubview(notesTextView);
  addSubview(textLimitLabel);
  showCount(std::string());
}

void MyDiaryNotesView::layoutSubviews() {
  if (!wired_) {
    wired_ = true;
    notesTextView->setDelegate(std::static_pointer_cast<platform::ui::TextViewDelegate>(
        std::static_pointer_cast<MyDiaryNotesView>(shared_from_this())));
  }
  View::layoutSubviews();
  const platform::ui::Rect b = bounds();
  notesTextView->setFrame(platform::ui::Rect(8, 8, b.size.width - 16, b.size.height - 40));
  textLimitLabel->setFrame(platform::ui::Rect(8, b.size.height - 28, b.size.width - 16, 20));
}

void MyDiaryNotesView::showCount(const std::string& text) {
  textLimitLabel->setText(std::to_string(platform::graphemeCount(text)) + "/" +
                          std::to_string(noteCharactersLimit));
}

void MyDiaryNotesView::showNoteText() {
  notesTextView->setText(noteText);
  showCount(noteText);
}

bool MyDiaryNotesView::shouldChangeTextIn(platform::ui::TextView& view,
                                          platform::ui::TextRange range,
                                          const std::string& replacement) {
  auto listener = delegate.lock();
  if (!listener)
    return false;
  std::string next = view.text();
  if (range.location > next.size() || range.length > next.size() - range.location)
    return false;
  next.replace(range.location, range.length, replacement);
  return listener->shouldChangeNotes(next, noteCharactersLimit, std::nullopt);
}

void MyDiaryNotesView::textViewDidChange(platform::ui::TextView& view) {
  showCount(view.text());
  if (didChangeNotes)
    didChangeNotes(view.text());
}

void SymptomsView::report(const SymptomInfo& item, bool typed) {
  const auto& callback = typed ? didChangeSymptomsManual : didChangeSymptoms;
  if (callback)
    callback(item);
}

SymptomsAndConsumedView::SymptomsAndConsumedView()
    : DiaryChoiceView("diary_add_consumed_placeholder"),
      viewModel(MyDiaryManager::shared().loadConsumedItems()) {
  viewModel.loadConsumedItems();
}

void SymptomsAndConsumedView::report(const WhatIConsumed& item, bool typed) {
  const auto& callback = typed ? didChangeWhatIConsumedManual : didChangeWhatIConsumed;
  if (callback)
    callback(item);
}

}  // namespace vantaline
