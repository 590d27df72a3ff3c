/*
 * Runs the diary screen from the first focus on the notes to the write on Save. The constructor
 * binds the toggle target, and viewDidLoad wires buttons, keyboard and child views, whose
 * callbacks append to the selected lists. The notes view asks shouldAcceptNotes about an edit, and
 * decideNotesEdit rules on it. saveAction then writes notes, symptoms and consumed entries in that
 * order, each in its own transaction, and asks for an upload after each successful write. Outlets
 * may be null, so they are tested before use.
 */
#include "vitals/bloodpressure/diary/MyDiaryViewController.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "base/AnalyticsEvents.h"
#include "platform/db/Database.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/foundation/Graphemes.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TextView.h"
#include "region/RegionAppDisplaySettingsConfiguration.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/ThemedButtons.h"
#include "ui/WQFonts.h"
#include "ui/WhileAlive.h"
#include "vitals/bloodpressure/BloodPressureSyncTimeModifierCase.h"
#include "vitals/bloodpressure/diary/MyDiaryServices.h"

namespace vantaline {

namespace mydiary {

constexpr const char* kUnit = "MyDiary";
// The values index the three arrays in showTab, so their order and the order of those arrays must
// change together.
enum Tab { notesTab, symptomsTab, consumedTab };

void logFailure(const std::string& what) {
  platform::Log::write(platform::LogLevel::Error, kUnit, what);
}

template <class T>
std::vector<T> joined(const std::vector<T>& first, const std::vector<T>& second) {
  // Keeps the order and any duplicates: the entries of the first list come first, then those of
  // the second.
  std::vector<T> list = first;
  list.insert(list.end(), second.begin(), second.end());
  return list;
}

}  // namespace mydiary

// The limit counts graphemes, so an emoji built from several code points is one character. With a
// limit of 200 and a compared text of 5, a proposal of 201 is refused; with a compared text of
// 210, a proposal of 205 is let through, so that an overlong stored note can still be shortened
// step by step.
MyDiaryViewController::NotesDecision MyDiaryViewController::decideNotesEdit(
    const std::string& proposed,
    const std::string& compared,
    size_t limit,
    bool hasAnyUpdate) {
  // Going back to the compared text leaves nothing new in the note, so Save stays enabled only if
  // a symptom or consumed toggle is waiting.
  if (proposed == compared)
    return {true, hasAnyUpdate};
  const bool oldFits = platform::graphemeCount(compared) <= limit;
  const bool newFits = platform::graphemeCount(proposed) <= limit;
  if (newFits)
    return {true, true};
  // The refused edit leaves the text as it was, so Save must not be switched off for it: it is
  // either confirmed as enabled because of a toggle or left alone.
  if (oldFits)
    return {false, hasAnyUpdate ? std::optional<bool>(true) : std::nullopt};
  return {true, hasAnyUpdate};
}

MyDiaryViewController::MyDiaryViewController() {
  // Each member is tied to a name given as text, which the compiler does not check against the
  // identifier. Renaming a member, even the oddly spelled mySymtomsButton, does not rename its
  // outlet.
  declareOutlet("symptomsView", symptomsView);
  declareOutlet("myDiaryNotesView", myDiaryNotesView);
  declareOutlet("consumedView", consumedView);
  declareOutlet("notesButton", notesButton);
  declareOutlet("mySymtomsButton", mySymtomsButton);
  declareOutlet("whatIConsumedButton", whatIConsumedButton);
  declareOutlet("saveButton", saveButton);
  declareOutlet("hideConsumedUnderlineView", hideConsumedUnderlineView);
  declareOutlet("hideSymptomsUnderlineView", hideSymptomsUnderlineView);
  declareOutlet("hideNotesUnderlineView", hideNotesUnderlineView);
  declareOutlet("bottomButtonConstraints", bottomButtonConstraints);
  declareOutlet("buttonBottomContain", buttonBottomContain);
  declareAction("notesAction:", [this](platform::Object*) { notesAction(); });
  declareAction("mySymptomsAction:", [this](platform::Object*) { mySymptomsAction(); });
  declareAction("whatIConsumedAction:", [this](platform::Object*) { whatIConsumedAction(); });
  declareAction("saveAction:", [this](platform::Object*) { saveAction(); });
  // Both toggle lists go to the latest valid reading at this moment.
  if (auto database = platform::db::Database::open()) {
    if (auto latest = BloodPressure::fetchLatestValidReading(**database)) {
      // With no database or no valid reading both optionals stay empty, and saveAction then skips
      // the symptom and consumed steps.
      currentReading = BloodPressure(latest->detachedCopy());
      currentConsumed = currentReading;
    }
  }
}

bool MyDiaryViewController::symptomsShown() const {
  return !RegionAppDisplaySettingsConfiguration::selected()->symptomFeatureAvailable;
}

void MyDiaryViewController::setSaveEnabled(bool enabled) {
  if (!saveButton)
    return;
  saveButton->setEnabled(enabled);
  saveButton->setAlpha(enabled ? 1.0 : 0.5);
}

// currentTileIndex and the matching bloodPressure or weight must be set before the view loads,
// because the mode and the initial note text are read here once.
void MyDiaryViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  if (hideNotesUnderlineView)
    hideNotesUnderlineView->setHidden(false);
  for (auto& underline : {hideSymptomsUnderlineView, hideConsumedUnderlineView})
    if (underline)
      underline->setHidden(true);
  if (saveButton)
    saveButton->setTitle(localized("def_save"));
  if (notesButton)
    notesButton->setTitle(localized("def_notes"));
  if (mySymtomsButton)
    mySymtomsButton->setTitle(localized("def_my_symptoms"));
  if (whatIConsumedButton)
    whatIConsumedButton->setTitle(localized("def_what_i_consumed"));
  // A third of the row is narrow for the longer languages' titles: they break onto a second line.
  for (const auto& tab : {notesButton, mySymtomsButton, whatIConsumedButton})
    if (tab) {
      tab->titleLabel()->setNumberOfLines(2);
      tab->titleLabel()->setTextAlignment(platform::ui::TextAlignment::center);
    }
  const bool showSymptoms = symptomsShown();
  for (auto view : {std::static_pointer_cast<platform::ui::View>(mySymtomsButton),
                    std::static_pointer_cast<platform::ui::View>(symptomsView)})
    if (view)
      view->setHidden(!showSymptoms);
  setSaveEnabled(hasAnyUpdate);

  // The handlers below hold the controller weakly. The controller owns the views that keep these
  // handlers, so a strong reference would form a cycle and the screen would never be freed.
  auto weak = weakOf(*this);
  const std::pair<std::shared_ptr<platform::ui::Button>, void (MyDiaryViewController::*)()>
      actions[] = {{notesButton, &MyDiaryViewController::notesAction},
                   {mySymtomsButton, &MyDiaryViewController::mySymptomsAction},
                   {whatIConsumedButton, &MyDiaryViewController::whatIConsumedAction},
                   {saveButton, &MyDiaryViewController::saveAction}};
  for (const auto& [button, action] : actions)
    if (button)
      onButtonTap(*button, weak, action);
  if (myDiaryNotesView) {
    // The delegate is set before focus is requested, so the notes view already has someone to ask
    // when typing becomes possible.
    myDiaryNotesView->delegate = std::static_pointer_cast<MyDiaryNotesViewDelegate>(
        std::static_pointer_cast<MyDiaryViewController>(shared_from_this()));
    // Before the screen is on a window the focus waits for its appearance.
    focusPending_ = !myDiaryNotesView->notesTextView->becomeFirstResponder();
  }
  auto& center = platform::NotificationCenter::defaultCenter();
  keyboardShow_ = center.addObserver(
      platform::ui::keyboardWillShowNotification, platform::Value(),
      platform::DispatchQueue::main(), [weak](const platform::Notification& notification) {
        auto self = weak.lock();
        if (!self)
          return;
        auto frame = platform::ui::keyboardFrame(notification.userInfo,
                                                 platform::ui::keyboardFrameEndUserInfoKey);
        // The end frame gives the height the keyboard will have once shown: a height of 300 plus
        // the margin of 10 sets the constant to 310. Hiding the keyboard puts it back to 26.
        if (frame && self->buttonBottomContain)
          self->buttonBottomContain->setConstant(frame->size.height + keyboardMargin);
        if (self->bottomButtonConstraints)
          self->bottomButtonConstraints->setConstant(keyboardShownSpacing);
      });
  keyboardHide_ =
      center.addObserver(platform::ui::keyboardWillHideNotification, platform::Value(),
                         platform::DispatchQueue::main(), [weak](const platform::Notification&) {
                           auto self = weak.lock();
                           if (!self)
                             return;
                           if (self->buttonBottomContain)
                             self->buttonBottomContain->setConstant(keyboardHiddenBottom);
                           if (self->bottomButtonConstraints)
                             self->bottomButtonConstraints->setConstant(keyboardHiddenSpacing);
                         });

  const bool bloodPressureMode = currentTileIndex == bloodPressureTile;
  if (myDiaryNotesView) {
    if (bloodPressureMode && bloodPressure)
      myDiaryNotesView->noteText = bloodPressure->notes();
    else if (!bloodPressureMode && weight)
      myDiaryNotesView->noteText = weight->notes();
    myDiaryNotesView->refreshNoteText();
    myDiaryNotesView->didChangeNotes = callWhileAlive(weak, &MyDiaryViewController::didChangeNotes);
  }
  if (bloodPressureMode) {
    // Builds a callback from a pointer to a member function, so that one helper serves both
    // SymptomInfo and WhatIConsumed. A report that arrives after the controller is gone is
    // dropped.
    auto forward = [weak](auto member) {
      return [weak, member](const auto& item) {
        if (auto self = weak.lock())
          ((*self).*member)(item);
      };
    };
    if (consumedView) {
      consumedView->didChangeWhatIConsumed =
          forward(&MyDiaryViewController::didChangeWhatIConsumed);
      consumedView->didChangeWhatIConsumedManual =
          forward(&MyDiaryViewController::didChangeWhatIConsumedManual);
    }
    if (symptomsView) {
      symptomsView->didChangeSymptoms = forward(&MyDiaryViewController::didChangeSymptoms);
      symptomsView->didChangeSymptomsManual =
          forward(&MyDiaryViewController::didChangeSymptomsManual);
    }
  } else {
    // Outside blood-pressure mode the symptoms tab is hidden whatever symptomsShown returned
    // above, so this has to run after that earlier setting.
    if (mySymtomsButton)
      mySymtomsButton->setHidden(true);
    if (symptomsView)
      symptomsView->setHidden(true);
  }

  auto cancel = std::make_shared<platform::ui::BarButtonItem>(
      localized("def_cancel"), callWhileAlive(weak, &MyDiaryViewController::cancelAction));
  cancel->style = platform::ui::BarButtonItemStyle::plain;
  // Normal and highlighted get the same font and colour, so the title keeps its look while
  // pressed.
  cancel->titleTextAttributes[platform::ui::ControlState::normal] =
      platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                         colorFromHexString("#0A1F44", 1));
  cancel->titleTextAttributes[platform::ui::ControlState::highlighted] =
      platform::graphics::TextAttributes(fontNamed("Lato-Regular", 15),
                                         colorFromHexString("#0A1F44", 1));
  navigationItem().setRightBarButtonItem(cancel);
}

void MyDiaryViewController::viewWillAppear(bool animated) {
  // The base screen's appearance handling does not run for the diary.
  platform::ui::ViewController::viewWillAppear(animated);
  navigationItem().title = localized("bp_my_diary");
  for (auto view : {std::static_pointer_cast<platform::ui::View>(symptomsView),
                    std::static_pointer_cast<platform::ui::View>(consumedView)})
    if (view)
      view->setHidden(true);
  if (currentTileIndex == weightTile && whatIConsumedButton) {
    // The button is made transparent, not hidden, so layoutShownTabs still counts it. In a weight
    // diary the notes tab therefore takes half of the row, not all of it.
    whatIConsumedButton->setAlpha(0);
    whatIConsumedButton->layer()->borderWidth = 0;
  }
}

void MyDiaryViewController::viewDidAppear(bool animated) {
  BaseViewController::viewDidAppear(animated);
  // Retries the focus that was refused in viewDidLoad; if it is refused again, the flag stays set
  // for the next appearance.
  if (focusPending_ && myDiaryNotesView)
    focusPending_ = !myDiaryNotesView->notesTextView->becomeFirstResponder();
}

void MyDiaryViewController::viewDidLayoutSubviews() {
  BaseViewController::viewDidLayoutSubviews();
  // Runs after the base layout, which may have placed the tabs anew, so the shares are worked out
  // again on each pass.
  layoutShownTabs();
}

// Tabs at 0 to 100, 100 to 200 and 200 to 300 with the middle one hidden give two shares of 150,
// starting at 0 and 150. A second pass over these frames gives the same result, as the outer edges
// do not move.
void MyDiaryViewController::layoutShownTabs() {
  std::vector<std::pair<std::shared_ptr<platform::ui::Button>, std::shared_ptr<platform::ui::View>>>
      shown;
  double left = 0, right = 0;
  bool first = true;
  for (const auto& [tab, underline] : {std::pair{notesButton, hideNotesUnderlineView},
                                       std::pair{mySymtomsButton, hideSymptomsUnderlineView},
                                       std::pair{whatIConsumedButton, hideConsumedUnderlineView}}) {
    if (!tab)
      continue;
    const auto frame = tab->frame();
    // Hidden tabs count towards the edges too, so the row keeps its full extent. The first tab
    // seeds both values, since starting from 0 would be wrong for a row that begins further right.
    left = first ? frame.minX() : std::min(left, frame.minX());
    right = first ? frame.maxX() : std::max(right, frame.maxX());
    first = false;
    if (!tab->isHidden())
      shown.emplace_back(tab, underline);
  }
  // With three tabs the layout's own frames stand; with none the division below would have a zero
  // divisor.
  if (shown.empty() || shown.size() == 3)
    return;
  // In the order the row puts them (mirrored under right-to-left), each takes an equal share.
  std::sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) {
    return a.first->frame().minX() < b.first->frame().minX();
  });
  const double width = (right - left) / static_cast<double>(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    auto& [tab, underline] = shown[i];
    auto frame = tab->frame();
    frame.origin.x = left + width * static_cast<double>(i);
    frame.size.width = width;
    tab->setFrame(frame);
    // The underline follows its tab in position and width but keeps its own height and vertical
    // place.
    if (underline) {
      auto line = underline->frame();
      line.origin.x = frame.origin.x;
      line.size.width = width;
      underline->setFrame(line);
    }
  }
}

void MyDiaryViewController::viewWillDisappear(bool animated) {
  BaseViewController::viewWillDisappear(animated);
  stopKeyboardObservation();
}

// Resetting the tokens makes a second call harmless, as there is then nothing left to remove.
void MyDiaryViewController::stopKeyboardObservation() {
  auto& center = platform::NotificationCenter::defaultCenter();
  if (keyboardShow_)
    center.removeObserver(keyboardShow_);
  if (keyboardHide_)
    center.removeObserver(keyboardHide_);
  keyboardShow_.reset();
  keyboardHide_.reset();
}

void MyDiaryViewController::showTab(int tab) {
  // The flag is up for the length of the switch, including endEditing, so whatever that call
  // triggers synchronously still sees it as true.
  buttonIsSelected = true;
  const std::shared_ptr<platform::ui::View> contents[] = {myDiaryNotesView, symptomsView,
                                                          consumedView};
  const std::shared_ptr<platform::ui::View> underlines[] = {
      hideNotesUnderlineView, hideSymptomsUnderlineView, hideConsumedUnderlineView};
  const std::shared_ptr<platform::ui::Button> tabs[] = {notesButton, mySymtomsButton,
                                                        whatIConsumedButton};
  for (int i = 0; i < 3; ++i) {
    if (contents[i])
      contents[i]->setHidden(i != tab);
    if (underlines[i])
      underlines[i]->setHidden(i != tab);
    if (tabs[i])
      tabs[i]->setBackgroundColor(i == tab ? platform::graphics::Color::white(1)
                                           : colorFromHexString(inactiveTabColor, 1));
  }
  // Leaving the notes closes the keyboard; coming back to them does not ask for focus again.
  if (tab != mydiary::notesTab)
    view()->endEditing(true);
  buttonIsSelected = false;
}

void MyDiaryViewController::notesAction() {
  showTab(mydiary::notesTab);
}

void MyDiaryViewController::mySymptomsAction() {
  analyticsEvents().trackAction("BP_TODAY_SYMPTOMS_ACTION", screenName);
  showTab(mydiary::symptomsTab);
}

void MyDiaryViewController::whatIConsumedAction() {
  analyticsEvents().trackAction("BP_TODAY_TAGS_ACTION", screenName);
  showTab(mydiary::consumedTab);
}

// Reports are appended, not merged: two reports about one item leave two entries in the order they
// came, and Save passes on both. The other three toggle callbacks work the same way on their own
// lists.
void MyDiaryViewController::didChangeSymptoms(const SymptomInfo& item) {
  selectedSymptoms.push_back(item);
  hasAnyUpdate = true;
  setSaveEnabled(true);
}

void MyDiaryViewController::didChangeSymptomsManual(const SymptomInfo& item) {
  selectedSymptomsManual.push_back(item);
  hasAnyUpdate = true;
  setSaveEnabled(true);
}

void MyDiaryViewController::didChangeWhatIConsumed(const WhatIConsumed& item) {
  selectedConsumed.push_back(item);
  hasAnyUpdate = true;
  setSaveEnabled(true);
}

void MyDiaryViewController::didChangeWhatIConsumedManual(const WhatIConsumed& item) {
  selectedConsumedManual.push_back(item);
  hasAnyUpdate = true;
  setSaveEnabled(true);
}

// Only records the text for the current mode; saveAction reads the note straight from the text
// view instead.
void MyDiaryViewController::didChangeNotes(const std::string& text) {
  (currentTileIndex == bloodPressureTile ? bloodPressureNotes : weightNotes) = text;
}

bool MyDiaryViewController::shouldAcceptNotes(const std::string& text,
                                              size_t limit,
                                              const std::optional<std::string>& storedText) {
  std::string compared;
  // A stored text that is present but empty still counts as given, and the reading's own notes are
  // used only when the optional has no value.
  if (storedText)
    compared = *storedText;
  else if (currentTileIndex == bloodPressureTile)
    compared = bloodPressure ? bloodPressure->notes() : std::string();
  else
    compared = weight ? weight->notes() : std::string();
  const NotesDecision decision = decideNotesEdit(text, compared, limit, hasAnyUpdate);
  if (decision.saveEnabled)
    setSaveEnabled(*decision.saveEnabled);
  return decision.allowed;
}

// The reading must hold a value, since it is dereferenced without a test. Callers pass one list
// and null for the other, and a null list leaves that kind of entry untouched.
bool MyDiaryViewController::applyToReading(std::optional<BloodPressure>& reading,
                                           const std::vector<SymptomInfo>* symptoms,
                                           const std::vector<WhatIConsumed>* consumed) {
  auto database = platform::db::Database::open();
  if (!database) {
    mydiary::logFailure("The diary entries were not stored: the database did not open");
    return false;
  }
  auto modifier = BloodPressureSyncTimeModifierCase::make(*database);
  // The stored state is the base, so that the notes written just before stay.
  auto live = BloodPressure::findReading(reading->startDate(), true, **database);
  BloodPressure updated(live ? live->detachedCopy() : reading->detachedCopy());
  auto written = (*database)->write([&] {
    if (symptoms)
      updated.updateSymptoms(*symptoms, modifier);
    if (consumed)
      updated.updateConsumed(*consumed, modifier);
    (*database)->add(updated, platform::db::UpdatePolicy::all);
  });
  if (!written) {
    mydiary::logFailure("The diary entries were not stored: " + written.error().description());
    return false;
  }
  // The bound reading is replaced only after the write succeeded, so a failure leaves it as it was
  // for another try.
  reading = BloodPressure(updated.detachedCopy());
  return true;
}

void MyDiaryViewController::saveAction() {
  const std::string text =
      myDiaryNotesView ? myDiaryNotesView->notesTextView->text() : std::string();
  // Fetched before anything is written, so an app without installed services fails here and not
  // between a stored note and its upload.
  auto services = MyDiaryServices::shared();
  auto database = platform::db::Database::open();
  if (!database) {
    mydiary::logFailure("The diary was not saved: the database did not open");
    return;
  }
  if (currentTileIndex == weightTile) {
    if (!weight)
      return;
    Weight updated(weight->detachedCopy());
    bool noted = false;
    // Two outcomes are kept apart: the transaction itself can fail, or it can succeed while
    // updateNotes returns false because the reading is gone. In both cases the screen stays open
    // and no upload is asked for.
    auto written = (*database)->write([&] { noted = updated.updateNotes(text, **database); });
    if (!written) {
      mydiary::logFailure("The weight note was not stored: " + written.error().description());
      return;
    }
    if (!noted) {
      mydiary::logFailure("The weight note was not stored: the reading was deleted meanwhile");
      return;
    }
    weight = Weight(updated.detachedCopy());
    services->syncVitalData({VitalDataCategory::weight}, "POST");
    dismiss(true);
    return;
  }
  // Without a reading the note step is skipped, but the toggles below are still written, since
  // they go to their own bound readings.
  if (bloodPressure) {
    auto modifier = BloodPressureSyncTimeModifierCase::make(*database);
    auto stored = BloodPressure::updateNotes(text, BloodPressure(bloodPressure->detachedCopy()),
                                             modifier, **database);
    if (!stored)
      return;  // logged by the write
    bloodPressure = BloodPressure(stored->detachedCopy());
    services->syncVitalData({VitalDataCategory::bloodPressure}, "POST");
  }
  if (symptomsShown() && currentReading) {
    const auto list = mydiary::joined(selectedSymptoms, selectedSymptomsManual);
    if (!list.empty()) {
      if (!applyToReading(currentReading, &list, nullptr))
        return;
      // Cleared as soon as they are stored: if the consumed write below fails and the user saves
      // again, the symptoms are not applied a second time. The note, however, is written again on
      // such a retry.
      selectedSymptoms.clear();
      selectedSymptomsManual.clear();
      services->syncSymptoms("POST");
    }
  }
  if (currentConsumed) {
    const auto list = mydiary::joined(selectedConsumed, selectedConsumedManual);
    if (!list.empty()) {
      if (!applyToReading(currentConsumed, nullptr, &list))
        return;
      selectedConsumed.clear();
      selectedConsumedManual.clear();
      services->syncSymptoms("POST");
    }
  }
  // Reached only when no attempted write failed; each failure above returns early and so keeps the
  // screen open.
  dismiss(true);
}

// The toggles collected so far stay in their lists and are not passed to applyToReading.
void MyDiaryViewController::cancelAction() {
  analyticsEvents().trackAction("CANCEL_ACTION", screenName);
  view()->endEditing(true);
  dismiss(true);
}

}  // namespace vantaline
