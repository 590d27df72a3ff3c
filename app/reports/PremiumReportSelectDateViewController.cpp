/*
 * Lets the user set the first and last day of a report, by typing or from a calendar, and then
 * have the report shown or emailed. Both ways of entering a date write to the view model, and the
 * fields, the show button and the footer hint are refreshed from it. The table's one date row is
 * kept in cell, which validation and error messages work on. Both deliveries go through the view
 * model's generateReport() and their answers meet in handleResponse(). On appearing, the screen
 * may also push a question about a missing optional answer.
 */
#include "reports/PremiumReportSelectDateViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "analytics/WQNotifications.h"
#include "data/UserAppSettings.h"
#include "data/UserQuestionnaire.h"
#include "history/CalendarView.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/CalendarMonthView.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Storyboard.h"
#include "reports/EmailReportPopUpView.h"
#include "reports/NonMandatoryCells.h"
#include "reports/ReportServices.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DecorativeViews.h"
#include "ui/ErrorView.h"
#include "ui/Localization.h"
#include "ui/ShellServices.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"

namespace vantaline {

namespace premiumreportperiod {

// The header shows the cell's description, the footer its hint.
constexpr const char* kTextCell = "PremiumDescriptionAndHintCell";
constexpr const char* kDateCell = "PremiumDateSelectionCell";
// Counts the offers in the user defaults: absent before the first question, 0 once it is offered,
// 1 after the second. With 1 stored, no new question is started.
constexpr const char* kQuestionsKey = "randomQuestions";
// Marks a question as still open. offerRandomQuestion() tests its presence and does not read the
// kind back.
constexpr const char* kQuestionIndexKey = "randomQuestionsIndex";
// Used for placing the texts and for measuring them, so the widths and heights below change
// together with it.
constexpr double kMargin = 16;
constexpr double kDateRowHeight = 150;

// This font and the hint font both draw and measure the table's texts. Setting another font on a
// label alone would make the computed heights wrong.
platform::graphics::Font headerFont() {
  return fontNamed("Lato-Bold", 19);
}
platform::graphics::Font hintFont() {
  return fontNamed("Lato-Regular", 15);
}

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, PremiumReportSelectDateViewController::kScreenName, {});
}

}  // namespace premiumreportperiod
namespace prp = premiumreportperiod;

PremiumReportSelectDateViewController::PremiumReportSelectDateViewController() {
  // The strings name the connections separately from the C++ members, so renaming a member must
  // leave its string alone.
  declareOutlet("emailButton", emailButton);
  declareOutlet("showReportButton", showReportButton);
  declareOutlet("premiumDateSelectionTableView", premiumDateSelectionTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("emailReportButtonClicked:",
                [this](platform::Object*) { emailReportButtonClicked(); });
  declareAction("showReportButtonClicked:",
                [this](platform::Object*) { showReportButtonClicked(); });
}

std::shared_ptr<PremiumReportSelectDateViewController>
PremiumReportSelectDateViewController::self() {
  // shared_from_this() needs a shared_ptr that already owns the screen, so this cannot be called
  // from the constructor.
  return std::static_pointer_cast<PremiumReportSelectDateViewController>(shared_from_this());
}

std::mt19937& PremiumReportSelectDateViewController::randomQuestionSource() {
  // Seeded once, on the first call, and shared by all instances of the screen, so a new screen
  // continues the sequence instead of restarting it.
  static std::mt19937 source{std::random_device{}()};
  return source;
}

void PremiumReportSelectDateViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setRightBarButton(localized("previous_report_title"), "", RightBarButtonType::historyReportAction,
                    true);
  view()->addGestureRecognizer(std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak = weakOf(*this)](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->dismissKeyboard();
      }));
  if (showHistory) {
    historyReportAction();
    // The request for the history is cleared a second after it was followed. The block captures
    // nothing of the screen, so it runs even if the screen has gone by then.
    platform::DispatchQueue::main()->asyncAfter(
        1.0, [] { WQNotifications::shared().showPremiumReportHistoryScreen.reset(); });
  }
}

void PremiumReportSelectDateViewController::viewWillAppear(bool animated) {
  // Everything below runs on each appearance, including a return from a pushed screen, so it must
  // bear being repeated.
  BaseViewController::viewWillAppear(animated);
  setTitle(localized("def_premium_reports"));
  if (auto& table = premiumDateSelectionTableView) {
    table->separatorColor = platform::graphics::Color::clear();
    table->showsVerticalScrollIndicator = false;
    registerNibCell(*table, prp::kTextCell);
    registerNibCell(*table, prp::kDateCell);
    table->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self()));
    table->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self()));
  }
  for (const auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant(padHorizontalMargin(0.67, 0));
  view()->layoutIfNeeded();
  if (premiumDateSelectionTableView)
    premiumDateSelectionTableView->reloadData();
  if (isBackButtonVisible) {
    setBackButton();
  } else {
    // Both the left item and the navigation bar's own back button have to go, or one of them would
    // still offer a way back.
    navigationItem().setLeftBarButtonItem(nullptr);
    navigationItem().hidesBackButton = true;
  }
  premiumReports = PremiumReportViewModel::loadPremiumReports();
  if (emailButton)
    emailButton->setTitle(localized("premium_report_show_email_report"),
                          platform::ui::ControlState::normal);
  if (showReportButton)
    showReportButton->setTitle(localized("premium_report_show_report"),
                               platform::ui::ControlState::normal);
  updateShowReportButton();
  // Report answers come back through this delegate, so it is set before either button can ask for
  // a report.
  viewModel->delegate = std::static_pointer_cast<EmailReportViewModelDelegate>(self());
  offerRandomQuestion();
  configureNavigationBarAppearance();
}

void PremiumReportSelectDateViewController::backAction() {
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void PremiumReportSelectDateViewController::dismissKeyboard() {
  view()->endEditing(true);
}

// ---- The show button and the error box ----

void PremiumReportSelectDateViewController::updateShowReportButton() {
  // A period of exactly kLongestShownDays can still be shown. A longer one greys the show button
  // and leaves the email button usable. footerText() reads this flag, so callers reload the table
  // after this method, not before.
  enabledShowReportButton = viewModel->numberOfDays <= kLongestShownDays;
  if (!showReportButton)
    return;
  // The period limit blocks touches here, while an invalid date goes through setButtonsEnabled().
  // Keeping the two apart means that correcting a date does not unlock a period that is too long.
  showReportButton->setUserInteractionEnabled(enabledShowReportButton);
  showReportButton->setBackgroundColor(
      colorFromHexString(enabledShowReportButton ? "#009E6A" : "#A9B0BD", 1));
}

void PremiumReportSelectDateViewController::setButtonsEnabled(bool enabled) {
  for (const auto& button : {emailButton, showReportButton})
    if (button)
      button->setEnabled(enabled);
}

void PremiumReportSelectDateViewController::showDateError(const std::string& key) {
  // The error box is part of the date row, so before the table has built that row the message is
  // dropped.
  if (!cell || !cell->dateErrorView)
    return;
  if (cell->dateErrorView->errorLabel)
    cell->dateErrorView->errorLabel->setText(localized(key));
  cell->dateErrorView->setHidden(false);
}

// ---- Dates ----

void PremiumReportSelectDateViewController::dateTextFieldDidChange(DateTextField& field) {
  takeTypedDate(field);
}

void PremiumReportSelectDateViewController::takeTypedDate(DateTextField& field) {
  // Typing is judged at ten characters, the length of "01/02/2024". Shorter text changes neither
  // the dates nor the buttons nor the error box.
  if (platform::graphemeCount(field.text()) != 10)
    return;
  const auto typed = validatedReportDate(field, isNorthAmericaRegion());
  if (!typed.isValid || !typed.date) {
    // The view model keeps its previous date, and both deliveries stay disabled until a valid date
    // is typed or picked.
    setButtonsEnabled(false);
    showDateError("add_reading_re_enter_date_validation_message");
    return;
  }
  if (cell && cell->dateErrorView)
    cell->dateErrorView->setHidden(true);
  setButtonsEnabled(true);
  // The row's first field is recognised by its address; a field that is not that one counts as the
  // last day.
  const bool firstDay = cell && &field == cell->fromDateField.get();
  if (firstDay) {
    viewModel->setStartDate(*typed.date);
    // The date is read back from the view model rather than taken from the typed one, so the field
    // shows what the setter stored.
    setDisplayedDate(field, viewModel->startDate.value_or(platform::Date::now()));
  } else {
    viewModel->setEndDate(*typed.date);
    setDisplayedDate(field, viewModel->endDate);
  }
  // The button comes first because the reload asks for the footer, whose hint depends on the flag
  // set here.
  updateShowReportButton();
  if (premiumDateSelectionTableView)
    premiumDateSelectionTableView->reloadData();
}

void PremiumReportSelectDateViewController::showCalendar(bool firstDay) {
  // A complete typed date is taken over first, so the calendar opens on it. If it is invalid, the
  // error shows and the calendar opens on the date the view model already had.
  if (cell) {
    if (auto field = firstDay ? cell->fromDateField : cell->toDateField)
      takeTypedDate(*field);
  }
  auto calendar = CalendarView::create();
  setPopupHeight(*calendar, calendarViewHeight);
  calendar->selectedDate =
      firstDay ? viewModel->startDate.value_or(platform::Date::now()) : viewModel->endDate;
  calendar->isFutureDate = false;
  // firstDay is captured by value because the choice is made long after this method has returned.
  calendar->didSelectDate = [weak = weakOf(*this), firstDay](platform::Date date) {
    if (auto screen = weak.lock())
      screen->applyPickedDate(date, firstDay);
  };
  SwiftCustomMessage::show(calendar, calendarViewHeight, nullptr);
  // The month of the day the calendar opens on.
  if (auto& month = calendar->calendarCollectionView) {
    // selectedDate was set above, so dereferencing it for the scroll is valid.
    month->reloadData();
    month->scrollToDate(*calendar->selectedDate, false, false);
  }
}

void PremiumReportSelectDateViewController::applyPickedDate(platform::Date date, bool firstDay) {
  // A picked date needs no text check, so it goes straight to the view model. The rest does what a
  // valid typed date does: refresh the field, hide the error and free the buttons.
  if (firstDay)
    viewModel->setStartDate(date);
  else
    viewModel->setEndDate(date);
  if (cell && cell->fromDateField && firstDay)
    setDisplayedDate(*cell->fromDateField, viewModel->startDate.value_or(platform::Date::now()));
  if (cell && cell->toDateField && !firstDay)
    setDisplayedDate(*cell->toDateField, viewModel->endDate);
  // As with a typed date, the button's state has to be settled before the reload below rebuilds
  // the footer.
  updateShowReportButton();
  SwiftCustomMessage::dismissCurrent();
  if (cell && cell->dateErrorView)
    cell->dateErrorView->setHidden(true);
  setButtonsEnabled(true);
  if (premiumDateSelectionTableView)
    premiumDateSelectionTableView->reloadData();
}

bool PremiumReportSelectDateViewController::validateDateField(platform::ui::TextField& field) {
  // This checks presence and length. Whether ten characters form an acceptable date was judged in
  // takeTypedDate(), which disables the buttons when they do not.
  const std::string text = Utilities::trimmed(field.text());
  if (text.empty()) {
    showDateError("add_reading_enter_date_validation_message");
    return false;
  }
  if (platform::graphemeCount(text) != 10) {
    showDateError("add_reading_re_enter_date_validation_message");
    return false;
  }
  // A field that passes clears the message left by an earlier attempt.
  if (cell && cell->dateErrorView)
    cell->dateErrorView->setHidden(true);
  return true;
}

bool PremiumReportSelectDateViewController::validateDateFields() {
  // The first day is checked first and a failure stops there, so one message shows at a time. If
  // the first passes and hides the box, a failing last day shows it again. Without a date row the
  // result is false and no message appears.
  return cell && cell->fromDateField && cell->toDateField &&
         validateDateField(*cell->fromDateField) && validateDateField(*cell->toDateField);
}

// ---- Delivery ----

void PremiumReportSelectDateViewController::showReportButtonClicked() {
  if (!validateDateFields())
    return;
  prp::track("SHOW_REPORT_ACTION");
  buttonClickedValue = localized("premium_report_show_report");
  startLoadingIndicator();
  // The empty address and note with false ask for the report on screen; the email pop-up calls the
  // same method with true. The loading indicator started above stays until
  // didReceiveShowReportResponse() hides it.
  viewModel->generateReport("", "", false);
}

void PremiumReportSelectDateViewController::emailReportButtonClicked() {
  if (!validateDateFields())
    return;
  prp::track("EMAIL_REPORT_ACTION");
  buttonClickedValue = localized("premium_report_show_email_report");
  auto popUp = std::make_shared<EmailReportPopUpView>();
  if (popUp->popUpTitle)
    popUp->popUpTitle->setText(localized("premium_report_show_email_report"));
  if (popUp->positiveButton)
    popUp->positiveButton->setTitle(localized("share_report_send"));
  // The id lets didReceiveEmailReportResponse() recognise this pop-up and close it without
  // touching another message.
  popUp->id = kInitialButtonValue;
  popUp->didCancelEmail = [weak = weakOf(*this)] {
    if (auto screen = weak.lock())
      screen->buttonClickedValue.clear();
  };
  popUp->didAddEmail = [weak = weakOf(*this)](const std::string& email, const std::string& note) {
    // The pop-up may outlive the screen. Locking once keeps the screen alive for the whole
    // callback, and if it has gone nothing is sent.
    auto screen = weak.lock();
    if (!screen)
      return;
    screen->buttonClickedValue.clear();
    screen->view()->endEditing(true);
    screen->startLoadingIndicator();
    // The pop-up checks the address trimmed and hands it on as typed; the service gets the
    // address alone.
    screen->viewModel->generateReport(Utilities::trimmed(email), note, true);
  };
  // Shown last, when the texts, the id and both callbacks are in place.
  platform::ui::MessagePresenter::shared().show(popUp, popUp->popupConfig);
}

void PremiumReportSelectDateViewController::didReceiveEmailReportResponse(
    const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  auto& presenter = platform::ui::MessagePresenter::shared();
  // A message with another id is left standing, since it did not come from the email button.
  if (auto shown = presenter.current(); shown && shown->id == kInitialButtonValue)
    presenter.hide();
  handleResponse(response);
}

void PremiumReportSelectDateViewController::didReceiveShowReportResponse(
    const platform::Dictionary& response) {
  auto& presenter = platform::ui::MessagePresenter::shared();
  // Unlike the email answer, this one closes whichever message is current, and the custom one as
  // well. That happens before handleResponse(), so it cannot close an alert shown there.
  if (presenter.current())
    presenter.hide();
  SwiftCustomMessage::dismissCurrent();
  platform::ui::ActivityIndicatorOverlay::hide(view());
  handleResponse(response);
}

void PremiumReportSelectDateViewController::handleResponse(const platform::Dictionary& response) {
  const platform::Value success = response.get("success");
  // Success has to be a boolean true. A missing value, a number 1 or a text "true" takes the error
  // branch.
  if (success.isBool() && success.boolValue()) {
    // The confirmation waits for a later turn of the main queue, after this method has finished,
    // and is skipped if the screen has gone.
    platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
      if (auto screen = weak.lock())
        screen->showConfirmation();
    });
  } else {
    showAlert(ReportServices::shared()->localizedErrorMessage(response).value_or(
        localized("def_something_went_wrong")));
  }
  // Cleared after success and failure alike, so the next delivery starts without the previous
  // button's title.
  buttonClickedValue.clear();
}

void PremiumReportSelectDateViewController::showConfirmation() {
  const auto settings = UserAppSettings::find(UserProfileManager::currentUserEmail());
  // A user without stored settings gets the same message as one with notifications off.
  showAlert(localized(settings && settings->notification()
                          ? "share_report_success_message_when_notification_on"
                          : "share_report_success_message_when_notification_off"));
}

void PremiumReportSelectDateViewController::historyReportAction() {
  // Also reached from viewDidLoad() when showHistory is set, so the action is tracked for that
  // route too, and before it is known whether the history can be pushed.
  prp::track("PREVIOUS_REPORTS_ACTION");
  auto* navigation = navigationController();
  auto history = platform::ui::Storyboard::named("PremiumReport")
                     ->instantiateViewController("ReportHistoryViewController");
  if (navigation && history)
    navigation->pushViewController(history, true);
}

// ---- The optional question ----

void PremiumReportSelectDateViewController::setButtonClickedValue(const std::string& value) {
  // Any value other than kInitialButtonValue keeps offerRandomQuestion() from offering a question
  // on the next appearance.
  buttonClickedValue = value;
}

void PremiumReportSelectDateViewController::offerRandomQuestion() {
  // A question is offered to a returning user whose button value is still the initial one, and
  // below only if a stored questionnaire exists.
  if (viewType != ReportsViewType::returning || buttonClickedValue != kInitialButtonValue)
    return;
  const auto latest = UserQuestionnaire::latest();
  if (!latest || !*latest)
    return;
  const UserQuestionnaire& questionnaire = **latest;
  auto& kinds = viewModel->randomQuestions;
  // The view model lives through several appearances. Without clearing, kinds would pile up, and
  // answered ones would stay in the draw.
  kinds.clear();
  if (questionnaire.familyStatus().empty())
    kinds.push_back(1);
  if (questionnaire.education().empty())
    kinds.push_back(2);
  if (questionnaire.jobDescription().empty())
    kinds.push_back(3);
  if (questionnaire.chronicDiseasesList().empty())
    kinds.push_back(4);
  // This return also protects the draw below: with no kinds, size() - 1 would wrap round to the
  // largest size_t.
  if (kinds.empty())
    return;
  // Both bounds are inclusive, hence the - 1. If education and chronic diseases are unanswered,
  // kinds is {2, 4} and the draw gives index 0 or 1, so kind 2 or 4.
  const int kind =
      kinds[std::uniform_int_distribution<size_t>(0, kinds.size() - 1)(randomQuestionSource())];
  auto question = std::dynamic_pointer_cast<RandomQuestionsViewController>(
      platform::ui::Storyboard::named("PremiumReport")
          ->instantiateViewController("RandomQuestionsViewController"));
  auto* navigation = navigationController();
  // Checked before the defaults are touched, so a question that cannot be shown does not use up an
  // offer.
  if (!question || !navigation)
    return;
  question->viewType = kind;
  question->randonQuestionDelegate = std::static_pointer_cast<RandomQuestionsViewDelegate>(self());
  auto defaults = platform::UserDefaults::standard();
  const platform::Value offered = defaults->objectForKey(prp::kQuestionsKey);
  // An open question is offered again without advancing the counter. Its kind is the one drawn
  // above, not the stored one.
  if (defaults->objectForKey(prp::kQuestionIndexKey).isPresent()) {
    // A question shown before and left neither answered nor skipped.
  } else if (!offered.isPresent()) {
    defaults->setInteger(0, prp::kQuestionsKey);
    defaults->setInteger(kind, prp::kQuestionIndexKey);
    defaults->synchronize();
  } else if (offered.isInteger() && offered.integerValue() == 0) {
    defaults->setInteger(1, prp::kQuestionsKey);
    defaults->setInteger(kind, prp::kQuestionIndexKey);
    defaults->synchronize();
  } else {
    // Both offers are used up, or the stored value is not an integer, so no question is pushed.
    return;
  }
  navigation->pushViewController(question, false);
}

// ---- The table ----

std::string PremiumReportSelectDateViewController::headerText() const {
  // Shared by the header view and its height, which have to work from the same text. A returning
  // user sees the title of the last loaded report.
  if (viewType == ReportsViewType::firstTime)
    return localized("premium_report_date_range_title");
  // back() on an empty list would be undefined, so this test has to come first.
  if (premiumReports.empty())
    return {};
  const std::string* title = premiumReports.back().get("title").asString();
  return title ? localized(*title) : std::string();
}

std::string PremiumReportSelectDateViewController::footerText() const {
  // An empty text means that no hint is needed; heightForFooterInSection() relies on that to
  // choose the small footer.
  return enabledShowReportButton ? std::string()
                                 : localized("premium_report_date_range_exceed_text");
}

int PremiumReportSelectDateViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // The single row holds both date fields, which is why one cell member is enough.
  return 1;
}

std::shared_ptr<platform::ui::TableViewCell> PremiumReportSelectDateViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  auto row = std::dynamic_pointer_cast<PremiumDateSelectionCell>(
      table.dequeueReusableCell(prp::kDateCell, path));
  if (!row)
    return std::make_shared<platform::ui::TableViewCell>();
  row->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  row->setBackgroundColor(platform::graphics::Color::clear());
  const auto delegate = std::static_pointer_cast<DateTextFieldDelegate>(self());
  for (const auto& field : {row->fromDateField, row->toDateField}) {
    if (!field)
      continue;
    // Each field gets a spacer of its own, because a view can sit in one parent at a time.
    field->leftView = std::make_shared<platform::ui::View>(
        platform::ui::Rect(0, 0, viewModel->textPadding, field->frame().size.height));
    field->customDelegate = delegate;
  }
  // An unset first day is displayed as today without being stored, so the view model's startDate
  // stays unset.
  if (row->fromDateField)
    setDisplayedDate(*row->fromDateField, viewModel->startDate.value_or(platform::Date::now()));
  if (row->toDateField)
    setDisplayedDate(*row->toDateField, viewModel->endDate);
  // A reused row may still show an earlier error, so each reload starts with the box hidden.
  if (row->dateErrorView)
    row->dateErrorView->setHidden(true);
  // The row is held by this screen through cell, so a strong capture here would form a cycle.
  row->fromButtonClickActionBlock = [weak = weakOf(*this)](PremiumDateSelectionCell&) {
    if (auto screen = weak.lock())
      screen->showCalendar(true);
  };
  row->toButtonClickActionBlock = [weak = weakOf(*this)](PremiumDateSelectionCell&) {
    if (auto screen = weak.lock())
      screen->showCalendar(false);
  };
  // Kept up to date with each new row. With an old one, error messages would go to a row no longer
  // on screen, and takeTypedDate() would mistake the first-day field for the last-day one.
  cell = row;
  return row;
}

double PremiumReportSelectDateViewController::heightForRowAt(platform::ui::TableView&,
                                                             platform::ui::IndexPath) {
  return prp::kDateRowHeight;
}

std::shared_ptr<platform::ui::View> PremiumReportSelectDateViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  auto header = std::dynamic_pointer_cast<PremiumDescriptionAndHintCell>(
      table.dequeueReusableCell(prp::kTextCell));
  if (!header)
    return std::make_shared<platform::ui::TableViewCell>();
  header->setBackgroundColor(platform::graphics::Color::clear());
  // The same width as in heightForHeaderInSection(): a table 320 wide leaves 320 - 2 * 16 = 288
  // for the text.
  const double width = table.bounds().size.width - 2 * prp::kMargin;
  if (header->descriptionTopConstraint)
    header->descriptionTopConstraint->setConstant(prp::kMargin);
  if (header->descriptionLabel) {
    header->descriptionLabel->setFont(prp::headerFont());
    header->descriptionLabel->setText(headerText());
    header->descriptionLabel->preferredMaxLayoutWidth = width;
  }
  if (header->hintLabel) {
    header->hintLabel->setFont(prp::hintFont());
    // Header and footer use the same kind of cell, so a reused one may carry a visible hint; the
    // footer shows it again for itself.
    header->hintLabel->setHidden(true);
  }
  return header;
}

double PremiumReportSelectDateViewController::heightForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  const double width = table.bounds().size.width - 2 * prp::kMargin;
  // One margin above and one below the text: a text 46 high gives 32 + 46 = 78.
  return 2 * prp::kMargin + wrappedTextHeight(headerText(), prp::headerFont(), width);
}

std::shared_ptr<platform::ui::View> PremiumReportSelectDateViewController::viewForFooterInSection(
    platform::ui::TableView& table,
    int) {
  auto footer = std::dynamic_pointer_cast<PremiumDescriptionAndHintCell>(
      table.dequeueReusableCell(prp::kTextCell));
  if (!footer)
    return std::make_shared<platform::ui::TableViewCell>();
  footer->setBackgroundColor(platform::graphics::Color::clear());
  if (footer->descriptionTopConstraint)
    footer->descriptionTopConstraint->setConstant(0);
  if (footer->descriptionLabel) {
    footer->descriptionLabel->setFont(prp::headerFont());
    // Blanked because a reused cell may still hold the header's title.
    footer->descriptionLabel->setText("");
  }
  // The hint says why the show button is grey, while it is.
  const double width = table.bounds().size.width - 2 * prp::kMargin;
  if (footer->hintLabel) {
    footer->hintLabel->setHidden(false);
    footer->hintLabel->setFont(prp::hintFont());
    footer->hintLabel->setText(footerText());
    footer->hintLabel->preferredMaxLayoutWidth = width;
  }
  return footer;
}

double PremiumReportSelectDateViewController::heightForFooterInSection(
    platform::ui::TableView& table,
    int) {
  // Without a hint the footer is a plain margin of 16.
  if (footerText().empty())
    return prp::kMargin;
  const double width = table.bounds().size.width - 2 * prp::kMargin;
  // The hint is measured with the font and width it is drawn with. A hint 36 high needs kHintGap +
  // 16 + 36.
  return PremiumDescriptionAndHintCell::kHintGap + prp::kMargin +
         wrappedTextHeight(footerText(), prp::hintFont(), width);
}

}  // namespace vantaline
