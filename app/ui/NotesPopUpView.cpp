#include "ui/NotesPopUpView.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"

namespace vantaline {

platform::ui::MessageConfig notesPopUpConfig() {
  platform::ui::MessageConfig config = modalPopupConfig();
  config.dimTapHides = platform::ui::Accessibility::isVoiceOverRunning();
  return config;
}

NotesPopUpView::NotesPopUpView() : NotesPopUpView(platform::ui::Rect(0, 0, 335, 292)) {}

NotesPopUpView::NotesPopUpView(platform::ui::Rect frame) : MessageView(frame) {
  declareOutlet("ekgNotesCountLabel", ekgNotesCountLabel);
  declareOutlet("bpNotesCountLabel", bpNotesCountLabel);
  declareOutlet("cancelBtn", cancelBtn);
  declareOutlet("bpNotesLabel", bpNotesLabel);
  declareOutlet("ekgNotesLabel", ekgNotesLabel);
  declareOutlet("holderView", holderView);
  declareOutlet("closeButton", closeButton);
  declareOutlet("bpNotesAvailableButton", bpNotesAvailableButton);
  declareOutlet("ekgNotesAvailableButton", ekgNotesAvailableButton);
  declareOutlet("bpSectionButton", bpSectionButton);
  declareOutlet("ekgSectionButton", ekgSectionButton);
  declareAction("bpBtnClicked:", [this](platform::Object*) { bpBtnClicked(); });
  declareAction("ekgBtnClicked:", [this](platform::Object*) { ekgBtnClicked(); });
  declareAction("crossBtnAction:", [this](platform::Object*) { crossBtnAction(); });
  declareAction("cancelBtnAction:", [this](platform::Object*) { cancelBtnAction(); });
  setUp();
}

NotesPopUpView::~NotesPopUpView() {
  *alive_ = false;
}

void NotesPopUpView::setUp() {
  auto content = loadViewFromNib(*this, "NotesPopUpView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  popupConfig = notesPopUpConfig();
  if (holderView)
    holderView->isAccessibilityElement = false;
  if (closeButton) {
    closeButton->isAccessibilityElement = true;
    closeButton->accessibilityLabel = localized("def_close_button") + localized("def_button");
  }
  if (cancelBtn)
    cancelBtn->setTitle(localized("def_cancel"), platform::ui::ControlState::normal);
  if (bpNotesLabel)
    bpNotesLabel->setText(localized("def_blood_pressure"));
  if (ekgNotesLabel)
    ekgNotesLabel->setText(localized("def_ekg"));
  std::weak_ptr<bool> alive = alive_;
  platform::DispatchQueue::main()->asyncAfter(0.2, [alive, this] {
    if (auto living = alive.lock(); living && *living)
      assignWindowLevel();
  });
}

void NotesPopUpView::refreshCounts() {
  if (ekgNotesCountLabel)
    ekgNotesCountLabel->setText(ekgNotesCount.value_or(""));
  if (bpNotesCountLabel)
    bpNotesCountLabel->setText(bpNotesCount.value_or(""));
}

void NotesPopUpView::layoutSubviews() {
  MessageView::layoutSubviews();
  for (const auto& marker : {bpNotesAvailableButton, ekgNotesAvailableButton})
    if (marker)
      marker->accessibilityLabel = localized(marker->text() == "(N)" ? "def_no" : "def_yes");
}

void NotesPopUpView::sectionChosen(bool bloodPressure) {
  // The presenter may hold the last reference.
  auto keepAlive = shared_from_this();
  platform::ui::MessagePresenter::shared().hide();
  // The closure is taken now: the pop-up may be gone when it runs.
  std::function<void()> chosen = bloodPressure ? didBpSectionClicked : didEKGSectionClicked;
  platform::DispatchQueue::main()->asyncAfter(0.3, [chosen] {
    if (chosen)
      chosen();
  });
}

void NotesPopUpView::bpBtnClicked() {
  sectionChosen(true);
}

void NotesPopUpView::ekgBtnClicked() {
  sectionChosen(false);
}

void NotesPopUpView::crossBtnAction() {
  platform::ui::MessagePresenter::shared().hide();
}

void NotesPopUpView::cancelBtnAction() {
  platform::ui::MessagePresenter::shared().hide();
}

void NotesPopUpView::assignWindowLevel() {
  if (auto* holder = window())
    holder->setWindowLevel(platform::ui::WindowLevel::alert + 1.2);
}

}  // namespace vantaline
