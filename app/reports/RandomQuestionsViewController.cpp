/*
 * Shows one optional question, picked by viewType, and collects its answer. viewDidLoad loads the
 * question into the view model, and the table methods read its first entry anew for titles, rows
 * and heights. Kinds 1 to 3 are answered in a drop-down picker that reports to pickerView, kind 4
 * with check boxes that call toggle; both write to the view model and decide whether Done can be
 * tapped. Done starts the upload and the screen waits for didReceiveUploadResponse, while Skip
 * uploads nothing; both paths end in close().
 */
#include "reports/RandomQuestionsViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportViewModel.h"
#include "reports/QuestionnaireUpload.h"
#include "reports/ReportServices.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DecorativeViews.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/RandomAnswerListCell.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace randomquestionsscreen {

using platform::Dictionary;
using platform::Value;
using platform::ui::IndexPath;

constexpr const char* kScreenName = "PREMIUM_REPORT_RANDOM_QUESTIONS_SCREEN";
// The user default that Skip and Done both remove.
constexpr const char* kQuestionIndexKey = "randomQuestionsIndex";
// Includes 20 for one line of title; heightForRowAt takes those 20 off and adds the measured
// height instead.
constexpr double kDropDownRowHeight = 100;
constexpr double kTextRowHeight = 60;
// The least height of an answer row; longer texts make it taller.
constexpr double kAnswerRowHeight = 48;
constexpr double kTitleMargins = 32;
// 16 above the description, 8 between the two texts and 24 below the hint, as
// viewForHeaderInSection places them: 16 + 8 + 24 = 48.
constexpr double kHeaderMargins = 48;

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreenName, {});
}

// Measures with a throwaway label, with no limit on lines. An empty text is measured as one space,
// so it still gets the height of a line, and the width is kept at 1 or more because a table not
// yet laid out can give a negative one (0 - 32).
double textHeight(const std::string& text, const platform::graphics::Font& font, double width) {
  platform::ui::Label measure;
  measure.setNumberOfLines(0);
  measure.setFont(font);
  measure.setText(text.empty() ? std::string(" ") : text);
  return measure.sizeThatFits(platform::ui::Size(std::max(1.0, width), 100000)).height;
}

}  // namespace randomquestionsscreen
namespace rq = randomquestionsscreen;

RandomQuestionsViewController::RandomQuestionsViewController() {
  // Skip and Done at the foot of the screen stay clear of the tab bar.
  hidesBottomBarWhenPushed = true;
  // The outlet and action names must match the nib's, odd spellings included; renaming one here
  // alone breaks the connection.
  declareOutlet("doneButton", doneButton);
  declareOutlet("skipButton", skipButton);
  declareOutlet("rendomQuestionsTableView", rendomQuestionsTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
  declareAction("skipButtonClicked:", [this](platform::Object*) { skipButtonClicked(); });
  declareAction("doneButtonClicked:", [this](platform::Object*) { doneButtonClicked(); });
}

// shared_from_this needs an owning shared_ptr, so this cannot be called from the constructor.
// viewDidLoad is the first place here that uses it.
std::shared_ptr<RandomQuestionsViewController> RandomQuestionsViewController::self() {
  return std::static_pointer_cast<RandomQuestionsViewController>(shared_from_this());
}

void RandomQuestionsViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("def_premium_reports"));
  // Left only through Skip or Done.
  navigationItem().hidesBackButton = true;
  // Loaded before the table gets its data source, because the row count, cells and heights all
  // come from this question.
  viewModel->premiumReports = RandomQuestionsViewModel::loadQuestion(viewType);
  if (auto& table = rendomQuestionsTableView) {
    table->separatorColor = platform::graphics::Color::clear();
    table->showsVerticalScrollIndicator = false;
    for (const char* name : {"RandomQuestionsHeaderCell", "RandomQuestionTitleCell",
                             "NonMandatoryDropDownCell", "JobDescriptionTextFieldCell"})
      registerNibCell(*table, name);
    // This cell is built in code; the four above come from nibs.
    table->registerCell("RandomAnswerListCell",
                        [] { return std::make_shared<RandomAnswerListCell>(); });
    table->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self()));
    table->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self()));
  }
  for (const auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant(padHorizontalMargin(0.67, 0));
  // Row and header heights are computed from the table's width, so the layout is settled before
  // the reload asks for them.
  view()->layoutIfNeeded();
  if (rendomQuestionsTableView)
    rendomQuestionsTableView->reloadData();
  if (skipButton)
    skipButton->setTitle(localized("def_skip"), platform::ui::ControlState::normal);
  if (doneButton)
    doneButton->setTitle(localized("def_done"), platform::ui::ControlState::normal);
  // Nothing has been answered on this screen yet; pickerView and toggle enable Done once there is
  // an answer.
  setDoneEnabled(false);
  viewModel->delegate = std::static_pointer_cast<RandomQuestionsViewModelDelegate>(self());
}

void RandomQuestionsViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  // Repeated at each appearance, not once in viewDidLoad, because the navigation bar is shared
  // with the other screens of the stack.
  configureNavigationBarAppearance();
}

void RandomQuestionsViewController::setDoneEnabled(bool enabled) {
  if (!doneButton)
    return;
  doneButton->setEnabled(enabled);
  // The button is dimmed as well as disabled, so both states are always changed together here.
  doneButton->setAlpha(enabled ? 1.0 : disabledDoneAlpha);
}

// ---- The question ----

platform::Dictionary RandomQuestionsViewController::question() const {
  // With no question loaded this is an empty dictionary, so callers find no title and no options
  // instead of reading past an empty vector.
  return viewModel->premiumReports.empty() ? platform::Dictionary()
                                           : viewModel->premiumReports.front();
}

std::optional<std::vector<std::string>> RandomQuestionsViewController::textOptions() const {
  // Kinds 1 to 3 list plain strings. One entry of another type makes the whole result empty, so an
  // index into the result is always the same index in "listArray".
  const platform::Value list = question().get("listArray");
  const platform::Array* items = list.asArray();
  if (!items)
    return std::nullopt;
  std::vector<std::string> out;
  for (const platform::Value& item : *items) {
    const std::string* text = item.asString();
    if (!text)
      return std::nullopt;
    out.push_back(*text);
  }
  return out;
}

std::optional<std::string> RandomQuestionsViewController::optionTitle(int at) const {
  // Kind 4 lists dictionaries with a "title". The index counts options from 0, while table row 0
  // holds the question, so callers pass row - 1; an index outside the list, such as -1, gives
  // nothing.
  const platform::Value list = question().get("listArray");
  const platform::Array* items = list.asArray();
  if (!items || at < 0 || static_cast<size_t>(at) >= items->size())
    return std::nullopt;
  const platform::Dictionary* option = (*items)[static_cast<size_t>(at)].asDictionary();
  if (!option)
    return std::nullopt;
  const std::string* title = option->get("title").asString();
  return title ? std::optional<std::string>(*title) : std::nullopt;
}

// ---- The table ----

int RandomQuestionsViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  // The last job option brings a second row with a free-text field. With five options, index 4
  // gives two rows and index 2 gives one.
  if (viewType == 3) {
    const auto options = textOptions();
    const int count = options ? static_cast<int>(options->size()) : 0;
    return viewModel->selectedJobDescriptionIndex == count - 1 ? 2 : 1;
  }
  // Row 0 is the question's title and the options follow: six options make seven rows, and without
  // options only the title remains.
  if (viewType == 4) {
    const platform::Array* items = question().get("listArray").asArray();
    return items && !items->empty() ? static_cast<int>(items->size()) + 1 : 1;
  }
  return 1;
}

std::shared_ptr<platform::ui::TableViewCell> RandomQuestionsViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath path) {
  const platform::Dictionary q = question();
  // The question's title is stored as a localisation key; a missing title becomes an empty one.
  const std::string title = localized(q.get("title").stringOr(""));
  if (viewType == 4) {
    if (path.row == 0) {
      auto cell = std::dynamic_pointer_cast<RandomQuestionTitleCell>(
          table.dequeueReusableCell("RandomQuestionTitleCell", path));
      if (cell) {
        cell->setBackgroundColor(platform::graphics::Color::clear());
        cell->contentView()->setBackgroundColor(platform::graphics::Color::clear());
        if (cell->questionLabel)
          cell->questionLabel->setText(title);
      }
      return cell;
    }
    auto cell = std::dynamic_pointer_cast<RandomAnswerListCell>(
        table.dequeueReusableCell("RandomAnswerListCell", path));
    if (!cell)
      return cell;
    cell->setBackgroundColor(platform::graphics::Color::clear());
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    const auto option = optionTitle(path.row - 1);
    // The chosen list does not exist until the first tap; until then no box is ticked.
    const auto chosen = viewModel->diseasesArray.value_or(std::vector<std::string>());
    // Ticks are looked up by the option's key, the form in which toggle stores it, and not by the
    // shown text.
    const bool ticked = option && std::find(chosen.begin(), chosen.end(), *option) != chosen.end();
    cell->answerLabel->setText(localized(option.value_or("")));
    cell->checkBoxButton->setImage(
        platform::ui::imageNamed(ticked ? "CheckboxSelected" : "CheckboxDeselected"));
    const int row = path.row;
    // The screen holds the table and the table its cells, so a strong capture would keep the
    // screen alive through its own cell. The block is set at each dequeue, because a reused cell
    // still carries the block of its former row.
    cell->checkBoxButtonClickActionBlock = [weak = weakOf(*this), row](RandomAnswerListCell& tapped,
                                                                       platform::ui::Button&) {
      if (auto screen = weak.lock())
        screen->toggle(tapped, row);
    };
    return cell;
  }
  if (viewType == 3 && path.row == 1) {
    auto cell = std::dynamic_pointer_cast<JobDescriptionTextFieldCell>(
        table.dequeueReusableCell("JobDescriptionTextFieldCell", path));
    if (cell) {
      cell->setBackgroundColor(platform::graphics::Color::clear());
      cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
      if (auto& field = cell->jobDescriptionTextField) {
        field->setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(self()));
        // textFieldShouldChangeCharactersIn keeps typed text only for a field with this tag. The
        // text then comes back from the view model when a reload fills the row again.
        field->setTag(jobDescriptionTextTag);
        field->setText(localized(viewModel->jobDescriptionTextValue));
      }
    }
    return cell;
  }
  auto cell = std::dynamic_pointer_cast<NonMandatoryDropDownCell>(
      table.dequeueReusableCell("NonMandatoryDropDownCell", path));
  if (!cell)
    return cell;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  if (cell->titleLabel)
    cell->titleLabel->setText(title);
  // The kind decides which stored answer the row shows; for another kind the value label is left
  // as it is.
  const std::string* answer = viewType == 1   ? &viewModel->familyStatusValue
                              : viewType == 2 ? &viewModel->theLevelOfEducation
                              : viewType == 3 ? &viewModel->jobDescription
                                              : nullptr;
  if (answer && cell->valueLabel)
    // An unanswered question's stored answer may be the prompt itself.
    showChoiceOrPrompt(*cell->valueLabel, answer->empty() || *answer == localized("def_select")
                                              ? std::string()
                                              : localized(*answer));
  // The block reads the options and the selected index at the time of the tap, so the picker opens
  // at the latest choice even if the cell was filled earlier.
  cell->dropDownButtonClickActionBlock = [weak = weakOf(*this)](NonMandatoryDropDownCell&,
                                                                platform::ui::Button&) {
    auto screen = weak.lock();
    if (!screen)
      return;
    // Without a usable list the picker opens empty.
    const auto options = screen->textOptions().value_or(std::vector<std::string>());
    if (screen->viewType == 2)
      screen->showDropDownPicker(options, 2, screen->selectedLevelOfEducationIndex);
    else if (screen->viewType == 1)
      screen->showDropDownPicker(options, 1, screen->selectedFamilyStatusIndex);
    else
      screen->showDropDownPicker(options, 3, screen->viewModel->selectedJobDescriptionIndex);
  };
  return cell;
}

double RandomQuestionsViewController::heightForRowAt(platform::ui::TableView& table,
                                                     platform::ui::IndexPath path) {
  // 16 is kept free on each side, the same margins the header labels get.
  const double width = table.bounds().size.width - 32;
  if (viewType == 4) {
    if (path.row == 0)
      return rq::kTitleMargins + rq::textHeight(localized(question().get("title").stringOr("")),
                                                fontNamed("Lato-Bold", 15), width);
    // A text 21 high gives 16 + 21 = 37, so the row stays at 48; one 42 high gives 58. The text is
    // measured 60 narrower than a title, so it wraps sooner.
    return std::max(rq::kAnswerRowHeight,
                    16 + rq::textHeight(localized(optionTitle(path.row - 1).value_or("")),
                                        appFont(FontStyle::regular, 17), width - 60));
  }
  if (viewType == 3 && path.row == 1)
    return rq::kTextRowHeight;
  // A title 20 high gives 100 - 20 + 20 = 100, and one 40 high gives 120.
  return rq::kDropDownRowHeight - 20 +
         rq::textHeight(localized(question().get("title").stringOr("")), fontNamed("Lato-Bold", 15),
                        width);
}

std::shared_ptr<platform::ui::View> RandomQuestionsViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  // The header is a table cell dequeued without an index path, as it belongs to no row.
  auto cell = std::dynamic_pointer_cast<RandomQuestionsHeaderCell>(
      table.dequeueReusableCell("RandomQuestionsHeaderCell"));
  if (!cell)
    return cell;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  if (cell->descriptionLabel)
    cell->descriptionLabel->setText(
        replacingAppNamePlaceholder(localized("questionnaire_random_optional_welcome_title")));
  if (cell->hintLabel)
    cell->hintLabel->setText(localized("questionnaire_random_optional_question_welcome_message"));
  // The two texts share the height they need.
  const double width = table.bounds().size.width - 32;
  // The description's height also sets where the hint starts. Both fonts must stay the same as in
  // heightForHeaderInSection, or the labels no longer fit the height reserved for them.
  const double description =
      rq::textHeight(cell->descriptionLabel ? cell->descriptionLabel->text() : "",
                     fontNamed("Lato-Bold", 17), width);
  if (cell->descriptionLabel)
    cell->descriptionLabel->setFrame(platform::ui::Rect(16, 16, width, description));
  if (cell->hintLabel)
    cell->hintLabel->setFrame(platform::ui::Rect(
        16, 24 + description, width,
        rq::textHeight(cell->hintLabel->text(), fontNamed("Lato-Regular", 15), width)));
  return cell;
}

double RandomQuestionsViewController::heightForHeaderInSection(platform::ui::TableView& table,
                                                               int) {
  const double width = table.bounds().size.width - 32;
  // Measures the localised texts themselves, as no header cell is at hand here. With a description
  // 40 high and a hint 60 high the header is 48 + 40 + 60 = 148.
  return rq::kHeaderMargins +
         rq::textHeight(
             replacingAppNamePlaceholder(localized("questionnaire_random_optional_welcome_title")),
             fontNamed("Lato-Bold", 17), width) +
         rq::textHeight(localized("questionnaire_random_optional_question_welcome_message"),
                        fontNamed("Lato-Regular", 15), width);
}

// ---- Answers ----

void RandomQuestionsViewController::showDropDownPicker(const std::vector<std::string>& options,
                                                       int pickerType,
                                                       int selectedIndex) {
  auto picker = CustomDropDownPickerView::create();
  // Options and index go in before scrollToSelectedRow, which needs both to find its row.
  picker->pickerListArray = options;
  picker->pickerType = pickerType;
  picker->selectedIndex = selectedIndex;
  // The picker answers through pickerView with the same pickerType, which tells there which field
  // to fill.
  picker->delegate = std::static_pointer_cast<CustomDropDownPickerViewDelegate>(self());
  picker->scrollToSelectedRow();
  setPopupHeight(*picker, customSelectionViewHeight);
  pickerpopup::present(picker, nullptr);
}

void RandomQuestionsViewController::pickerView(CustomDropDownPickerView&,
                                               const std::string& value,
                                               int pickerType) {
  // An unknown picker type ends here and changes nothing, so the index branches below only see 1,
  // 2 and 3.
  std::string* field = pickerType == 1   ? &viewModel->familyStatusValue
                       : pickerType == 2 ? &viewModel->theLevelOfEducation
                       : pickerType == 3 ? &viewModel->jobDescription
                                         : nullptr;
  if (!field)
    return;
  *field = value.empty() ? localized("def_select") : value;
  // An empty value is stored as the localised prompt, which the cell shows as unanswered, and it
  // turns Done off again.
  setDoneEnabled(!value.empty());
  // The picker reports the shown text of the choice; the options are its keys.
  int row = 0;
  // Either form of the option matches, key or translation. A value shown for the third option
  // gives row 2; when nothing matches, the row stays 0.
  if (const auto options = textOptions())
    for (size_t i = 0; i < options->size(); ++i)
      if ((*options)[i] == value || localized((*options)[i]) == value) {
        row = static_cast<int>(i);
        break;
      }
  if (pickerType == 1)
    selectedFamilyStatusIndex = row;
  else if (pickerType == 2)
    selectedLevelOfEducationIndex = row;
  else
    viewModel->selectedJobDescriptionIndex = row;
  // Shows the new answer and also counts the rows again, since the job question gains or loses its
  // text row with the selected index.
  if (rendomQuestionsTableView)
    rendomQuestionsTableView->reloadData();
}

// Ticks or unticks one disease. With A and B chosen, ticking "No" leaves only "No"; ticking A
// after that leaves only A; unticking A empties the list and turns Done off.
void RandomQuestionsViewController::toggle(RandomAnswerListCell& cell, int row) {
  const auto title = optionTitle(row - 1);
  // Created at the first tap, so the reference taken below always has a list behind it.
  if (!viewModel->diseasesArray)
    viewModel->diseasesArray = std::vector<std::string>();
  auto& chosen = *viewModel->diseasesArray;
  if (title) {
    // "No" is recognised by its localised text, so the option's key need not be "def_no" as long
    // as both read the same in the app language.
    const std::string no = localized("def_no");
    if (auto at = std::find(chosen.begin(), chosen.end(), *title); at == chosen.end()) {
      // "No" excludes every other answer and any other answer removes "No".
      if (localized(*title) == no)
        chosen.clear();
      else
        chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                                    [&no](const std::string& t) { return localized(t) == no; }),
                     chosen.end());
      chosen.push_back(*title);
      cell.checkBoxButton->setImage(platform::ui::imageNamed("CheckboxSelected"));
      // Ticking can untick other rows, so the whole table is refreshed. The reload is queued
      // because cellForRowAt replaces the cell's block, and that block is still running during
      // this call. Unticking changes only the tapped box, which is updated directly.
      platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
        if (auto screen = weak.lock(); screen && screen->rendomQuestionsTableView)
          screen->rendomQuestionsTableView->reloadData();
      });
    } else {
      cell.checkBoxButton->setImage(platform::ui::imageNamed("CheckboxDeselected"));
      chosen.erase(at);
    }
  }
  // Runs for every tap, so Done follows the list: on with at least one disease or "No", off when
  // it is empty.
  setDoneEnabled(!chosen.empty());
}

bool RandomQuestionsViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  // One refused character rejects the whole replacement, a pasted text included. A deletion has an
  // empty replacement and passes.
  if (!isAllowedQuestionnaireText(replacement))
    return false;
  if (field.tag() == jobDescriptionTextTag) {
    // The field still holds the old text at this point, so the edit is applied to a copy to get
    // the text as it will be. Replacing 1 character at 1 in "abc" with "xy" gives "axyc".
    std::string text = field.text();
    // Start and length are cut to the text's size, because std::string::replace throws when the
    // start lies beyond the end.
    const size_t from = std::min(range.location, text.size());
    text.replace(from, std::min(range.length, text.size() - from), replacement);
    viewModel->jobDescriptionTextValue = text;
  }
  return true;
}

bool RandomQuestionsViewController::textFieldShouldReturn(platform::ui::TextField& field) {
  // Return only puts the keyboard away; the text was already stored while typing.
  field.resignFirstResponder();
  return true;
}

// ---- Skip, Done and the upload's answer ----

void RandomQuestionsViewController::close() {
  // The presenting screen is held weakly and may be gone; if it is there, it is told before this
  // screen is popped.
  if (auto presenting = randonQuestionDelegate.lock())
    presenting->setButtonClickedValue("");
  if (auto* navigation = navigationController())
    navigation->popViewController(true);
}

void RandomQuestionsViewController::skipButtonClicked() {
  rq::track("RANDOM_QUESTIONS_SKIP_ACTION");
  // Skipping drops the stored index too, and closes without any upload.
  platform::UserDefaults::standard()->removeObjectForKey(rq::kQuestionIndexKey);
  close();
}

void RandomQuestionsViewController::doneButtonClicked() {
  rq::track("RANDOM_QUESTIONS_DONE_ACTION");
  // Removed before the upload starts, so the index is gone whatever the web service answers.
  platform::UserDefaults::standard()->removeObjectForKey(rq::kQuestionIndexKey);
  // The overlay stays on the key window until didReceiveUploadResponse hides it. Without a window
  // the upload still goes ahead.
  if (auto window = platform::ui::Application::shared().keyWindow())
    if (auto overlay = platform::ui::ActivityIndicatorOverlay::show(window))
      overlay->setBackgroundColor(colorFromHexString("#21223A", 0.7));
  viewModel->uploadAnswers(viewType);
}

void RandomQuestionsViewController::didReceiveUploadResponse(const platform::Dictionary& response) {
  // The overlay and any message still showing are taken away first, so they do not compete with
  // the alert below.
  if (auto window = platform::ui::Application::shared().keyWindow())
    platform::ui::ActivityIndicatorOverlay::hide(window);
  platform::ui::MessagePresenter::shared().hide();
  if (!isSuccessfulQuestionnaireResponse(response)) {
    // The message for this response is preferred; a missing or empty one is replaced by the
    // general text, so the alert is never blank.
    auto message = ReportServices::shared()->localizedErrorMessage(response);
    showAlert(message && !message->empty() ? *message : localized("def_something_went_wrong"));
  }
  // Reached after success and failure alike; the alert does not hold the screen open.
  close();
}

}  // namespace vantaline
