#include "vitals/bloodpressure/diary/ManualSymptomView.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/TextCase.h"
#include "platform/ui/Accessibility.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Window.h"
#include "ui/AttributedTextBuilders.h"
#include "ui/ColorHelpers.h"
#include "ui/CustomAlertView.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "vitals/bloodpressure/ConsumedViewModel.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"

namespace vantaline {

namespace manualsymptomview {

bool isBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Without leading and trailing white space and line breaks.
std::string trimmed(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && isBlank(text[begin]))
    ++begin;
  while (end > begin && isBlank(text[end - 1]))
    --end;
  return text.substr(begin, end - begin);
}

// The format with its first "%@" replaced by the value.
std::string formatted(const std::string& format, const std::string& value) {
  const size_t at = format.find("%@");
  if (at == std::string::npos)
    return format;
  return format.substr(0, at) + value + format.substr(at + 2);
}

}  // namespace manualsymptomview

ManualSymptomView::ManualSymptomView(platform::ui::Rect frame) : MessageView(frame) {
  declareOutlet("closeButton", closeButton);
  declareOutlet("titleMessageLabel", titleMessageLabel);
  declareOutlet("symptomNameTextField", symptomNameTextField);
  declareOutlet("destructiveButton", destructiveButton);
  declareOutlet("positiveButton", positiveButton);
  declareOutlet("errorView", errorView);
  declareOutlet("errorViewHeightConstraint", errorViewHeightConstraint);
  declareAction("closeButttonAction:", [this](platform::Object*) { closeButttonAction(); });
  declareAction("destructiveButtonAction:",
                [this](platform::Object*) { destructiveButtonAction(); });
  declareAction("constructiveButtonAction:",
                [this](platform::Object*) { constructiveButtonAction(); });
}

std::shared_ptr<ManualSymptomView> ManualSymptomView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<ManualSymptomView>(frame);
  view->setUp();
  return view;
}

void ManualSymptomView::setUp() {
  auto content = loadViewFromNib(*this, "ManualSymptomView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  if (symptomNameTextField) {
    symptomNameTextField->textAlignment =
        platform::ui::View::defaultSemanticContentAttribute() ==
                platform::ui::SemanticContentAttribute::forceRightToLeft
            ? platform::ui::TextAlignment::right
            : platform::ui::TextAlignment::left;
    symptomNameTextField->setDelegate(
        std::static_pointer_cast<ManualSymptomView>(shared_from_this()));
  }
  applyPopupSettings();
}

void ManualSymptomView::applyPopupSettings() {
  popupConfig = modalPopupConfig();
  popupConfig.dimTapHides = platform::ui::Accessibility::isVoiceOverRunning();
}

ManualSymptomView::ModeNames ManualSymptomView::modeNames() const {
  switch (tagValue) {
    case 1:
      return {"EKG_SYMPTOM_OTHER_OPTION_SCREEN", "SAVE_SYMPTOMS_NAME_POPUP_ACTION",
              "CANCEL_SYMPTOMS_NAME_POPUP_ACTION"};
    case 2:
      return {"MY_DIARY_SCREEN", "SAVE_BP_TAGS_NAME_POPUP_ACTION",
              "CANCEL_BP_TAGS_NAME_POPUP_ACTION"};
    default:
      return {"DASHBOARD_SYMPTOMS_SCREEN", "SAVE_SYMPTOMS_NAME_POPUP_ACTION",
              "CANCEL_SYMPTOMS_NAME_POPUP_ACTION"};
  }
}

void ManualSymptomView::configure(const std::string& title,
                                  const std::string& positiveTitle,
                                  const std::string& destructiveTitle) {
  if (titleMessageLabel)
    titleMessageLabel->setText(title);
  if (closeButton) {
    closeButton->isAccessibilityElement = true;
    closeButton->accessibilityLabel = localized("def_close_button");
  }
  if (positiveButton) {
    positiveButton->setTitle(positiveTitle);
    positiveButton->isAccessibilityElement = true;
  }
  if (destructiveButton) {
    destructiveButton->setTitle(destructiveTitle);
    destructiveButton->isAccessibilityElement = true;
  }
  std::weak_ptr<ManualSymptomView> weak =
      std::static_pointer_cast<ManualSymptomView>(shared_from_this());
  platform::DispatchQueue::main()->asyncAfter(
      0.2, callWhileAlive(weak, &ManualSymptomView::assignWindowLevel));
  if (!symptomNameTextField)
    return;
  switch (tagValue) {
    case 1:
      symptomNameTextField->setPlaceholder(localized(textFieldPlaceholder));
      break;
    case 2:
      symptomNameTextField->setPlaceholder(localized("def_add"));
      break;
    default:
      symptomNameTextField->setPlaceholder(localized("manual_symptoms_add"));
      break;
  }
}

void ManualSymptomView::assignWindowLevel() {
  if (auto* holder = window())
    holder->setWindowLevel(platform::ui::WindowLevel::alert + 1.2);
}

void ManualSymptomView::showError(const std::string& message) {
  if (!errorView || !errorViewHeightConstraint)
    return;
  if (errorView->errorLabel)
    errorView->errorLabel->setText(message);
  errorView->setHidden(false);
  const double height =
      std::ceil(vantaline::height(message, kErrorTextWidth, fontNamed("Lato-Regular", 14)));
  errorViewHeightConstraint->setConstant(height);
  setFrame(platform::ui::Rect(frame().origin.x, frame().origin.y, frame().width(),
                              kHeightWithoutError + height));
  layoutIfNeeded();
}

void ManualSymptomView::hideError() {
  if (!errorViewHeightConstraint || errorViewHeightConstraint->constant() == 0)
    return;
  if (errorView)
    errorView->setHidden(true);
  errorViewHeightConstraint->setConstant(0);
  setFrame(
      platform::ui::Rect(frame().origin.x, frame().origin.y, frame().width(), kHeightWithoutError));
  layoutIfNeeded();
}

void ManualSymptomView::cancel() {
  WQAnalytics::shared().trackAction(modeNames().cancelAction, modeNames().screen, {});
  platform::ui::MessagePresenter::shared().hide();
}

void ManualSymptomView::closeButttonAction() {
  cancel();
}

void ManualSymptomView::destructiveButtonAction() {
  cancel();
}

std::optional<std::string> ManualSymptomView::refusal(const std::string& name) const {
  switch (tagValue) {
    case 1: {
      const std::string lower = platform::lowercased(name);
      for (const auto& title : symptomsOtherOptions)
        if (platform::lowercased(title) == lower)
          return manualsymptomview::formatted(localized("manual_symptom_error_message"), name);
      return std::nullopt;
    }
    case 2:
      if (consumedViewModel && consumedViewModel->indexOfManualConsumed(name))
        return localized("add_symptoms_error_message");
      return std::nullopt;
    default:
      if (viewModel && viewModel->indexOfManualSymptom(name))
        return localized("add_symptoms_error_message");
      return std::nullopt;
  }
}

void ManualSymptomView::constructiveButtonAction() {
  // Sent before any check, also for a name that is then refused.
  WQAnalytics::shared().trackAction(modeNames().saveAction, modeNames().screen, {});
  const std::string name =
      manualsymptomview::trimmed(symptomNameTextField ? symptomNameTextField->text() : "");
  if (name.empty()) {
    platform::ui::MessagePresenter::shared().hide();
    return;
  }
  if (auto error = refusal(name)) {
    showError(*error);
    return;
  }
  // The presenter may let the pop-up go as it hides: keep it until the delegate has the name.
  auto self = shared_from_this();
  if (auto listener = delegate.lock())
    listener->addSymptom(name);
  platform::ui::MessagePresenter::shared().hide();
}

bool ManualSymptomView::textFieldShouldReturn(platform::ui::TextField&) {
  endEditing(true);
  return true;
}

bool ManualSymptomView::textFieldShouldChangeCharactersIn(platform::ui::TextField& textField,
                                                          platform::ui::TextRange range,
                                                          const std::string& replacement) {
  hideError();
  const std::string& text = textField.text();
  // An empty field is measured too, so a long paste into it is refused like any other.
  if (range.location > text.size() || range.length > text.size() - range.location)
    return true;
  const std::string result =
      text.substr(0, range.location) + replacement + text.substr(range.location + range.length);
  return platform::graphemeCount(result) <= kMaximumNameLength;
}

}  // namespace vantaline
