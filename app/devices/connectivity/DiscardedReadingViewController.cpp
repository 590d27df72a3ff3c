/*
 * Lists the discarded weight readings and lets the user restore or delete the ones ticked. The
 * view model holds two lists, the readings shown and copies of those selected, and readings are
 * matched between them by start date. A tap on a row changes the selection and reloads the table;
 * a button writes the change to the database through writeSelected. Only when that reports success
 * does afterOperation start a sync, empty the selection, fetch the list again and leave the screen
 * if nothing remains.
 */
#include "devices/connectivity/DiscardedReadingViewController.h"

#include <algorithm>
#include <cmath>

#include "base/AppLanguage.h"
#include "base/Milliseconds.h"
#include "base/units/Util.h"
#include "data/UserProfile.h"
#include "platform/db/Database.h"
#include "platform/graphics/Color.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "sync/VitalDataManager.h"
#include "ui/DisplayFormat.h"
#include "ui/HistoryDates.h"
#include "ui/Localization.h"
#include "ui/ThemedViewSupport.h"
#include "ui/Utilities.h"
#include "ui/ViewExtensions.h"
#include "ui/WQFonts.h"
#include "user/UserProfileManager.h"
#include "vitals/weight/WeightDataManager.h"

namespace vantaline {
namespace discardedreadings {

using platform::graphics::Color;
using platform::ui::Rect;

// Height kept free under the table for the two buttons: 14 above them, 48 for the buttons and 14
// below.
constexpr double kButtonAreaHeight = 76;

// Drops the styling of the runs and keeps their text in order, since the row's weight label is
// given one plain string.
std::string joined(const StyledText& text) {
  std::string out;
  for (const auto& run : text)
    out += run.text;
  return out;
}

// One row: a check box, the reading's date and time (or "select all") and its weight.
class DiscardedReadingRow : public platform::ui::TableViewCell {
 public:
  std::shared_ptr<platform::ui::ImageView> checkBox = std::make_shared<platform::ui::ImageView>();
  std::shared_ptr<platform::ui::Label> title = std::make_shared<platform::ui::Label>();
  std::shared_ptr<platform::ui::Label> weight = std::make_shared<platform::ui::Label>();

  // Builds the row's content once. cellForRowAt calls this for new and reused cells alike, and the
  // superview check keeps a reused one from being set up a second time.
  void attach() {
    if (checkBox->superview())
      return;
    title->setFont(
        fontNamed(DiscardedReadingCell::titleFontName, DiscardedReadingCell::titleFontSize));
    title->setTextColor(*Color::fromHex("#0A1F44"));
    weight->setFont(appFont(FontStyle::regular, 15));
    weight->setTextColor(*Color::fromHex("#0A1F44"));
    checkBox->setContentMode(platform::ui::ContentMode::scaleAspectFit);
    // The box only displays the state; the selection itself is changed by didSelectRowAt, for a
    // tap on the row.
    checkBox->setUserInteractionEnabled(false);
    for (const auto& view :
         std::vector<std::shared_ptr<platform::ui::View>>{checkBox, title, weight})
      contentView()->addSubview(view);
  }
  // Frames are computed for a left-to-right row and then mirrored when the layout direction asks
  // for it, so the numbers below describe the unmirrored case.
  void layoutSubviews() override {
    TableViewCell::layoutSubviews();
    const auto size = contentView()->bounds().size;
    // Check box and title on the leading side, the weight on the trailing one, against its edge.
    checkBox->setFrame(
        mirroredForLayoutDirection(Rect(16, (size.height - 24) / 2, 24, 24), size.width));
    // The weight takes the width its text needs (110 at the least, half the row at the most),
    // so a long one such as stones and pounds in Arabic is not cut short; the title the rest.
    const double weightWidth =
        std::min(std::max(110.0, std::ceil(weight->sizeThatFits({10000, size.height}).width)),
                 size.width / 2);
    // In a row 375 wide with a weight of 110, the title runs from 52 to 229 and the weight from
    // 249 to 359, which leaves a gap of 20 between them and a margin of 16 at the edge.
    title->setFrame(mirroredForLayoutDirection(
        Rect(52, 0, size.width - 52 - 20 - weightWidth - 16, size.height), size.width));
    weight->setFrame(mirroredForLayoutDirection(
        Rect(size.width - 16 - weightWidth, 0, weightWidth, size.height), size.width));
    // The alignment has to be switched by hand along with the mirrored frame: in a right-to-left
    // layout the weight sits at the left edge, so its text is set against that side.
    weight->setTextAlignment(themedviews::appearanceIsRightToLeft()
                                 ? platform::ui::TextAlignment::left
                                 : platform::ui::TextAlignment::right);
  }
};

// Takes a localization key, not a finished title. The caller still has to add the target, the
// frame and, where wanted, a border.
std::shared_ptr<platform::ui::Button> actionButton(const std::string& titleKey,
                                                   const Color& background,
                                                   const Color& text) {
  auto button = std::make_shared<platform::ui::Button>();
  button->layer()->cornerRadius = 5;
  button->setBackgroundColor(background);
  button->setTitleColor(text);
  button->setTitle(localized(titleKey) + "   ");
  return button;
}

}  // namespace discardedreadings

namespace discarded = discardedreadings;

// --- View model ---

DiscardedReadingViewModel::DiscardedReadingViewModel() {
  reload();
}

// Replaces the list shown but leaves selectedReadings alone, so a caller that has changed the
// stored readings must clear the selection itself, as afterOperation does.
void DiscardedReadingViewModel::reload() {
  weightReadings = WeightDataManager::shared().fetchPositiveReadings(false, false, true);
  // The query's bound is the end of today: a reading that a scale with its clock ahead dated
  // later today is not yet one to keep or delete. The reading's instant is compared with now, so
  // one taken a moment ago in another time zone is listed however far that zone is ahead.
  const int64_t now = currentTimeMilliseconds();
  weightReadings.erase(
      std::remove_if(weightReadings.begin(), weightReadings.end(),
                     [now](const Weight& reading) { return reading.startDate() > now; }),
      weightReadings.end());
}

// Compares start dates because the selection holds copies of the readings. The start date is also
// the key by which writeSelected finds the stored record.
bool DiscardedReadingViewModel::isSelected(const Weight& reading) const {
  return std::any_of(selectedReadings.begin(), selectedReadings.end(), [&](const Weight& selected) {
    return selected.startDate() == reading.startDate();
  });
}

// Applies the change to the stored record of each selected reading, one write per reading. A
// reading whose database does not open, whose record is gone or whose write fails is passed over
// and the loop goes on. An empty selection returns false, so a button tapped with nothing ticked
// has no effect.
bool DiscardedReadingViewModel::writeSelected(const std::function<void(Weight&)>& change) {
  if (selectedReadings.empty())
    return false;
  size_t written = 0;
  for (Weight& reading : selectedReadings) {
    auto database = platform::db::Database::open();
    if (!database || !*database)
      continue;
    // The record is fetched afresh by its key, because the selected copy dates from the last
    // reload and the change is meant for what is stored now.
    auto stored = (*database)->object<Weight>(platform::Value(reading.startDate()));
    if (!stored)
      continue;
    Weight record = *stored;
    if ((*database)->write([&] { change(record); }))
      ++written;
  }
  // True only if all succeeded: with three selected and two written the result is false, and the
  // screen keeps its list and selection.
  return written == selectedReadings.size();
}

// Clearing the discarded flag is the whole transfer; the reading stays in the same store under the
// same key.
bool DiscardedReadingViewModel::transferSelectedReadings() {
  return writeSelected([](Weight& reading) { reading.setDiscarded(false); });
}

bool DiscardedReadingViewModel::deleteSelectedReadings() {
  return writeSelected([](Weight& reading) { reading.markDeleted(); });
}

// --- Screen ---

DiscardedReadingViewController::DiscardedReadingViewController() {
  // The rows' texts ask the signed-in user's profile, the app's language and the weight units.
  cellEnvironment.currentWeightUnit = []() -> std::optional<std::string> {
    // The profile is fetched at each call rather than kept, so a changed weight unit shows the
    // next time a row is filled. Without a profile the unit is nullopt.
    auto profile = UserProfile::fetch(UserProfileManager::currentUserEmail());
    if (!profile)
      return std::nullopt;
    return profile->weightUnit();
  };
  cellEnvironment.localized = [](const std::string& key) { return localized(key); };
  cellEnvironment.conversionKgLbsStLb = [](float input, int fromUnit, int toUnit, int unitFlag) {
    // The argument order differs between the two: the environment passes the input first, Util
    // takes it last, after the units and the flag.
    return Util::conversionKgLbsStLb(static_cast<uint32_t>(fromUnit), static_cast<uint32_t>(toUnit),
                                     unitFlag, input);
  };
  cellEnvironment.appLocalizedLanguage = [] { return appLocalizedLanguage(); };
  cellEnvironment.is24HourTime = [] { return UserProfileManager::is24HourTime(); };
  cellEnvironment.convertTimeString = [](const std::string& time, std::optional<bool> to24Hour,
                                         const std::string& localeIdentifier) {
    return convertTimeString(time, to24Hour, localeIdentifier);
  };
}

// The controller must be owned by a shared_ptr, since viewDidLoad calls shared_from_this for the
// button handlers and for the table's data source and delegate.
std::shared_ptr<DiscardedReadingViewController> DiscardedReadingViewController::create() {
  return std::make_shared<DiscardedReadingViewController>();
}

void DiscardedReadingViewController::viewDidLoad() {
  BaseViewController::viewDidLoad();
  using platform::graphics::Color;
  view()->setBackgroundColor(Color::whiteColor());
  // The header comes first because its three labels are stored in the controller's own members,
  // and updateCountLabel and the setText calls further down dereference them.
  headerView = DiscardHeaderView::instantiate();
  numberOfDiscardedReadingLabel = headerView->numberOfDiscardedReadingLabel;
  discardedReadingTitleLabel = headerView->discardedReadingTitleLabel;
  discardedReadingSubtitleLabel = headerView->discardedReadingSubtitleLabel;
  setBackButton();
  configureNavigationBarAppearance();
  const Color blue = *Color::fromHex("#0168B5");
  transferButton =
      discarded::actionButton("transfer_readings_button_title", blue, Color::whiteColor());
  deleteButton = discarded::actionButton("delete_selected_button_title", Color::whiteColor(), blue);
  deleteButton->layer()->borderWidth = 1;
  deleteButton->layer()->borderColor = blue;
  // The controller holds the buttons and the buttons hold their handlers, so a strong pointer
  // captured here would form a cycle and keep the controller alive. The handlers lock the weak
  // pointer and do nothing once it is gone.
  std::weak_ptr<DiscardedReadingViewController> weak =
      std::static_pointer_cast<DiscardedReadingViewController>(shared_from_this());
  transferButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->actionTransfer();
      },
      "actionTransfer");
  deleteButton->addTarget(
      platform::ui::ControlEvent::touchUpInside,
      [weak](platform::ui::Control&) {
        if (auto self = weak.lock())
          self->actionDeleteDiscarded();
      },
      "actionDeleteDiscarded");
  updateCountLabel();
  discardedReadingTitleLabel->setText(localized("readings_to_be_discarded_label"));
  discardedReadingSubtitleLabel->setText(localized("discarded_readings_detail_label"));
  setTitle(localized("def_discarded_readings"));
  discardedReadingsTableView = std::make_shared<platform::ui::TableView>();
  // Registered under the same identifier that cellForRowAt dequeues with, so the rows it receives
  // are of the type it casts to.
  discardedReadingsTableView->registerCell(DiscardedReadingCell::reuseIdentifier, [] {
    return std::make_shared<discarded::DiscardedReadingRow>();
  });
  discardedReadingsTableView->setDataSource(
      std::static_pointer_cast<platform::ui::TableViewDataSource>(
          std::static_pointer_cast<DiscardedReadingViewController>(shared_from_this())));
  discardedReadingsTableView->setDelegate(std::static_pointer_cast<platform::ui::TableViewDelegate>(
      std::static_pointer_cast<DiscardedReadingViewController>(shared_from_this())));
  for (const auto& view : std::vector<std::shared_ptr<platform::ui::View>>{
           discardedReadingsTableView, transferButton, deleteButton})
    this->view()->addSubview(view);
}

// The table fills the safe area down to the button strip, and the buttons are placed from the
// bottom up, 14 below the top of that strip.
void DiscardedReadingViewController::viewDidLayoutSubviews() {
  const auto size = view()->bounds().size;
  const double top = view()->safeAreaInsets().top;
  const double bottom = view()->safeAreaInsets().bottom;
  discardedReadingsTableView->setFrame(platform::ui::Rect(
      0, top, size.width, size.height - top - bottom - discarded::kButtonAreaHeight));
  // The 48 taken off is three gaps of 16: left, middle and right. A view 375 wide gives buttons of
  // 163.5, the first from 16 to 179.5 and the second from 195.5 to 359.
  const double buttonWidth = (size.width - 48) / 2;
  const double y = size.height - bottom - discarded::kButtonAreaHeight + 14;
  // Delete on the leading side, Transfer on the trailing one.
  deleteButton->setFrame(
      mirroredForLayoutDirection(platform::ui::Rect(16, y, buttonWidth, 48), size.width));
  transferButton->setFrame(mirroredForLayoutDirection(
      platform::ui::Rect(32 + buttonWidth, y, buttonWidth, 48), size.width));
}

// Counts the readings listed, not those selected, so it has to run again after a reload but not
// after a tap.
void DiscardedReadingViewController::updateCountLabel() {
  numberOfDiscardedReadingLabel->setText(
      countedText(static_cast<int64_t>(viewModel.weightReadings.size()),
                  "discarded_readings_count_label_one", "discarded_readings_count_label"));
}

// One row more than there are readings, for "select all" at the top; three readings make four
// rows. An empty list has no rows, so "select all" never stands alone.
int DiscardedReadingViewController::numberOfRowsInSection(platform::ui::TableView&, int) {
  return viewModel.weightReadings.empty() ? 0
                                          : static_cast<int>(viewModel.weightReadings.size()) + 1;
}

// Row 0 is "select all" and row n shows reading n - 1. Text, weight and box are set on both paths,
// because a reused cell may come from the other kind of row.
std::shared_ptr<platform::ui::TableViewCell> DiscardedReadingViewController::cellForRowAt(
    platform::ui::TableView& table,
    platform::ui::IndexPath ip) {
  auto cell = std::dynamic_pointer_cast<discarded::DiscardedReadingRow>(
      table.dequeueReusableCell(DiscardedReadingCell::reuseIdentifier, ip));
  if (!cell)
    cell = std::make_shared<discarded::DiscardedReadingRow>();
  cell->attach();
  cell->selectionStyle = platform::ui::TableViewCellSelectionStyle::none;
  bool selected = false;
  if (ip.row == 0) {
    cell->title->setText(localized("def_select_all"));
    cell->weight->setText(std::string());
    // Comparing sizes is enough, as the selection is filled only from the listed readings and a
    // reading already selected is removed, not added again.
    selected = viewModel.selectedReadings.size() == viewModel.weightReadings.size();
  } else if (static_cast<size_t>(ip.row) <= viewModel.weightReadings.size()) {
    const Weight& reading = viewModel.weightReadings[ip.row - 1];
    cell->weight->setText(discarded::joined(
        DiscardedReadingCell::weightText(reading.measurement(), cellEnvironment)));
    // The reading's own time zone is passed along with its instant, so the text can be formed for
    // the place where it was taken.
    cell->title->setText(DiscardedReadingCell::dateTimeText(reading.startDate(), reading.timeZone(),
                                                            cellEnvironment));
    selected = viewModel.isSelected(reading);
  }
  cell->checkBox->setImage(
      platform::ui::imageNamed(DiscardedReadingCell::checkBoxImageName(selected)));
  // A reused row lays its labels out again for the width of its new weight.
  cell->setNeedsLayout();
  return cell;
}

// Toggles the selection. Row 0 clears it when all readings are selected and otherwise selects all,
// so with two of five ticked the first tap ticks the rest and the next one clears them.
void DiscardedReadingViewController::didSelectRowAt(platform::ui::TableView& table,
                                                    platform::ui::IndexPath ip) {
  auto& selected = viewModel.selectedReadings;
  if (ip.row == 0) {
    if (selected.size() == viewModel.weightReadings.size())
      selected.clear();
    else
      selected = viewModel.weightReadings;
  } else if (static_cast<size_t>(ip.row) <= viewModel.weightReadings.size()) {
    const Weight& reading = viewModel.weightReadings[ip.row - 1];
    if (viewModel.isSelected(reading))
      selected.erase(std::remove_if(selected.begin(), selected.end(),
                                    [&](const Weight& each) {
                                      return each.startDate() == reading.startDate();
                                    }),
                     selected.end());
    else
      selected.push_back(reading);
  }
  // The whole table is reloaded, since one tap can change other boxes too: unticking a single
  // reading also unticks "select all", and row 0 changes them all.
  table.reloadData();
}

// Stacks the three labels by the height their text needs at the table's width, less 16 on either
// side. Label heights of 20, 24 and 40 put them at 12, 40 and 72 and make the header 124 high. The
// same view is returned each time, with its frames updated.
std::shared_ptr<platform::ui::View> DiscardedReadingViewController::viewForHeaderInSection(
    platform::ui::TableView& table,
    int) {
  const double width = table.bounds().size.width - 32;
  double y = 12;
  for (const auto& label :
       {numberOfDiscardedReadingLabel, discardedReadingTitleLabel, discardedReadingSubtitleLabel}) {
    const double height = label->sizeThatFits({width, 1000}).height;
    label->setFrame(platform::ui::Rect(16, y, width, height));
    y += height + 8;
  }
  headerView->setFrame(platform::ui::Rect(0, 0, table.bounds().size.width, y + 4));
  return headerView;
}

// Runs the layout itself and reads the resulting height, so the height reported matches the view
// whichever of the two methods the table asks first.
double DiscardedReadingViewController::heightForHeaderInSection(platform::ui::TableView& table,
                                                                int section) {
  return viewForHeaderInSection(table, section)->frame().size.height;
}

std::shared_ptr<platform::ui::View> DiscardedReadingViewController::viewForFooterInSection(
    platform::ui::TableView&,
    int) {
  return std::make_shared<platform::ui::View>();
}

double DiscardedReadingViewController::heightForFooterInSection(platform::ui::TableView&, int) {
  return 1;
}

void DiscardedReadingViewController::actionTransfer() {
  afterOperation(viewModel.transferSelectedReadings());
}

void DiscardedReadingViewController::actionDeleteDiscarded() {
  afterOperation(viewModel.deleteSelectedReadings());
}

// Shared end of both actions. When the write reports false, nothing here runs: no sync starts and
// the rows and ticks stay as they were.
void DiscardedReadingViewController::afterOperation(bool written) {
  if (!written)
    return;
  VitalDataManager::shared().services()->syncVitalData({VitalDataCategory::weight}, "POST");
  // The selection is emptied before the rows are drawn again; the old copies would otherwise still
  // count in the size comparison of "select all" and be written again by the next action.
  viewModel.selectedReadings.clear();
  viewModel.reload();
  updateCountLabel();
  discardedReadingsTableView->reloadData();
  // With no readings left there is nothing to act on, so the screen closes itself. The navigation
  // controller is checked first, as the screen may be shown without one.
  if (viewModel.weightReadings.empty())
    if (auto* navigation = navigationController())
      navigation->popViewController(true);
}

}  // namespace vantaline
