#include "vitals/bloodpressure/diary/MyDiaryViews.h"

#include "analytics/WQAnalytics.h"
#include "platform/foundation/Graphemes.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/Localization.h"
#include "ui/TopViewController.h"
#include "ui/WQFonts.h"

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

namespace mydiaryviews {

bool symptomFeatureOn() {
  return RegionAppDisplaySettingsConfiguration::selected()->symptomFeatureAvailable;
}

void showPopup(const std::shared_ptr<ManualSymptomView>& popup) {
  if (auto top = topViewController(keyWindowRootViewController()))
    popup->popupConfig.shouldAutorotate = top->shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

}  // namespace mydiaryviews

SymptomsView::SymptomsView()
    : DiaryChoiceView("symptoms_not_in_list_button"),
      sharedViewModel(std::make_shared<SymptomsViewModel>()),
      viewModel(*sharedViewModel) {}

void SymptomsView::updateView() {
  if (mydiaryviews::symptomFeatureOn())
    viewModel.loadSymptoms(platform::Date::now());
  else
    viewModel.loadSymptomsForLatestReading();
  reload();
}

void SymptomsView::addManualSymptomViewClicked() {
  WQAnalytics::shared().trackAction("BP_ADD_MANUAL_SYMPTOMS_ACTION", screenName, {});
  auto popup = ManualSymptomView::create();
  popup->configure(localized("ekg_symptom_name"), localized("def_save"), localized("def_cancel"));
  popup->delegate = std::dynamic_pointer_cast<AddSymptomDelegate>(shared_from_this());
  popup->viewModel = sharedViewModel;
  mydiaryviews::showPopup(popup);
}

void SymptomsView::didRedraw() {
  WQAnalytics::shared().trackAction("BP_TODAY_SYMPTOMS_ACTION", screenName, {});
}

void SymptomsView::report(const SymptomInfo& item, bool typed) {
  const bool added = typed && item.selected;
  if (!added)
    WQAnalytics::shared().trackAction("BP_SYMPTOMS_SELECTION_ACTION", screenName, {});
  if (mydiaryviews::symptomFeatureOn()) {
    // The list shows the change already; the day's record takes it now.
    isSymptomsUpdated = true;
    viewModel.saveSymptom(item);
    return;
  }
  if (added)
    isSymptomsUpdated = true;
  const auto& callback = typed ? didChangeSymptomsManual : didChangeSymptoms;
  if (callback)
    callback(item);
}

SymptomsAndConsumedView::SymptomsAndConsumedView()
    : DiaryChoiceView("my_diary_item_not_listed_add_label"),
      sharedViewModel(std::make_shared<ConsumedViewModel>()),
      viewModel(*sharedViewModel) {}

void SymptomsAndConsumedView::updateView() {
  viewModel.loadConsumedItems();
  reload();
}

void SymptomsAndConsumedView::addManualSymptomViewClicked() {
  WQAnalytics::shared().trackAction("BP_ADD_MANUAL_SYMPTOMS_ACTION", screenName, {});
  auto popup = ManualSymptomView::create();
  popup->tagValue = 2;
  popup->configure(localized("ekg_other_option_name"), localized("def_save"),
                   localized("def_cancel"));
  popup->delegate = std::dynamic_pointer_cast<AddSymptomDelegate>(shared_from_this());
  popup->consumedViewModel = sharedViewModel;
  mydiaryviews::showPopup(popup);
}

void SymptomsAndConsumedView::didRedraw() {
  WQAnalytics::shared().trackAction("BP_TODAY_SYMPTOMS_ACTION", screenName, {});
}

void SymptomsAndConsumedView::report(const WhatIConsumed& item, bool typed) {
  const bool added = typed && item.selected;
  if (added)
    isConsumedUpdated = true;
  else
    WQAnalytics::shared().trackAction("BP_SYMPTOMS_SELECTION_ACTION", screenName, {});
  const auto& callback = typed ? didChangeWhatIConsumedManual : didChangeWhatIConsumed;
  if (callback)
    callback(item);
}

}  // namespace vantaline
