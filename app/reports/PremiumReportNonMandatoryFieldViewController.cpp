/*
 * Shows the optional questions of the questionnaire as one sectioned table and sends the answers
 * off when the next button is tapped. The question list loaded at start supplies titles and
 * choices, one section per question, while the view model holds the answers. Drawing reads those
 * answers, and taps, picker choices and keystrokes write them back, followed by a reload where
 * other rows are affected. Drop-downs and titles sit in section headers, the fields for adding
 * text in footers, and the remaining answers in rows. Next uploads these answers with the
 * mandatory ones; the view model handles the response, and its delegate call opens the period
 * screen or shows an error.
 */
#include "reports/PremiumReportNonMandatoryFieldViewController.h"

#include <algorithm>

#include "analytics/WQAnalytics.h"
#include "data/UserQuestionnaire.h"
#include "logging/LogManager.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "reports/NonMandatoryCells.h"
#include "reports/PremiumReportViewControllers.h"
#include "reports/PremiumReportViewModel.h"
#include "reports/QuestionnaireAnswerCells.h"
#include "reports/QuestionnaireUpload.h"
#include "reports/ReportServices.h"
#include "screen/ThemeUtility.h"
#include "ui/ControlActions.h"
#include "ui/DecorativeViews.h"
#include "ui/LabelTextHelpers.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/SmallControls.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {

namespace nonmandatoryscreen {

using platform::Dictionary;
using platform::Value;
using platform::ui::IndexPath;

constexpr const char* kScreenName = "PREMIUM_REPORT_NON_MANDATORY_INFO_SCREEN";
constexpr const char* kClassName = "PremiumReportNonMandatoryFieldViewController";
// Heights of what the nibs lay out around their texts.
constexpr double kTitleMargins = 24;
// Added to the measured title of a drop-down header: a title 18 high gives a header of 68 + 18 =
// 86.
constexpr double kDropDownMargins = 68;
// The height of a row with a one-line title; heightForRowAt adds the growth of longer typed texts
// to it.
constexpr double kPlainRowHeight = 44;
constexpr double kDescribedRowHeight = 100;
constexpr double kJobRowHeight = 60;
constexpr double kOtherFooterHeight = 20;
// A width, unlike the values above: it comes off the table's width before a title is measured, so
// a table 375 wide measures its titles at 343.
constexpr double kTextInset = 32;

void track(const std::string& action) {
  WQAnalytics::shared().trackAction(action, kScreenName, {});
}

// Builds a fresh cell from the nib instead of taking one from the table's reuse queue. The result
// is null when the nib's object is not a Cell, so callers test it before use. Headers and footers
// come from here, which means that whatever they show must be set again on each call.
template <class Cell>
std::shared_ptr<Cell> nibCell(const std::string& name) {
  return std::dynamic_pointer_cast<Cell>(
      platform::ui::Storyboard::nibNamed(name)->instantiateNib(name, nullptr));
}

// The height of the text in the font at the width, one line at least.
double textHeight(const std::string& text, const platform::graphics::Font& font, double width) {
  // Measures with a throwaway label that may wrap onto as many lines as it needs. The font has to
  // be the one the title is drawn in, or the computed header height will not fit the text.
  platform::ui::Label measure;
  measure.setNumberOfLines(0);
  measure.setFont(font);
  // An empty text is measured as a blank, which gives it the height of one line.
  measure.setText(text.empty() ? std::string(" ") : text);
  // The width is kept at 1 or more because a table that has not been laid out yet can be narrower
  // than the inset: 0 - 32 would be negative. The 100000 merely leaves the height unbounded in
  // practice.
  return measure.sizeThatFits(platform::ui::Size(std::max(1.0, width), 100000)).height;
}

// The "No" entry's unchosen radio: the white ring of the night theme would not show on the day
// theme's light background.
std::string unselectedRadio() {
  return ThemeUtility::isNightTheme() ? "NightRadioButtonUnSelect" : "RadioButtonUnSelect";
}

// The text without white space and line breaks at either end.
std::string trimmedAnswer(const std::string& text) {
  const char* blank = " \t\n\r\v\f";
  const size_t first = text.find_first_not_of(blank);
  // Without this check a text of nothing but blanks would go on to substr with npos as its start,
  // which throws.
  if (first == std::string::npos)
    return {};
  // For "  flu \n" the first kept position is 2 and the last is 4, so 4 - 2 + 1 = 3 characters
  // remain: "flu".
  return text.substr(first, text.find_last_not_of(blank) - first + 1);
}

// The answer as its box shows it; empty while none is chosen.
std::string shownAnswer(const std::optional<std::string>& value) {
  return value && !value->empty() ? localized(*value) : std::string();
}

}  // namespace nonmandatoryscreen
using namespace nonmandatoryscreen;

PremiumReportNonMandatoryFieldViewController::PremiumReportNonMandatoryFieldViewController() {
  // The next button at the table's end stays clear of the tab bar.
  hidesBottomBarWhenPushed = true;
  // The outlet names are plain strings, so renaming a member does not change them; they have to be
  // kept in step by hand.
  declareOutlet("nonMandatoryQuestionTableView", nonMandatoryQuestionTableView);
  declareOutletCollection("spaceConstraints", spaceConstraints);
}

// Needs the object to be owned by a shared_ptr already, so it cannot be called from the
// constructor. That is why the table and the view model get their delegates in viewDidLoad.
std::shared_ptr<PremiumReportNonMandatoryFieldViewController>
PremiumReportNonMandatoryFieldViewController::self() {
  return std::static_pointer_cast<PremiumReportNonMandatoryFieldViewController>(shared_from_this());
}

void PremiumReportNonMandatoryFieldViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  setTitle(localized("def_premium_reports"));
  setBackButton();
  // The questions come before the saved answers, which are matched against their choices, and both
  // come before the table's first reload, whose row counts depend on them.
  premiumReportsNonMandatoryQuestion =
      PremiumReportNonMandatoryFieldViewModel::loadNonMandatoryQuestions();
  loadSavedAnswers();
  if (auto& table = nonMandatoryQuestionTableView) {
    table->separatorColor = platform::graphics::Color::clear();
    table->showsVerticalScrollIndicator = false;
    // Rows are dequeued under three of these names: JobDescriptionTextFieldCell and the two
    // DiseasesSelection cells. The other four are built through nibCell for headers and footers. A
    // row name missing here could not be dequeued in cellForRowAt.
    for (const char* name :
         {"NonMandatoryTitleCell", "NonMandatoryDropDownCell", "DiseasesSelectionWithoutTextCell",
          "DiseasesSelectionWithTextCell", "NonMandatoryAddConditionsTableViewCell",
          "NonMandatoryButtonTableViewCell", "JobDescriptionTextFieldCell"})
      registerNibCell(*table, name);
    table->setDataSource(std::static_pointer_cast<platform::ui::TableViewDataSource>(self()));
    table->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(self()));
    table->reloadData();
  }
  for (const auto& constraint : spaceConstraints)
    if (constraint)
      constraint->setConstant(padHorizontalMargin(0.67, 0));
  view()->layoutIfNeeded();
  // The upload's outcome reaches didReceiveUploadResponse through this delegate, and that is where
  // the loading indicator is hidden again.
  viewModel->delegate =
      std::static_pointer_cast<PremiumReportNonMandatoryFieldViewModelDelegate>(self());
  // The recognizer belongs to the screen's view, so a strong reference in its block would close a
  // cycle and keep the screen alive after it is left.
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak = weakOf(*this)](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->tappedOnView();
      });
  // Taps still reach the table's buttons and fields.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
  if (nonMandatoryQuestionTableView)
    nonMandatoryQuestionTableView->contentInset = platform::ui::EdgeInsets{0, 0, 10, 0};
}

void PremiumReportNonMandatoryFieldViewController::viewWillAppear(bool animated) {
  BaseViewController::viewWillAppear(animated);
  configureNavigationBarAppearance();
}

// Closing the keyboard loses no text: textFieldShouldChangeCharactersIn has already stored each
// accepted change.
void PremiumReportNonMandatoryFieldViewController::tappedOnView() {
  view()->endEditing(true);
}

// ---- The question list ----

std::vector<std::string> PremiumReportNonMandatoryFieldViewController::choices(int section) const {
  // Gives the choices as the list holds them, that is as localisation keys. A section out of range
  // or a question without a list gives no choices.
  std::vector<std::string> out;
  if (section < 0 || static_cast<size_t>(section) >= premiumReportsNonMandatoryQuestion.size())
    return out;
  // The value stays in a local because asArray and asString hand out pointers, which must not
  // outlive what they point into.
  const Value list =
      premiumReportsNonMandatoryQuestion[static_cast<size_t>(section)].get("listArray");
  const platform::Array* items = list.asArray();
  if (!items)
    return out;
  for (const Value& item : *items) {
    // One entry that is not text empties the whole result. Skipping it would shift the later
    // choices, and the selected indexes and the test for the last job rely on positions.
    const std::string* text = item.asString();
    if (!text)
      return {};
    out.push_back(*text);
  }
  return out;
}

// The chronic diseases are dictionaries with a "title" rather than plain texts, hence a reader of
// their own. Row counts, row heights, cells and taps all go through it, so they agree on what each
// row stands for.
std::vector<Dictionary> PremiumReportNonMandatoryFieldViewController::diseaseEntries() const {
  std::vector<Dictionary> out;
  if (premiumReportsNonMandatoryQuestion.size() <= chronicDiseases)
    return out;
  const Value list = premiumReportsNonMandatoryQuestion[chronicDiseases].get("listArray");
  const platform::Array* items = list.asArray();
  if (!items)
    return out;
  for (const Value& item : *items) {
    const Dictionary* entry = item.asDictionary();
    // As in choices, one malformed entry empties the list, and the section then has no rows.
    if (!entry)
      return {};
    out.push_back(*entry);
  }
  return out;
}

// Returns the localisation key, which the callers localise. A section out of range or a missing
// title gives an empty text, which textHeight still measures as one line.
std::string PremiumReportNonMandatoryFieldViewController::entryTitle(int section) const {
  if (section < 0 || static_cast<size_t>(section) >= premiumReportsNonMandatoryQuestion.size())
    return {};
  return premiumReportsNonMandatoryQuestion[static_cast<size_t>(section)].get("title").stringOr("");
}

void PremiumReportNonMandatoryFieldViewController::loadSavedAnswers() {
  auto stored = UserQuestionnaire::latest();
  // Two different cases end without answers: a failed read is logged, while a read that finds no
  // questionnaire is normal. Both leave the screen with its initial state.
  if (!stored) {
    LogManager::addError(stored.error(), "Optional questionnaire: the stored answers not read");
    return;
  }
  if (!*stored)
    return;
  std::vector<std::string> titles;
  // An entry without a title adds an empty text, so the titles keep the positions of the rows.
  for (const Dictionary& entry : diseaseEntries())
    titles.push_back(entry.get("title").stringOr(""));
  viewModel->load(**stored, choices(jobDescription), titles);
  // The indexes are worked out from the loaded answers. They decide where each picker opens, and
  // the job index also decides whether the row for a typed job description exists.
  selectedFamilyStatusIndex = choiceIndex(familyStatus, viewModel->familyStatusValue);
  selectedLevelEducationStatusIndex = choiceIndex(education, viewModel->levelOfEducationValue);
  selectedJobDescriptionStatusIndex = choiceIndex(jobDescription, viewModel->jobDescriptionValue);
}

// Finds the position of an answer in the section's choices, the first one if it occurs twice. An
// answer can be the key or the shown text, since pickerView stores the localised text, so both are
// compared. An answer that matches neither, such as a wording from another language, gives no
// index and the picker opens on its first choice.
std::optional<int> PremiumReportNonMandatoryFieldViewController::choiceIndex(
    int section,
    const std::optional<std::string>& answer) const {
  if (!answer || answer->empty())
    return std::nullopt;
  const auto list = choices(section);
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == *answer || localized(list[i]) == *answer)
      return static_cast<int>(i);
  return std::nullopt;
}

// The list holds localisation keys: the "No" entry is the one shown as the "def_no" text.
bool PremiumReportNonMandatoryFieldViewController::isNoTitle(const std::string& title) const {
  return localized(title) == localized("def_no");
}

// Keeps "No" from standing beside a chosen disease or a typed condition. It changes the list
// without redrawing it, so the callers reload the table afterwards. Erasing shifts the list, so an
// iterator taken before the call is no longer valid.
void PremiumReportNonMandatoryFieldViewController::removeNo() {
  if (!viewModel->diseasesArray)
    return;
  auto& chosen = *viewModel->diseasesArray;
  chosen.erase(std::remove_if(chosen.begin(), chosen.end(),
                              [this](const std::string& title) { return isNoTitle(title); }),
               chosen.end());
}

// Reloads in a later turn of the main queue, so the cell whose button was tapped is not replaced
// while its handler is still running. The screen may be gone by then, hence the weak reference.
void PremiumReportNonMandatoryFieldViewController::reloadLater() {
  platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
    if (auto screen = weak.lock(); screen && screen->nonMandatoryQuestionTableView)
      screen->nonMandatoryQuestionTableView->reloadData();
  });
}

// ---- The table ----

int PremiumReportNonMandatoryFieldViewController::numberOfSections(platform::ui::TableView&) {
  // Sections are told apart by their position alone, so the order of the question list has to
  // match the section constants.
  return static_cast<int>(premiumReportsNonMandatoryQuestion.size());
}

int PremiumReportNonMandatoryFieldViewController::numberOfRowsInSection(platform::ui::TableView&,
                                                                        int section) {
  switch (section) {
    case jobDescription: {
      // The row for a typed job description exists only while the last choice is selected: with 6
      // jobs, index 5 gives one row and index 4 gives none. A change of the selected job therefore
      // needs a reload.
      const auto jobs = choices(jobDescription);
      return selectedJobDescriptionStatusIndex && !jobs.empty() &&
                     *selectedJobDescriptionStatusIndex == static_cast<int>(jobs.size()) - 1
                 ? 1
                 : 0;
    }
    case chronicDiseases:
      return static_cast<int>(diseaseEntries().size());
    case otherConditions:
      return static_cast<int>(
          viewModel->otherDiseasesArray.value_or(std::vector<std::string>()).size());
    case otherComplaints:
      return static_cast<int>(
          viewModel->otherDiseasesComplaintsArray.value_or(std::vector<std::string>()).size());
    // The remaining sections have no rows and show what they have in their header.
    default:
      return 0;
  }
}

// Picks the cell by section: the job text field, a chronic disease, or else a typed condition or
// complaint. Cells are reused, so texts, images and tap blocks are set anew here; one left unset
// would still show or act on the row the cell served before.
std::shared_ptr<platform::ui::TableViewCell>
PremiumReportNonMandatoryFieldViewController::cellForRowAt(platform::ui::TableView& table,
                                                           IndexPath path) {
  auto weak = weakOf(*this);
  if (path.section == jobDescription) {
    auto cell = std::dynamic_pointer_cast<JobDescriptionTextFieldCell>(
        table.dequeueReusableCell("JobDescriptionTextFieldCell", path));
    if (cell && cell->jobDescriptionTextField) {
      auto& field = *cell->jobDescriptionTextField;
      field.setDelegate(std::static_pointer_cast<platform::ui::TextFieldDelegate>(self()));
      // The tag is how textFieldShouldChangeCharactersIn knows that the typed text is the job
      // description.
      field.setTag(jobDescriptionTextTag);
      field.setText(viewModel->jobDescriptionTextValue.value_or(""));
    }
    if (cell) {
      cell->setBackgroundColor(platform::graphics::Color::clear());
      cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    }
    return cell;
  }
  const std::vector<std::string> chosen =
      viewModel->diseasesArray.value_or(std::vector<std::string>());
  // Refers to the local copy above, so it may be used within this call only. The tap blocks
  // outlive the call and therefore capture the title or the path instead.
  auto isChosen = [&chosen](const std::string& title) {
    return std::find(chosen.begin(), chosen.end(), title) != chosen.end();
  };
  if (path.section == chronicDiseases) {
    const auto entries = diseaseEntries();
    if (path.row < 0 || static_cast<size_t>(path.row) >= entries.size())
      return table.dequeueReusableCell("DiseasesSelectionWithoutTextCell", path);
    const std::string title = entries[static_cast<size_t>(path.row)].get("title").stringOr("");
    // The last disease in the list is the one with a text field for a description. heightForRowAt
    // uses the same test for the taller row, so the two must change together.
    if (static_cast<size_t>(path.row) + 1 == entries.size()) {
      auto cell = std::dynamic_pointer_cast<DiseasesSelectionWithTextCell>(
          table.dequeueReusableCell("DiseasesSelectionWithTextCell", path));
      if (!cell)
        return cell;
      cell->setBackgroundColor(platform::graphics::Color::clear());
      cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
      if (cell->titleLabel) {
        cell->titleLabel->setFont(fontNamed("Lato-Regular", 15));
        cell->titleLabel->setText(localized(title));
      }
      if (cell->pleaseDescribeTextField) {
        // This field gets no tag here; its typing is taken up by the default branch of
        // textFieldShouldChangeCharactersIn, which writes oncologyDescription.
        cell->pleaseDescribeTextField->setText(viewModel->oncologyDescription.value_or(""));
        cell->pleaseDescribeTextField->setDelegate(
            std::static_pointer_cast<platform::ui::TextFieldDelegate>(self()));
      }
      if (cell->selectedButton)
        cell->selectedButton->setImage(
            platform::ui::imageNamed(isChosen(title) ? "CheckboxSelected" : "CheckboxDeselected"));
      cell->radioButtonClickActionBlock = [weak, title](DiseasesSelectionWithTextCell&,
                                                        platform::ui::Button& button) {
        if (auto screen = weak.lock())
          screen->describedDiseaseTapped(button, title);
      };
      return cell;
    }
    auto cell = std::dynamic_pointer_cast<DiseasesSelectionWithoutTextCell>(
        table.dequeueReusableCell("DiseasesSelectionWithoutTextCell", path));
    if (!cell)
      return cell;
    cell->setBackgroundColor(platform::graphics::Color::clear());
    cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
    if (cell->titleLabel)
      cell->titleLabel->setText(localized(title));
    // The first row is drawn as a radio button because it is meant for "No", which excludes the
    // others. The exclusion itself goes by the title, through isNoTitle, so "No" has to stay first
    // in the list for looks and behaviour to agree.
    const bool radio = path.row == 0;
    if (cell->selectedButton)
      cell->selectedButton->setImage(platform::ui::imageNamed(
          isChosen(title) ? (radio ? "RadioButtonSelect" : "CheckboxSelected")
                          : (radio ? unselectedRadio() : "CheckboxDeselected")));
    // The block keeps the path, and plainDiseaseTapped looks the title up again. That works
    // because adding or removing answers does not move the disease rows, unlike the typed rows
    // below.
    cell->radioButtonClickActionBlock = [weak, path](DiseasesSelectionWithoutTextCell& tapped,
                                                     platform::ui::Button&) {
      if (auto screen = weak.lock())
        screen->plainDiseaseTapped(tapped, path);
    };
    return cell;
  }
  // The typed conditions and complaints, each with its cross.
  auto cell = std::dynamic_pointer_cast<DiseasesSelectionWithoutTextCell>(
      table.dequeueReusableCell("DiseasesSelectionWithoutTextCell", path));
  if (!cell)
    return cell;
  cell->setBackgroundColor(platform::graphics::Color::clear());
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  // The sections handled above have returned already and the others have no rows, so anything that
  // is not a condition is a complaint.
  const bool conditions = path.section == otherConditions;
  const auto& list =
      conditions ? viewModel->otherDiseasesArray : viewModel->otherDiseasesComplaintsArray;
  const std::vector<std::string> items = list.value_or(std::vector<std::string>());
  const std::string text = path.row >= 0 && static_cast<size_t>(path.row) < items.size()
                               ? items[static_cast<size_t>(path.row)]
                               : "";
  if (cell->titleLabel)
    cell->titleLabel->setText(localized(text));
  if (cell->selectedButton)
    cell->selectedButton->setImage(platform::ui::imageNamed("RedCross"));
  // The cross removes the text the row showed when it was drawn: a reload queued in between may
  // have moved the rows.
  cell->radioButtonClickActionBlock = [weak, conditions, text](DiseasesSelectionWithoutTextCell&,
                                                               platform::ui::Button&) {
    auto screen = weak.lock();
    if (!screen)
      return;
    if (conditions)
      screen->deleteTyped(screen->viewModel->otherDiseasesArray, text,
                          "DELETE_OTHER_CONDITION_ACTION");
    else
      screen->deleteTyped(screen->viewModel->otherDiseasesComplaintsArray, text,
                          "DELETE_OTHER_DISEASE_ACTION");
  };
  return cell;
}

double PremiumReportNonMandatoryFieldViewController::heightForRowAt(platform::ui::TableView&,
                                                                    IndexPath path) {
  if (path.section == jobDescription)
    return kJobRowHeight;
  if (path.section == chronicDiseases &&
      static_cast<size_t>(path.row) + 1 == diseaseEntries().size())
    return kDescribedRowHeight;
  if (path.section == otherConditions || path.section == otherComplaints) {
    const auto& list = path.section == otherConditions ? viewModel->otherDiseasesArray
                                                       : viewModel->otherDiseasesComplaintsArray;
    // The growth is measured on the same localised text the cell shows. A title that needs 18 more
    // than one line makes the row 44 + 18 = 62 high.
    if (list && path.row >= 0 && static_cast<size_t>(path.row) < list->size())
      return kPlainRowHeight + DiseasesSelectionWithoutTextCell::titleGrowth(
                                   localized((*list)[static_cast<size_t>(path.row)]));
  }
  return kPlainRowHeight;
}

std::shared_ptr<platform::ui::TableViewCell> PremiumReportNonMandatoryFieldViewController::header(
    platform::ui::TableView&,
    int section) {
  if (section == familyStatus || section == education || section == jobDescription) {
    auto cell = nibCell<NonMandatoryDropDownCell>("NonMandatoryDropDownCell");
    if (!cell)
      return cell;
    // Two tags per drop-down: pickerView finds the label to update by the value tag, and
    // dropDownButtonAction tells by the button tag which question was tapped.
    const int valueTag = section == familyStatus
                             ? familyStatusValueTag
                             : (section == education ? educationValueTag : jobDescriptionValueTag);
    const int buttonTag =
        section == familyStatus
            ? familyStatusButtonTag
            : (section == education ? educationButtonTag : jobDescriptionButtonTag);
    const auto& value = section == familyStatus
                            ? viewModel->familyStatusValue
                            : (section == education ? viewModel->levelOfEducationValue
                                                    : viewModel->jobDescriptionValue);
    if (cell->titleLabel)
      cell->titleLabel->setText(localized(entryTitle(section)));
    if (cell->valueLabel) {
      showChoiceOrPrompt(*cell->valueLabel, shownAnswer(value));
      cell->valueLabel->setTag(valueTag);
    }
    if (cell->dropDownArrowButton) {
      cell->dropDownArrowButton->setTag(buttonTag);
      onControlEvent(*cell->dropDownArrowButton, platform::ui::ControlEvent::touchUpInside,
                     weakOf(*this),
                     &PremiumReportNonMandatoryFieldViewController::dropDownButtonAction,
                     "dropDownButtonActionWithSender:");
    }
    return cell;
  }
  auto cell = nibCell<NonMandatoryTitleCell>("NonMandatoryTitleCell");
  if (!cell || !cell->titleLabel)
    return cell;
  if (section == heading) {
    cell->titleLabel->setText(localized(entryTitle(section)));
  } else if (section >= chronicDiseases && section <= otherComplaints) {
    cell->titleLabel->setText(localized(entryTitle(section)));
    cell->applyTitleFont(section, kClassName);
  } else {
    // Sections after the complaints get an empty title, so that no text from the nib shows in
    // them.
    cell->titleLabel->setText("");
  }
  return cell;
}

std::shared_ptr<platform::ui::View>
PremiumReportNonMandatoryFieldViewController::viewForHeaderInSection(platform::ui::TableView& table,
                                                                     int section) {
  auto cell = header(table, section);
  if (!cell)
    return cell;
  // A header floats over the rows that scroll under it: it takes the colour behind the table, so
  // their texts do not show through its title.
  std::optional<platform::graphics::Color> behind;
  // The search starts at the table itself and moves up until a view has a colour that is not fully
  // transparent. With a clear table on a painted view, the header takes the painted view's colour.
  // If none is found the header stays clear.
  for (const platform::ui::View* v = &table; v && !behind; v = v->superview().get())
    if (auto colour = v->backgroundColor(); colour && colour->alpha > 0)
      behind = colour;
  cell->setBackgroundColor(behind.value_or(platform::graphics::Color::clear()));
  return cell;
}

double PremiumReportNonMandatoryFieldViewController::heightForHeaderInSection(
    platform::ui::TableView& table,
    int section) {
  if (section == 7)
    return 0;
  const double width = table.bounds().size.width - kTextInset;
  if (section == familyStatus || section == education || section == jobDescription)
    return kDropDownMargins +
           textHeight(localized(entryTitle(section)), fontNamed("Lato-Bold", 15), width);
  if (section > otherComplaints)
    return kOtherFooterHeight;
  // The font measured here must follow the one drawn in the header. At a table width of 375 the
  // text wraps at 343, and a title of two 18-high lines gives 24 + 36 = 60.
  const bool bold = section >= chronicDiseases;
  return kTitleMargins + textHeight(localized(entryTitle(section)),
                                    fontNamed(bold ? "Lato-Bold" : "Lato-Regular", 15), width);
}

std::shared_ptr<platform::ui::View>
PremiumReportNonMandatoryFieldViewController::viewForFooterInSection(platform::ui::TableView&,
                                                                     int section) {
  auto textDelegate = std::static_pointer_cast<platform::ui::TextFieldDelegate>(self());
  if (section == otherConditions) {
    auto cell =
        nibCell<NonMandatoryAddConditionsTableViewCell>("NonMandatoryAddConditionsTableViewCell");
    if (!cell)
      return cell;
    cell->setBackgroundColor(platform::graphics::Color::clear());
    if (cell->addConditionButton)
      onButtonTap(*cell->addConditionButton, weakOf(*this),
                  &PremiumReportNonMandatoryFieldViewController::addConditionButtonClicked);
    if (cell->conditionNameTextField) {
      cell->conditionNameTextField->setTag(otherConditionFieldTag);
      cell->conditionNameTextField->setDelegate(textDelegate);
      // The footer is built anew on each reload, so text typed but not yet added is put back from
      // addConditionString. Without this, ticking a disease would empty the field.
      cell->conditionNameTextField->setText(addConditionString);
    }
    return cell;
  }
  if (section == otherComplaints) {
    auto cell = nibCell<NonMandatoryButtonTableViewCell>("NonMandatoryButtonTableViewCell");
    if (!cell)
      return cell;
    cell->setBackgroundColor(platform::graphics::Color::clear());
    if (cell->addConditionButton)
      onButtonTap(*cell->addConditionButton, weakOf(*this),
                  &PremiumReportNonMandatoryFieldViewController::addConditionDiseaseButtonClicked);
    if (cell->conditionNameTextField) {
      cell->conditionNameTextField->setTag(otherComplaintFieldTag);
      cell->conditionNameTextField->setDelegate(textDelegate);
      cell->conditionNameTextField->setText(addConditionDiseasesString);
    }
    // The next button shares the footer of the complaints section, which puts it below the typed
    // complaints; its title is set here because the footer is new each time.
    if (cell->nextButton) {
      cell->nextButton->setTitle(localized("questionnaire_next_select_report_period"),
                                 platform::ui::ControlState::normal);
      onButtonTap(*cell->nextButton, weakOf(*this),
                  &PremiumReportNonMandatoryFieldViewController::nextButtonClicked);
    }
    return cell;
  }
  return nullptr;
}

double PremiumReportNonMandatoryFieldViewController::heightForFooterInSection(
    platform::ui::TableView&,
    int section) {
  if (section == otherConditions)
    return customOthersViewFooterHeight;
  if (section == otherComplaints)
    return customOthersDiseasesViewFooterHeight;
  // Also applies to sections for which viewForFooterInSection returns null, which leaves an empty
  // gap of 20 after them.
  return kOtherFooterHeight;
}

// ---- Drop-downs ----

void PremiumReportNonMandatoryFieldViewController::dropDownButtonAction(
    platform::ui::View* sender) {
  if (!sender)
    return;
  int type = 0;
  std::optional<int> selected;
  // The tags set in header() lead back to the question. The resulting type is the section
  // constant, which also selects the picker's choices and comes back to pickerView with the
  // answer.
  switch (sender->tag()) {
    case familyStatusButtonTag:
      track("FAMILY_STATUS_SELECTION");
      type = familyStatus;
      selected = selectedFamilyStatusIndex;
      break;
    case educationButtonTag:
      track("EDUCATION_LEVEL_SELECTION");
      type = education;
      selected = selectedLevelEducationStatusIndex;
      break;
    case jobDescriptionButtonTag:
      track("JOB_DESCRIPTION_SELECTION");
      type = jobDescription;
      selected = selectedJobDescriptionStatusIndex;
      break;
    default:
      return;
  }
  auto picker = CustomDropDownPickerView::create();
  picker->pickerListArray = choices(type);
  picker->pickerType = type;
  picker->delegate = std::static_pointer_cast<CustomDropDownPickerViewDelegate>(self());
  // With no choice made yet the picker opens on the first one. List and index are set before
  // scrollToSelectedRow, which needs them to find its row.
  picker->selectedIndex = selected.value_or(0);
  picker->scrollToSelectedRow();
  setPopupHeight(*picker, customSelectionViewHeight);
  pickerpopup::present(picker, nullptr);
}

void PremiumReportNonMandatoryFieldViewController::pickerView(CustomDropDownPickerView&,
                                                              const std::string& value,
                                                              int pickerType) {
  // Relies on familyStatus, education and jobDescription being consecutive in that order; the
  // selections below treat whatever is neither of the first two as the job.
  if (pickerType < familyStatus || pickerType > jobDescription)
    return;
  const int labelTag = pickerType == familyStatus
                           ? familyStatusValueTag
                           : (pickerType == education ? educationValueTag : jobDescriptionValueTag);
  // The header is not kept in a member, so its label is looked up by the tag that header() gave
  // it.
  auto label = std::dynamic_pointer_cast<platform::ui::Label>(view()->viewWithTag(labelTag));
  // A reference into the view model: assigning to it below changes the stored answer itself.
  auto& answer = pickerType == familyStatus
                     ? viewModel->familyStatusValue
                     : (pickerType == education ? viewModel->levelOfEducationValue
                                                : viewModel->jobDescriptionValue);
  if (label) {
    // An empty value is no choice: the previous answer stays and is merely shown again.
    if (!value.empty()) {
      const auto list = choices(pickerType);
      std::optional<int> index;
      // The picker reports the shown text of the choice; the list holds its key.
      for (size_t i = 0; i < list.size(); ++i)
        if (list[i] == value || localized(list[i]) == value) {
          index = static_cast<int>(i);
          break;
        }
      auto& stored = pickerType == familyStatus
                         ? selectedFamilyStatusIndex
                         : (pickerType == education ? selectedLevelEducationStatusIndex
                                                    : selectedJobDescriptionStatusIndex);
      // The index is empty when the reported text matches no choice, so it never points at a
      // choice other than the one in the answer.
      stored = index;
      answer = localized(value);
      showChoiceOrPrompt(*label, *answer);
      // Any job but the last one has no text row, so the text typed for the last one is emptied.
      // With 6 jobs, index 5 keeps it and index 2 drops it.
      if (pickerType == jobDescription && !(index && *index == static_cast<int>(list.size()) - 1))
        viewModel->jobDescriptionTextValue = "";
    } else {
      showChoiceOrPrompt(*label, shownAnswer(answer));
    }
  }
  // A new job can add or remove the text row. Family status and education change nothing but their
  // label, which is updated already, and need no reload.
  if (pickerType == jobDescription)
    platform::DispatchQueue::main()->async([weak = weakOf(*this)] {
      auto screen = weak.lock();
      if (!screen || !screen->nonMandatoryQuestionTableView)
        return;
      screen->nonMandatoryQuestionTableView->reloadData();
    });
}

// ---- Chronic diseases ----

void PremiumReportNonMandatoryFieldViewController::plainDiseaseTapped(
    DiseasesSelectionWithoutTextCell& cell,
    IndexPath path) {
  track("CHRONIC_DISEASE_DETAILS");
  // Toggles one of the diseases without a description and keeps "No" exclusive. With A and B
  // chosen, tapping "No" leaves just "No"; tapping A after that removes "No" and leaves just A.
  const auto entries = diseaseEntries();
  if (path.row < 0 || static_cast<size_t>(path.row) >= entries.size())
    return;
  const std::string* title = entries[static_cast<size_t>(path.row)].get("title").asString();
  if (!title)
    return;
  const bool radio = path.row == 0;
  if (!viewModel->diseasesArray)
    viewModel->diseasesArray = std::vector<std::string>();
  auto& chosen = *viewModel->diseasesArray;
  // Unchoosing affects no other row, so setting this button's image is enough and the table is not
  // reloaded.
  if (auto at = std::find(chosen.begin(), chosen.end(), *title); at != chosen.end()) {
    if (cell.selectedButton)
      cell.selectedButton->setImage(
          platform::ui::imageNamed(radio ? unselectedRadio() : "CheckboxDeselected"));
    chosen.erase(at);
    return;
  }
  // "No" also drops the description and the typed conditions, which would contradict it. The typed
  // complaints are a question of their own and stay. Clearing must come before the title is added
  // below, or "No" would be wiped along with the rest.
  if (isNoTitle(*title)) {
    viewModel->oncologyDescription = "";
    viewModel->otherDiseasesArray = std::vector<std::string>();
    chosen.clear();
  } else {
    removeNo();
  }
  viewModel->diseasesArray->push_back(*title);
  if (cell.selectedButton)
    cell.selectedButton->setImage(
        platform::ui::imageNamed(radio ? "RadioButtonSelect" : "CheckboxSelected"));
  // The choice may have unchosen other rows or removed typed conditions, which show only after a
  // reload.
  reloadLater();
}

void PremiumReportNonMandatoryFieldViewController::describedDiseaseTapped(
    platform::ui::Button& button,
    const std::string& title) {
  track("CHRONIC_DISEASE_DETAILS");
  // Comes before the search below, because removing "No" shifts the list and would invalidate the
  // position found.
  removeNo();
  if (!viewModel->diseasesArray)
    viewModel->diseasesArray = std::vector<std::string>();
  auto& chosen = *viewModel->diseasesArray;
  if (auto at = std::find(chosen.begin(), chosen.end(), title); at != chosen.end()) {
    button.setImage(platform::ui::imageNamed("CheckboxDeselected"));
    chosen.erase(at);
  } else {
    chosen.push_back(title);
    button.setImage(platform::ui::imageNamed("CheckboxSelected"));
  }
  reloadLater();
}

// ---- Typed conditions and complaints ----

void PremiumReportNonMandatoryFieldViewController::addConditionButtonClicked() {
  track("ADD_OTHER_CONDITION_ACTION");
  // The text comes from addConditionString, which follows the field as it is typed in, so the
  // field itself need not be on screen. Text of nothing but blanks is ignored and stays in the
  // field.
  const std::string text = trimmedAnswer(addConditionString);
  if (text.empty())
    return;
  // A typed condition contradicts "No" just as a ticked disease does.
  removeNo();
  if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(
          view()->viewWithTag(otherConditionFieldTag)))
    field->setText("");
  if (!viewModel->otherDiseasesArray)
    viewModel->otherDiseasesArray = std::vector<std::string>();
  // Duplicates are not filtered: the same text added twice makes two rows.
  viewModel->otherDiseasesArray->push_back(text);
  // Has to be emptied along with the field and before the reload, or the rebuilt footer would show
  // the added text again.
  addConditionString.clear();
  if (nonMandatoryQuestionTableView)
    nonMandatoryQuestionTableView->reloadData();
}

void PremiumReportNonMandatoryFieldViewController::addConditionDiseaseButtonClicked() {
  track("ADD_OTHER_DISEASE_ACTION");
  // Works like addConditionButtonClicked, but leaves "No" alone: a complaint can stand beside it.
  const std::string text = trimmedAnswer(addConditionDiseasesString);
  if (text.empty())
    return;
  if (auto field = std::dynamic_pointer_cast<platform::ui::TextField>(
          view()->viewWithTag(otherComplaintFieldTag)))
    field->setText("");
  if (!viewModel->otherDiseasesComplaintsArray)
    viewModel->otherDiseasesComplaintsArray = std::vector<std::string>();
  viewModel->otherDiseasesComplaintsArray->push_back(text);
  addConditionDiseasesString.clear();
  if (nonMandatoryQuestionTableView)
    nonMandatoryQuestionTableView->reloadData();
}

void PremiumReportNonMandatoryFieldViewController::deleteTyped(
    std::optional<std::vector<std::string>>& list,
    const std::string& text,
    const char* event) {
  // Takes the list by reference, so one method serves conditions and complaints. It removes the
  // first equal text: deleting "flu" from flu, cold, flu leaves cold, flu. A text that is no
  // longer in the list changes nothing.
  track(event);
  if (list)
    if (auto at = std::find(list->begin(), list->end(), text); at != list->end())
      list->erase(at);
  reloadLater();
}

// ---- Typed text ----

bool PremiumReportNonMandatoryFieldViewController::textFieldShouldReturn(
    platform::ui::TextField& field) {
  field.resignFirstResponder();
  return true;
}

bool PremiumReportNonMandatoryFieldViewController::textFieldShouldChangeCharactersIn(
    platform::ui::TextField& field,
    platform::ui::TextRange range,
    const std::string& replacement) {
  // Runs before the field takes the change over, so the new text is worked out here from the old
  // text and the range. A refused replacement returns before anything is stored, which keeps field
  // and stored text equal.
  if (!isAllowedQuestionnaireText(replacement))
    return false;
  std::string text = field.text();
  // std::string::replace throws when the start lies past the end, so both values are cut to the
  // text. For "abc" with location 5 and length 2, the start becomes 3 and the length 0, and the
  // replacement is appended.
  const size_t from = std::min(range.location, text.size());
  text.replace(from, std::min(range.length, text.size() - from), replacement);
  switch (field.tag()) {
    case otherConditionFieldTag:
      addConditionString = text;
      break;
    case otherComplaintFieldTag:
      addConditionDiseasesString = text;
      break;
    case jobDescriptionTextTag:
      viewModel->jobDescriptionTextValue = text;
      break;
    default:
      // Fields without one of the tags above end up here, which in this table is the description
      // of the last disease.
      viewModel->oncologyDescription = text;
      break;
  }
  return true;
}

// ---- Next and the upload's answer ----

void PremiumReportNonMandatoryFieldViewController::nextButtonClicked() {
  // Nothing is checked before the upload, since these questions may all be left unanswered.
  track("NEXT_SELECT_PERIOD_ACTION");
  // An opener that handed no mandatory answers would have them replaced with empty ones.
  if (premiumReportsMandatoryQuestion.empty())
    premiumReportsMandatoryQuestion =
        PremiumReportNonMandatoryFieldViewModel::storedMandatoryAnswers();
  startLoadingIndicator();
  const Dictionary answers = viewModel->answers(premiumReportsMandatoryQuestion, true);
  // The block holds its own copy of the mandatory answers, so the response is handled with the
  // ones that were sent. If the screen is gone by then, the response is dropped.
  uploadQuestionnaireAnswers(answers, questionnaireConsentFlag(),
                             [weak = weakOf(*this), mandatory = premiumReportsMandatoryQuestion](
                                 const Dictionary& response) {
                               if (auto screen = weak.lock())
                                 screen->viewModel->handleUploadResponse(response, mandatory);
                             });
}

void PremiumReportNonMandatoryFieldViewController::didReceiveUploadResponse(
    const Dictionary& response) {
  // Comes first so that the indicator goes away on success and on failure alike, before another
  // screen or the alert appears.
  platform::ui::ActivityIndicatorOverlay::hide(view());
  if (isSuccessfulQuestionnaireResponse(response)) {
    auto storyboard = platform::ui::Storyboard::named("PremiumReport");
    auto period = std::dynamic_pointer_cast<PremiumReportSelectDateViewController>(
        storyboard->instantiateViewController("PremiumReportSelectDateViewController"));
    auto* navigation = navigationController();
    // Without the period screen or a navigation controller there is nowhere to go, and the user
    // stays on this screen with the answers in place.
    if (!period || !navigation)
      return;
    period->isBackButtonVisible = true;
    period->viewType = ReportsViewType::firstTime;
    navigation->pushViewController(period, true);
    return;
  }
  // A response without a message of its own, or with an empty one, falls back to the general error
  // text, so the alert is not blank.
  auto message = ReportServices::shared()->localizedErrorMessage(response);
  showAlert(message && !message->empty() ? *message : localized("def_something_went_wrong"));
}

}  // namespace vantaline
