/*
 * Runs a form in which the user picks an area, writes an idea and sends it. The views are built in
 * code, filled with texts and placed by hand in viewWillLayoutSubviews. The picker's choice is
 * kept as ideaIndex, a position shared by the option and code lists of the view model, and Submit
 * is enabled only with an area chosen and text that is not blank. A submit shows a loading
 * indicator, which each way out has to hide, and a successful answer leads through a pop-up back
 * to the dashboard.
 */
#include "tabs/IdeasViewController.h"

#include <vector>

#include "analytics/WQAnalytics.h"
#include "network/ApplicationRequestTypes.h"
#include "network/ErrorCodeTable.h"
#include "platform/graphics/Color.h"
#include "platform/net/NetworkReachabilityManager.h"
#include "platform/ui/ActivityIndicatorOverlay.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "sync/CloudDataManager.h"
#include "sync/ViewManager.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/Localization.h"
#include "ui/PickerPopupLayout.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"

namespace vantaline {
namespace ideasscreen {

constexpr const char* kInk = "#0A1F44";
constexpr const char* kBorder = "#B7C2D0";
// Used for the arrow's frame and for the room kept free in the button's title, so both change
// together.
constexpr double kArrowSize = 24;

// Makes a label with no limit on its lines; the layout then gives it the height its wrapped text
// needs.
std::shared_ptr<platform::ui::Label> label(const char* font, double size) {
  auto made = std::make_shared<platform::ui::Label>();
  made->setFont(fontNamed(font, size));
  made->setTextColor(colorFromHexString(kInk, 1));
  made->setNumberOfLines(0);
  return made;
}

// Empty text counts as blank too, because the search finds no other character in it.
bool isBlank(const std::string& text) {
  return text.find_first_not_of(" \t") == std::string::npos;
}

}  // namespace ideasscreen

namespace is = ideasscreen;

// Counts UTF-16 units in UTF-8 text without converting it. Bytes of the form 10xxxxxx continue a
// character and are skipped, so each character is counted once, at its first byte. The text "aé😀"
// has 1 + 2 + 4 bytes and gives 1 + 1 + 2 = 4 units.
size_t IdeasViewController::textLength(const std::string& text) {
  size_t units = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if ((byte & 0xC0) == 0x80)
      continue;
    // A four-byte character lies outside the basic plane: two UTF-16 units.
    units += byte >= 0xF0 ? 2 : 1;
  }
  return units;
}

// Both numbers pass through the same formatter, so the count and the limit are written in the same
// style on either side of the slash.
std::string IdeasViewController::counterText(size_t length) {
  return Utilities::formattedNumber(static_cast<int64_t>(length)) + "/" +
         Utilities::formattedNumber(ideaCharactersLimit);
}

void IdeasViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  // The views have to exist before setUpView, which uses them without null checks.
  buildViews();
  setUpView();
  ideasViewModel.loadIdeaOptions();
  auto tap = std::make_shared<platform::ui::TapGestureRecognizer>(
      [weak = weakOf(*this)](platform::ui::GestureRecognizer&) {
        if (auto screen = weak.lock())
          screen->endTextEditing();
      });
  // The recognizer covers the whole view; letting touches through as well keeps the buttons
  // working while a tap elsewhere closes the keyboard.
  tap->setCancelsTouchesInView(false);
  view()->addGestureRecognizer(tap);
}

void IdeasViewController::buildViews() {
  screenTitle = is::label("Lato-Bold", 19);
  screenDescription = is::label("Lato-Regular", 15);
  ideaAreasDropDownButton = std::make_shared<platform::ui::Button>();
  ideaAreasDropDownButton->setTitleColor(colorFromHexString(is::kInk, 1));
  ideaAreasDropDownButton->contentHorizontalAlignment =
      platform::ui::ContentHorizontalAlignment::leading;
  ideaAreasArrow = std::make_shared<platform::ui::ImageView>(platform::ui::imageNamed("DownArrow"));
  // The arrow lies on top of the button, so it has to ignore touches for a tap on it to open the
  // picker.
  ideaAreasArrow->setUserInteractionEnabled(false);
  ideaAreasDropDownButton->addSubview(ideaAreasArrow);
  ideaAreasDropDownButton->layer()->borderWidth = 1;
  ideaAreasDropDownButton->layer()->borderColor = colorFromHexString(is::kBorder, 1);
  ideaAreasDropDownButton->layer()->cornerRadius = 4;
  ideaTextView = std::make_shared<platform::ui::TextView>();
  ideaTextView->setFont(fontNamed("Lato-Regular", 15));
  ideaTextView->textColor = colorFromHexString(is::kInk, 1);
  ideaTextView->layer()->borderWidth = 1;
  ideaTextView->layer()->borderColor = colorFromHexString(is::kBorder, 1);
  ideaTextView->layer()->cornerRadius = 4;
  ideaTextView->setDelegate(
      std::static_pointer_cast<platform::ui::TextViewDelegate>(sharedOf(*this)));
  ideaTextViewPlaceholderLabel = is::label("Lato-Light", 15);
  textLimitLabel = is::label("Lato-Regular", 13);
  // The counter stays on one line, which fits the fixed height of 18 it gets in the layout.
  textLimitLabel->setNumberOfLines(1);
  textLimitLabel->setTextAlignment(platform::ui::TextAlignment::right);
  ideaDisclaimerLabel = is::label("Lato-Italic", 12);
  cancelButton = std::make_shared<platform::ui::Button>();
  cancelButton->setTitleColor(colorFromHexString("#0168B5", 1));
  cancelButton->layer()->borderWidth = 1;
  cancelButton->layer()->borderColor = colorFromHexString("#0168B5", 1);
  cancelButton->layer()->cornerRadius = 4;
  submitButton = std::make_shared<platform::ui::Button>();
  submitButton->setBackgroundColor(colorFromHexString("#0168B5", 1));
  submitButton->setTitleColor(platform::graphics::Color::whiteColor());
  submitButton->layer()->cornerRadius = 4;
  for (const std::shared_ptr<platform::ui::View>& item :
       std::vector<std::shared_ptr<platform::ui::View>>{
           screenTitle, screenDescription, ideaAreasDropDownButton, ideaTextView, textLimitLabel,
           ideaDisclaimerLabel, cancelButton, submitButton})
    view()->addSubview(item);
  // The placeholder sits inside the text view, not beside it, so its frame is given in the text
  // view's coordinates.
  ideaTextView->addSubview(ideaTextViewPlaceholderLabel);
  // The button actions hold the screen weakly, as the screen owns the buttons and a strong pointer
  // would close a cycle.
  auto me = weakOf(*this);
  onButtonTap(*ideaAreasDropDownButton, me, &IdeasViewController::showIdeaAreaPicker, "action:");
  onButtonTap(*submitButton, me, &IdeasViewController::submitIdea, "submitAction:");
  onButtonTap(*cancelButton, me, &IdeasViewController::returnToDashboard, "cancelAction:");
}

// Fills in the localized texts and the starting state. It runs once from viewDidLoad, after
// buildViews.
void IdeasViewController::setUpView() {
  showPlaceholder();
  // The top inset of 10 matches the top of the placeholder's frame, so the hint and the typed text
  // start at the same height.
  ideaTextView->textContainerInset = {10, 5, 0, 0};
  if (auto* navigation = navigationController())
    navigation->navigationBar()->isTranslucent = false;
  setTitle(localized("menu_ideas_title"));
  screenTitle->setText(localized("idea_screen_title"));
  screenDescription->setText(localized("idea_screen_description"));
  ideaAreasDropDownButton->setTitle(localized("idea_dropdown_label_text"));
  ideaAreasDropDownButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  ideaAreasDropDownButton->titleLabel()->adjustsFontSizeToFitWidth = true;
  ideaAreasDropDownButton->titleLabel()->minimumScaleFactor = 0.5;
  cancelButton->setTitle(localized("def_cancel"));
  cancelButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  submitButton->setTitle(localized("def_submit"));
  submitButton->titleLabel()->setFont(fontNamed("Lato-Bold", 15));
  ideaDisclaimerLabel->setText(localized("idea_disclaimer_message"));
  // Measured from the text view and not written as zero, so the counter agrees with the text
  // whatever the box starts with.
  textLimitLabel->setText(counterText(textLength(ideaTextView->text())));
  submitButton->setTitleColor(platform::graphics::Color::whiteColor().withAlpha(0.5),
                              platform::ui::ControlState::disabled);
  // Nothing has been chosen yet, so Submit starts disabled; updateSubmitButton decides from then
  // on.
  submitButton->setEnabled(false);
}

void IdeasViewController::viewWillLayoutSubviews() {
  BaseViewController::viewWillLayoutSubviews();
  // Leaves 24 points on each side: a view 375 wide gives items 327 wide.
  const double width = view()->bounds().width() - 48;
  double y = 24;
  // Puts an item at the running height and moves that height past the item and its gap. The calls
  // therefore have to follow the order on screen, from top to bottom.
  auto place = [&](platform::ui::View& item, double height, double gap) {
    item.setFrame(platform::ui::Rect(24, y, width, height));
    y += height + gap;
  };
  place(*screenTitle, heightForLabel(screenTitle->text(), screenTitle->font(), width), 10);
  place(*screenDescription,
        heightForLabel(screenDescription->text(), screenDescription->font(), width), 20);
  // The area's title reads from the box's leading edge and stops short of the arrow at its
  // trailing end (its left end right to left).
  const double arrowRoom = 12 + is::kArrowSize + 8;
  const platform::ui::EdgeInsets titleRoom = themedviews::appearanceIsRightToLeft()
                                                 ? platform::ui::EdgeInsets{0, arrowRoom, 0, 12}
                                                 : platform::ui::EdgeInsets{0, 12, 0, arrowRoom};
  // The insets are set only when they differ, because asking for a new layout on each pass would
  // keep the layout going without end.
  if (!(ideaAreasDropDownButton->contentEdgeInsets == titleRoom)) {
    ideaAreasDropDownButton->contentEdgeInsets = titleRoom;
    ideaAreasDropDownButton->setNeedsLayout();
  }
  place(*ideaAreasDropDownButton, 44, 16);
  // The frame is in the button's coordinates, so it is mirrored within the button's width. At a
  // width of 327 the arrow starts at 327 - 12 - 24 = 291, and (44 - 24) / 2 = 10 centres it
  // vertically.
  ideaAreasArrow->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(width - 12 - is::kArrowSize, (44 - is::kArrowSize) / 2, is::kArrowSize,
                         is::kArrowSize),
      width));
  place(*ideaTextView, 180, 4);
  // The counter stands at the trailing end under the text box: its left end right to left.
  textLimitLabel->setTextAlignment(themedviews::appearanceIsRightToLeft()
                                       ? platform::ui::TextAlignment::left
                                       : platform::ui::TextAlignment::right);
  place(*textLimitLabel, 18, 12);
  place(*ideaDisclaimerLabel,
        heightForLabel(ideaDisclaimerLabel->text(), ideaDisclaimerLabel->font(), width), 24);
  // Two equal buttons with 16 points between them. At a width of 327 each is 155.5 wide; Submit
  // starts at 24 + 155.5 + 16 = 195.5 and ends at 351, which is 24 short of a 375 point view.
  const double half = (width - 16) / 2;
  // Cancel on the leading side, Submit on the trailing one.
  const double screenWidth = view()->bounds().width();
  // These frames are in the view's coordinates, so they are mirrored within the full screen width
  // and not within the width of the content.
  cancelButton->setFrame(
      mirroredForLayoutDirection(platform::ui::Rect(24, y, half, 44), screenWidth));
  submitButton->setFrame(
      mirroredForLayoutDirection(platform::ui::Rect(24 + half + 16, y, half, 44), screenWidth));
  // For a box 327 wide the hint gets 317 - 4 = 313 points. Starting at 9 it ends at 322, inside
  // the box, and its height is measured at that same width so that a long hint wraps.
  const double inside = width - 10;
  ideaTextViewPlaceholderLabel->setFrame(
      platform::ui::Rect(9, 10, inside - 4,
                         heightForLabel(ideaTextViewPlaceholderLabel->text(),
                                        ideaTextViewPlaceholderLabel->font(), inside - 4)));
}

// Sets the hint's text and style again each time it is shown, so it serves both the first display
// and the return to an empty box.
void IdeasViewController::showPlaceholder() {
  ideaTextViewPlaceholderLabel->setText(localized("idea_text_hint"));
  ideaTextViewPlaceholderLabel->setTextColor(colorFromHexString("#04041E", 0.6));
  ideaTextViewPlaceholderLabel->setFont(fontNamed("Lato-Light", 15));
  ideaTextViewPlaceholderLabel->setHidden(false);
}

void IdeasViewController::showIdeaAreaPicker() {
  auto picker = CustomDropDownPickerView::create();
  // Rows are added in the order of itemOptions, so the index the picker reports can be used
  // directly on the view model's lists.
  for (const auto& option : ideasViewModel.itemOptions) {
    platform::Dictionary row;
    for (const auto& [code, title] : option)
      row.set(code, title);
    picker->pickerListArrayExtension.push_back(platform::Value(row));
  }
  picker->delegate =
      std::static_pointer_cast<CustomDropDownPickerViewDelegate>(weakOf(*this).lock());
  // Without an earlier choice the first row is preselected. This leaves ideaIndex empty until the
  // picker reports back.
  picker->selectedIndex = ideaIndex.value_or(0);
  picker->needToSendCode = true;
  // Follows the assignment of selectedIndex, since that is the row to scroll to.
  picker->scrollToSelectedRow();
  pickerpopup::present(picker, nullptr);
}

// The one place that sets ideaIndex in this code. The index has to be inside both lists, because
// submitIdea later reads them without checking again; any other index leaves the earlier choice as
// it was.
void IdeasViewController::selectIdeaArea(int index) {
  if (index < 0 || static_cast<size_t>(index) >= ideasViewModel.itemCodes.size() ||
      static_cast<size_t>(index) >= ideasViewModel.itemOptions.size())
    return;
  ideaIndex = index;
  const auto& option = ideasViewModel.itemOptions[static_cast<size_t>(index)];
  // An option maps codes to titles, so its title is looked up by the code at the same position. A
  // code that is not in the option gives an empty title, while the choice still counts.
  auto title = option.find(ideasViewModel.itemCodes[static_cast<size_t>(index)]);
  ideaAreasDropDownButton->setTitle(title == option.end() ? std::string() : title->second);
  updateSubmitButton();
}

void IdeasViewController::changedPickerIndexWithIndex(int index) {
  selectIdeaArea(index);
}

// Takes the picker's current row only while no area has been chosen, so the preselected first row
// counts even if no change of index was reported. A choice already made is not replaced here.
void IdeasViewController::pickerView(CustomDropDownPickerView& picker, const std::string&, int) {
  if (ideaIndex)
    return;
  selectIdeaArea(picker.customSelectionPicker->selectedRowInComponent(0));
}

// Works out the state from both conditions each time, so it can be called after a change to either
// one.
void IdeasViewController::updateSubmitButton() {
  submitButton->setEnabled(ideaIndex.has_value() && !is::isBlank(ideaTextView->text()));
}

void IdeasViewController::endTextEditing() {
  // The hint returns only for text that is truly empty. Text made of spaces keeps it hidden, as
  // the two would otherwise overlap, though Submit stays disabled for it.
  if (ideaTextView->text().empty()) {
    showPlaceholder();
    updateSubmitButton();
  }
  view()->endEditing(true);
}

// Tries the edit on a copy of the text and accepts or refuses it as a whole: a paste that goes
// over the limit is not shortened to fit. The counter is changed only for an accepted edit, so it
// never shows a length above the limit.
bool IdeasViewController::shouldChangeTextIn(platform::ui::TextView& textView,
                                             platform::ui::TextRange range,
                                             const std::string& replacement) {
  std::string proposed = textView.text();
  // A start beyond the end would make std::string::replace throw; a start equal to the size is
  // allowed and appends.
  if (range.location > proposed.size())
    return false;
  proposed.replace(range.location, range.length, replacement);
  const size_t length = textLength(proposed);
  if (length > static_cast<size_t>(ideaCharactersLimit))
    return false;
  // The text view still holds the old text here, so the counter uses the length of the proposed
  // one.
  textLimitLabel->setText(counterText(length));
  return true;
}

void IdeasViewController::textViewDidBeginEditing(platform::ui::TextView&) {
  // Hidden as soon as editing starts, before anything is typed; endTextEditing brings it back if
  // the box is still empty.
  ideaTextViewPlaceholderLabel->setHidden(true);
}

void IdeasViewController::textViewDidChange(platform::ui::TextView&) {
  // Done here and not in shouldChangeTextIn, because only now does the text view return the new
  // text.
  updateSubmitButton();
}

void IdeasViewController::submitIdea() {
  WQAnalytics::shared().trackAction("FEATURE_IDEA_SUBMIT_ACTION", screenName, {});
  // Started before the checks, so each early return below has to hide the indicator itself; after
  // a request handleSubmitResponse does it.
  startLoadingIndicator();
  auto monitor = platform::net::NetworkReachabilityManager::create();
  // A monitor that could not be created is treated like a missing connection, and no request is
  // sent.
  if (!monitor || !monitor->isReachable()) {
    platform::ui::ActivityIndicatorOverlay::hide(view());
    showAlert(localizedNoConnectionText());
    return;
  }
  const std::string text = ideaTextView->text();
  if (!ideaIndex || text.empty()) {
    platform::ui::ActivityIndicatorOverlay::hide(view());
    return;
  }
  // selectIdeaArea accepted this index for both lists, which is what the unchecked reads below
  // rely on.
  const auto index = static_cast<size_t>(*ideaIndex);
  const std::string& code = ideasViewModel.itemCodes[index];
  const auto& option = ideasViewModel.itemOptions[index];
  auto title = option.find(code);
  // Sends the area's title, the text as typed and the area's code. The callback holds the screen
  // weakly, so an answer that arrives after the screen is gone is dropped.
  CloudDataManager::performFeatureIdeaRequest(
      FeatureIdeaRequestType(title == option.end() ? std::string() : title->second, text, code),
      [weak = weakOf(*this)](const platform::Dictionary& response) {
        if (auto screen = weak.lock())
          screen->handleSubmitResponse(response);
      });
}

void IdeasViewController::handleSubmitResponse(const platform::Dictionary& response) {
  platform::ui::ActivityIndicatorOverlay::hide(view());
  const platform::Value* success = response.find("success");
  // Only a real boolean true counts as success: a missing key or a text such as "true" goes on to
  // the error path.
  if (success && success->isBool() && success->boolValue()) {
    showSuccessPopUp();
    return;
  }
  // When the answer yields no message to show, the indicator is gone and the form stays as it was,
  // ready for another try.
  if (auto message = localizedServiceErrorMessage(response))
    showAlert(*message);
}

void IdeasViewController::showSuccessPopUp() {
  auto alert = CustomAlertView::create();
  // Offers a single button, with the second button's title left empty, so the only choice leads on
  // to positiveButtonActionInView.
  alert->configure(localized("idea_submit_success_message"), localized("def_ok"), "",
                   CustomAlertButtons::positiveOnly, std::nullopt, std::nullopt,
                   localized("idea_submit_success_title"));
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->setTag(successPopUpTag);
  // The delegate is set before the pop-up is shown, so its button already has this screen to
  // report to.
  alert->delegate = alertDelegateOf(*this);
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

// Does not look at the alert it is given, so another alert with this screen as its delegate would
// lead to the dashboard as well.
void IdeasViewController::positiveButtonActionInView(CustomAlertView&) {
  returnToDashboard();
}

// Shared by Cancel and by the success pop-up. The tabs are refreshed before the dashboard becomes
// the root, and text not yet sent is not kept by this code.
void IdeasViewController::returnToDashboard() {
  ViewManager::shared().refreshAvailableTabs(false);
  showDashboardAsRoot();
}

}  // namespace vantaline
