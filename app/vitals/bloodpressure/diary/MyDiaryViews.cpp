/*
 * Turns typing, taps and tutorial steps into view updates and passes the resulting changes to a
 * delegate, a callback or a view model. The symptom panel sends its item changes through keep(),
 * which chooses between the day's record and the host, while the consumed panel calls its host
 * directly. Both updateView() methods load the view model before reload(), so the redraw works on
 * fresh lists. The tutorial runs as a loop: a published step is shown, its dismissal asks the view
 * model for the next one, and currentTutorialOverlayItem and tutorialOverlayView hold the step in
 * between.
 */
#include "vitals/bloodpressure/diary/MyDiaryViews.h"

#include <cmath>

#include "analytics/WQAnalytics.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Calendar.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/TextCase.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardCard.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/TopViewController.h"
#include "ui/Utilities.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/dashboard/SymptomsDashboardTutorialManager.h"

namespace vantaline {

// The size given here is only a start: layoutSubviews() places both children from the real bounds.
// The text view's delegate is not set here, because shared_from_this() cannot be used during
// construction.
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
  // An empty text makes the counter start at zero of noteCharactersLimit instead of blank.
  showCount(std::string(), true);
}

void MyDiaryNotesView::layoutSubviews() {
  // By the first layout pass a shared_ptr owns the view, so it can hand itself over as the
  // delegate. wired_ keeps later passes from doing it again.
  if (!wired_) {
    wired_ = true;
    notesTextView->setDelegate(std::static_pointer_cast<platform::ui::TextViewDelegate>(
        std::static_pointer_cast<MyDiaryNotesView>(shared_from_this())));
  }
  View::layoutSubviews();
  const platform::ui::Rect b = bounds();
  // At 343 by 200 the text view is 327 by 160 and ends at y 168. The counter starts at y 172 and
  // is 20 high, which leaves 4 points between the two and 8 below.
  notesTextView->setFrame(platform::ui::Rect(8, 8, b.size.width - 16, b.size.height - 40));
  textLimitLabel->setFrame(platform::ui::Rect(8, b.size.height - 28, b.size.width - 16, 20));
}

void MyDiaryNotesView::showCount(const std::string& text, bool localeDigits) {
  // Counts characters as the user sees them, not bytes: "é" takes two bytes or more in UTF-8 and
  // counts as 1.
  const auto count = static_cast<int64_t>(platform::graphemeCount(text));
  if (localeDigits)
    textLimitLabel->setText(Utilities::formattedNumber(count) + "/" +
                            Utilities::formattedNumber(static_cast<int64_t>(noteCharactersLimit)));
  else
    textLimitLabel->setText(std::to_string(count) + "/200");
}

// Overwrites whatever has been typed with noteText, so a host that wants to keep the typed text
// must store it there first.
void MyDiaryNotesView::refreshNoteText() {
  notesTextView->setText(noteText.value_or(std::string()));
  showCount(noteText.value_or(std::string()), true);
}

bool MyDiaryNotesView::shouldChangeTextIn(platform::ui::TextView& view,
                                          platform::ui::TextRange range,
                                          const std::string& replacement) {
  auto listener = delegate.lock();
  if (!listener)
    return false;
  // The edit is tried on a copy, so a refusal leaves the view's text as it was.
  std::string next = view.text();
  // The location is tested first, so the subtraction cannot go below zero, and subtracting avoids
  // a sum that could overflow. In a text of size 10, location 8 with length 2 passes and length 3
  // is refused; location 10 with length 0 appends.
  if (range.location > next.size() || range.length > next.size() - range.location)
    return false;
  next.replace(range.location, range.length, replacement);
  return listener->shouldAcceptNotes(next, 200, std::nullopt);
}

// Runs after an accepted edit. noteText stays as it is; the host learns the new text through
// didChangeNotes alone.
void MyDiaryNotesView::textViewDidChange(platform::ui::TextView& view) {
  showCount(view.text(), false);
  if (didChangeNotes)
    didChangeNotes(view.text());
}

namespace mydiaryviews {

bool symptomFeatureOn() {
  return RegionAppDisplaySettingsConfiguration::selected()->symptomFeatureAvailable;
}

// The pop-up follows the rotation setting of the controller on top. This has to be set before
// show(), which is given the configuration; with no controller the pop-up's own setting stays.
void showPopup(const std::shared_ptr<ManualSymptomView>& popup) {
  if (auto top = topViewController(keyWindowRootViewController()))
    popup->popupConfig.shouldAutorotate = top->shouldAutorotate();
  platform::ui::MessagePresenter::shared().show(popup, popup->popupConfig);
}

}  // namespace mydiaryviews

// viewModel is a reference to the object created here, and relies on sharedViewModel being
// declared before it. Pointing sharedViewModel at another object later would not move the
// reference.
SymptomsView::SymptomsView()
    : sharedViewModel(std::make_shared<SymptomsViewModel>()), viewModel(*sharedViewModel) {
  auto& screen = platform::ui::Screen::main();
  // A phone 390 points wide gets panels of 351. A tablet gets its width in updatePadLayout(),
  // since it changes with the orientation.
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::phone)
    setPanelWidth(screen.bounds().width() * 0.9);
  setTexts(UserProfileManager::isUSUser() ? "my_symptoms_today_message" : "symptoms_today",
           "symptom_you_have_not_noted_any_discomfort_today_label",
           "symptom_are_you_experiencing_any_of_these_today_label", "symptoms_not_in_list_button");
  reload();
  accessibilityElements = {todaysSymptomsView, defaultSymptomsView, addSymptomLabel};
}

void SymptomsView::updatePadLayout() {
  auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() != platform::ui::UserInterfaceIdiom::pad)
    return;
  setPanelWidth(screen.bounds().width() * (screen.isLandscape() ? 0.4 : 0.5));
  reload();
}

void SymptomsView::layoutSubviews() {
  // The width comes before the base class's layout, so that this pass, for example the one after a
  // rotation, already uses the new panel width.
  updatePadLayout();
  DiaryChoiceView::layoutSubviews();
  std::weak_ptr<SymptomsView> weak = std::static_pointer_cast<SymptomsView>(shared_from_this());
  // The listener is set once, on the first layout pass, as the weak pointer needs an owned view.
  // It holds the view weakly because the view owns the view model that stores the listener; a
  // strong pointer would keep both alive for good.
  if (!viewModel.tutorialOverlayObserver.listener) {
    viewModel.tutorialOverlayObserver.listener =
        [weak](const std::optional<TutorialOverlayDetailItem>& item) {
          auto view = weak.lock();
          if (view && item)
            view->showTutorialOverlay(*item);
        };
    // A step published before the listener was in place reached nobody, so it is shown now.
    if (viewModel.tutorialOverlayObserver.value)
      showTutorialOverlay(*viewModel.tutorialOverlayObserver.value);
  }
  // The step on screen follows its target once the layout has settled. Placing it anew fades it
  // in again with the window closed to touches, so only a target that moved is followed.
  if (tutorialRecheckPending_ || !tutorialOverlayView || !currentTutorialOverlayItem)
    return;
  // Allows one waiting check at a time: layout passes that arrive meanwhile return above.
  tutorialRecheckPending_ = true;
  platform::DispatchQueue::main()->asyncAfter(0.01, [weak] {
    if (auto view = weak.lock()) {
      // Cleared before the check, so that a layout pass set off by placing the step anew can queue
      // another one.
      view->tutorialRecheckPending_ = false;
      view->followTutorialTarget();
    }
  });
}

std::shared_ptr<platform::ui::View> SymptomsView::tutorialTarget(const std::string& step) {
  if (step == SymptomsDashboardTutorialManager::todayStep)
    return todaysSymptomsView;
  if (step == SymptomsDashboardTutorialManager::availableStep)
    return defaultSymptomsCollectionView;
  if (step == "TUTORIAL_OVERLAY_SYNC")
    return dashboardcard::rightBarButtonView(*this);
  return nullptr;
}

// Does nothing unless the overlay is still on screen and its target still has a superview, as
// either may have gone during the delay.
void SymptomsView::followTutorialTarget() {
  if (!tutorialOverlayView || !tutorialOverlayView->superview() || !currentTutorialOverlayItem)
    return;
  auto window = platform::ui::Application::shared().keyWindow();
  auto target = tutorialTarget(currentTutorialOverlayItem->name);
  if (!window || !target || !target->superview())
    return;
  // A frame's origin is in its superview's coordinates, so the conversion starts from the
  // superview. The result is in the window's coordinates, to be compared with the overlay's
  // visibleFrame.
  const platform::graphics::Rect placed(
      target->superview()->convertPointTo(target->frame().origin, window.get()),
      target->bounds().size);
  const auto& shown = tutorialOverlayView->visibleFrame;
  // Rounding in the conversion must not count as a move: 100.004 against 100 is unmoved, 100.02 is
  // moved and places the step again.
  const auto near = [](double a, double b) { return std::abs(a - b) < 0.01; };
  if (near(placed.origin.x, shown.origin.x) && near(placed.origin.y, shown.origin.y) &&
      near(placed.size.width, shown.size.width) && near(placed.size.height, shown.size.height))
    return;
  showTutorialOverlay(*currentTutorialOverlayItem);
}

void SymptomsView::getNextTutorialOverlay(bool isDismissed) {
  viewModel.getNextTutorialOverlay(tutorialFetchType, isDismissed);
}

void SymptomsView::showTutorialOverlay(const TutorialOverlayDetailItem& step) {
  // The earlier overlay goes first, even if no window is found below, so two steps never lie on
  // top of each other.
  TutorialOverlayView::takeAway(tutorialOverlayView);
  auto window = platform::ui::Application::shared().keyWindow();
  if (!window)
    return;
  // Works on a copy, because followTutorialTarget() passes *currentTutorialOverlayItem itself,
  // which is assigned two lines down. didDismissOverlay() later reads the step's name from there.
  TutorialOverlayDetailItem item = step;
  item.alignment = OverlayTextAlignment::left;
  currentTutorialOverlayItem = item;
  TutorialOverlayContent content;
  content.title = item.title.empty() ? std::nullopt : std::optional<std::string>(item.title);
  content.description = item.description;
  content.secondDescription = item.secondDescription;
  content.cornerRadius = static_cast<double>(item.cornerRadius);
  content.descriptionStackViewSpacing = 0;
  content.arrowSpacing = 8;
  content.alignment = item.alignment;
  content.tutorialKey = item.name;
  const auto& steps = SymptomsDashboardTutorialManager::shared().tutorialOverlayDetailItems;
  // Only the first step goes without the skip button: with steps A and B, A has none and B has
  // one. When the list is absent or empty the button is shown.
  content.showsSkipButton = !(steps && !steps->empty() && steps->front().name == item.name);
  std::shared_ptr<platform::ui::View> target = tutorialTarget(item.name);
  if (item.name == SymptomsDashboardTutorialManager::todayStep) {
    // Scrolls without animation, so the target is already at its final place when the overlay is
    // laid over it.
    scrollView->setContentOffset({0, 0}, false);
    content.arrowDirection = ArrowDirection::bottomLeft;
  } else if (item.name == SymptomsDashboardTutorialManager::availableStep) {
    // Scrolls to the very end: content 900 high in a view of 600 with a bottom inset of 20 gives
    // the offset 320. Content that fits is left where it is.
    const double contentHeight = scrollView->contentSize().height;
    const double shown = scrollView->bounds().height();
    if (contentHeight > shown)
      scrollView->setContentOffset({0, contentHeight - shown + scrollView->contentInset.bottom},
                                   false);
    content.arrowDirection = ArrowDirection::bottomLeftCenter;
  } else if (item.name == "TUTORIAL_OVERLAY_SYNC") {
    content.padding = 120;
    content.arrowDirection =
        themedviews::appearanceIsRightToLeft() ? ArrowDirection::right : ArrowDirection::topCenter;
  }
  // A step without a target shows nothing, though the earlier overlay is already gone.
  if (!target)
    return;
  tutorialOverlayView = TutorialOverlayView::showOverDashboard(
      window, target, content, std::static_pointer_cast<SymptomsView>(shared_from_this()));
}

void SymptomsView::didDismissOverlay() {
  // Only a tutorial started as data is remembered as seen, under the step's name.
  if (tutorialFetchType == TutorialFetchType::data)
    platform::UserDefaults::standard()->setBool(
        true, currentTutorialOverlayItem ? currentTutorialOverlayItem->name : std::string());
  // Both fields are cleared before the next step is asked for. A step published during that call
  // fills them again through showTutorialOverlay(), and clearing them afterwards would lose it.
  currentTutorialOverlayItem.reset();
  tutorialOverlayView.reset();
  viewModel.getNextTutorialOverlay(tutorialFetchType, true);
}

void SymptomsView::didDismissOverlayOnSkipTutorialButton() {
  // Skipping marks every step of the list as seen, those not yet shown included.
  if (tutorialFetchType == TutorialFetchType::data)
    for (const auto& step :
         SymptomsDashboardTutorialManager::shared().tutorialOverlayDetailItems.value_or(
             std::vector<TutorialOverlayDetailItem>{}))
      platform::UserDefaults::standard()->setBool(true, step.name);
  currentTutorialOverlayItem.reset();
  tutorialOverlayView.reset();
  // Publishing no item ends the run, as the listener shows nothing for an empty one.
  viewModel.tutorialOverlayObserver.publish(std::nullopt);
}

void SymptomsView::updateView() {
  if (mydiaryviews::symptomFeatureOn()) {
    // The time is read once, so the day compared and the record loaded cannot fall on different
    // sides of midnight.
    const platform::Date now = platform::Date::now();
    const platform::Date day = platform::Calendar::current().startOfDay(now);
    // Shown at 23:50 and again at 00:10, the two starts of day differ and the offered list is
    // renewed, before loadSymptoms() brings in the new day's record. On the first call shownDay_
    // is empty and nothing is renewed.
    if (shownDay_ && *shownDay_ != day)
      viewModel.loadAvailableSymptoms();
    shownDay_ = day;
    viewModel.loadSymptoms(now);
  } else
    viewModel.loadSymptomsForLatestReading();
  reload();
}

void SymptomsView::addManualSymptomViewClicked() {
  WQAnalytics::shared().trackAction("BP_ADD_MANUAL_SYMPTOMS_ACTION", screenName, {});
  auto popup = ManualSymptomView::create();
  popup->configure(localized("ekg_symptom_name"), localized("def_save"), localized("def_cancel"));
  // The cast goes sideways, from the view base to the delegate base of the same object, so it must
  // be a dynamic one. The pop-up hands the new name back through addSymptom().
  popup->delegate = std::dynamic_pointer_cast<AddSymptomDelegate>(shared_from_this());
  popup->viewModel = sharedViewModel;
  mydiaryviews::showPopup(popup);
}

void SymptomsView::didRedraw() {
  WQAnalytics::shared().trackAction("BP_TODAY_SYMPTOMS_ACTION", screenName, {});
}

// With the symptom feature on, neither the callback nor marksPage plays a part: the item is saved,
// the page is marked and the host is not called.
void SymptomsView::keep(const SymptomInfo& item,
                        const std::function<void(const SymptomInfo&)>& callback,
                        bool marksPage) {
  if (mydiaryviews::symptomFeatureOn()) {
    // The list shows the change already; the day's record takes it now.
    isSymptomsUpdated = true;
    viewModel.saveSymptom(item);
    return;
  }
  if (marksPage)
    isSymptomsUpdated = true;
  // A host may leave a callback unset; calling an empty std::function would throw.
  if (callback)
    callback(item);
}

void SymptomsView::didToggleOffered(const SymptomInfo& item) {
  WQAnalytics::shared().trackAction("BP_SYMPTOMS_SELECTION_ACTION", screenName, {});
  keep(item, didChangeSymptoms, false);
}

void SymptomsView::didRemoveTyped(const SymptomInfo& item) {
  WQAnalytics::shared().trackAction("BP_SYMPTOMS_SELECTION_ACTION", screenName, {});
  viewModel.updateManualSymptoms(item);
  // The host applies the typed names in the order they came: an added name and its removal go
  // through the same callback.
  keep(item, didChangeSymptomsManual, false);
}

// Logs nothing itself: the action was tracked when the add row opened the pop-up.
void SymptomsView::didAddTyped(const SymptomInfo& item) {
  viewModel.updateManualSymptoms(item);
  keep(item, didChangeSymptomsManual, true);
}

SymptomsAndConsumedView::SymptomsAndConsumedView()
    : sharedViewModel(std::make_shared<ConsumedViewModel>()), viewModel(*sharedViewModel) {
  auto& screen = platform::ui::Screen::main();
  if (screen.userInterfaceIdiom() == platform::ui::UserInterfaceIdiom::phone)
    setPanelWidth(screen.bounds().width() * 0.9);
  // The third text is already localized, as its capitals are changed first; the others are passed
  // as keys.
  setTexts("my_diary_what_did_you_consume_message", "my_diary_no_recorded_items_yet_message",
           availableTitle(localized("def_options_label")), "my_diary_item_not_listed_add_label");
  reload();
}

std::string SymptomsAndConsumedView::availableTitle(const std::string& options) {
  // Splits into whole characters, so an accented first letter stays in one piece: "ÉTAT" becomes
  // "état" and then "État".
  const auto letters = platform::graphemes(platform::lowercased(options));
  if (letters.empty())
    return {};
  std::string out = platform::uppercased(letters.front());
  for (size_t i = 1; i < letters.size(); ++i)
    out += letters[i];
  return out;
}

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

// Reports the tick to the host without setting isConsumedUpdated; in this class only a typed
// addition sets it.
void SymptomsAndConsumedView::didToggleOffered(const WhatIConsumed& item) {
  WQAnalytics::shared().trackAction("BP_SYMPTOMS_SELECTION_ACTION", screenName, {});
  if (didChangeWhatIConsumed)
    didChangeWhatIConsumed(item);
}

void SymptomsAndConsumedView::didRemoveTyped(const WhatIConsumed& item) {
  WQAnalytics::shared().trackAction("BP_SYMPTOMS_SELECTION_ACTION", screenName, {});
  viewModel.updateManualConsumed(item);
  // As for symptoms: a typed name's addition and removal reach the host in one list.
  if (didChangeWhatIConsumedManual)
    didChangeWhatIConsumedManual(item);
}

// The host is called before the view model is updated, the reverse of didRemoveTyped(), so the
// callback must not count on updateManualConsumed() having run.
void SymptomsAndConsumedView::didAddTyped(const WhatIConsumed& item) {
  if (didChangeWhatIConsumedManual)
    didChangeWhatIConsumedManual(item);
  viewModel.updateManualConsumed(item);
  isConsumedUpdated = true;
}

}  // namespace vantaline
