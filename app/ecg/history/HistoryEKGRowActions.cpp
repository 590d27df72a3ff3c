// The ECG history's row actions: deletion after a confirmation, notes, voice-note playback, and
// the screens a row opens. The playing voice note is kept by its recording's uuid, so it stays
// with that recording when rows above it go away or the list is rebuilt.
#include <cmath>

#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "ecg/history/HistoryEKGLaterScreens.h"
#include "ecg/history/HistoryEKGViewController.h"
#include "ecg/overread/AnalysisReportDetailsViewController.h"
#include "ecg/reading/EKGReadingGraphViewController.h"
#include "ecg/recording/EKGRecordingViewModel.h"
#include "ecg/symptoms/EKGSymptomsAndOtherOptionsViewController.h"
#include "platform/db/Database.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageAsset.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/MessagePresenter.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"
#include "region/AppIconsManager.h"
#include "screen/BaseNavigationController.h"
#include "ui/ColorHelpers.h"
#include "ui/ControlActions.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "vitals/bloodpressure/history/HistoryEkgBPTableViewCell.h"

namespace vantaline {

namespace historyekgrows {

constexpr const char* kCombinedScreen = "HISTORY_BP_EKG_SCREEN";

// The record's values apart from its stored handle, which a later write may replace.
template <class Record>
std::optional<Record> detached(const std::optional<Record>& record) {
  // An empty value stays empty and a record without a stored handle is returned as it is. Callers
  // that dereference the result must therefore know that the input holds a record.
  if (!record || !record->isManaged())
    return record;
  return Record(record->detachedCopy());
}

// The same of a row's field.
template <class Record>
std::optional<Record> detached(const HistoryEKGRowValue<std::optional<Record>>& record) {
  return detached(record.get());
}

}  // namespace historyekgrows

void HistoryEKGViewController::addDeleteButton(platform::ui::SwipeTableViewCell& cell,
                                               const HistoryEKGViewModel::Row& item) {
  // A cell used again for another row still has its former button; without this the buttons would
  // pile up.
  cell.removeRightButtons();
  // The cell lives in this screen's table: its button holds the screen weakly.
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  // The button keeps the row itself and not its position, so it still refers to the swiped
  // recording after the list has changed.
  auto button = cell.addRightButton("", [weak, item](platform::ui::SwipeTableViewCell&) {
    auto screen = weak.lock();
    return screen && screen->confirmDelete(item);
  });
  // The region's own icon comes first, with the general image of that name as the fallback.
  auto icon = AppIconsManager::shared().image("Delete", RegionImageFolder::history);
  button->setImage(icon ? icon : platform::ui::imageNamed("Delete"));
  button->setBackgroundColor(colorFromHexString("#BF1919", 1));
  button->layer()->borderColor = colorFromHexString("#ffffff", 1);
  button->layer()->borderWidth = 2;
  button->layer()->cornerRadius = 4;
  cell.buttonWidth = 50;
}

// Prepares a cell for a row that has a recording. The handlers are all replaced on each call, so a
// cell used again acts on its new row. They hold the screen weakly, since the cells live in the
// screen's own table.
void HistoryEKGViewController::setUpRow(HistoryEKGAndBPCell& cell,
                                        const HistoryEKGViewModel::Row& item,
                                        int row) {
  addDeleteButton(cell, item);
  cell.configure(item->ekgRecord);
  cell.setStaticTexts();
  cell.ekgAndBPCellDelegate =
      std::static_pointer_cast<HistoryEKGAndBPCellDelegate>(sharedOf(*this));
  setVoiceNoteState(cell, row);
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  // The position is looked up from the uuid at the time of the tap, because the row number given
  // here may be out of date by then. If the recording has left the list, the tap does nothing.
  auto uuid = item->uuid;
  cell.playVoiceNoteHandler = [weak, uuid](bool play, const std::string& voiceNotes,
                                           const std::string& audioURL) {
    auto screen = weak.lock();
    if (!screen)
      return;
    const auto& rows = screen->viewModel->ekgAndBpReadingsList;
    for (size_t index = 0; index < rows.size(); ++index)
      if (rows[index]->uuid == uuid) {
        screen->toggleVoiceNote(static_cast<int>(index), play, voiceNotes, audioURL);
        return;
      }
  };
  cell.graphButtonActionHandler = [weak, item] {
    if (auto screen = weak.lock())
      screen->showGraph(item);
  };
  // A cell that held itself strongly through its own handler would never be freed.
  std::weak_ptr<HistoryEKGAndBPCell> weakCell =
      std::static_pointer_cast<HistoryEKGAndBPCell>(cell.shared_from_this());
  cell.noteButtonActionHandler = [weak, weakCell, item] {
    auto screen = weak.lock();
    auto shown = weakCell.lock();
    if (screen && shown)
      screen->showNotes(item, *shown);
  };
  if (cell.viewModel && cell.viewModel->associatedBPValue && cell.modelIconButton) {
    // The view model is asked once and the answer kept for later rows. Here the icon also needs a
    // device name: with the setting on and an empty name it stays hidden.
    if (!showsDeviceIcon_)
      showsDeviceIcon_ = viewModel->showsDeviceModelIcon();
    cell.modelIconButton->setHidden(
        !(*showsDeviceIcon_ && !cell.viewModel->associatedBPValue->deviceLocalName().empty()));
  }
  cell.deviceModelPressIcon = [weak](const BloodPressure& reading) {
    if (auto screen = weak.lock())
      screen->showDeviceModel(reading);
  };
}

void HistoryEKGViewController::setUpBloodPressureRow(HistoryEkgBPTableViewCell& cell,
                                                     const HistoryEKGViewModel::Row& item) {
  addDeleteButton(cell, item);
  cell.viewModel = item;
  cell.configure(item);
  // Shares the kept answer with setUpRow, whichever kind of row comes first.
  if (!showsDeviceIcon_)
    showsDeviceIcon_ = viewModel->showsDeviceModelIcon();
  if (cell.modelIconButton)
    cell.modelIconButton->setHidden(!*showsDeviceIcon_);
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  cell.deviceModelPressIcon = [weak](const BloodPressure& reading) {
    if (auto screen = weak.lock())
      screen->showDeviceModel(reading);
  };
}

// Keeps detached copies of what the row holds until the user answers, so a list rebuilt meanwhile
// does not change what gets deleted. Both selections are overwritten, so a row without a recording
// or without a reading clears what an earlier swipe left.
bool HistoryEKGViewController::confirmDelete(const HistoryEKGViewModel::Row& item) {
  viewModel->selectedEKGReading = historyekgrows::detached(item->ekgRecord);
  // The reading paired with the recording goes first; the row's own reading is used when there is
  // no pair.
  viewModel->selectedBPReading =
      historyekgrows::detached(item->associatedBPValue ? item->associatedBPValue : item->bpReading);
  showDeleteConfirmation();
  return true;
}

void HistoryEKGViewController::showDeleteConfirmation() {
  auto alert = CustomAlertView::create();
  alert->popupConfig.shouldAutorotate = shouldAutorotate();
  alert->configure(localized("delete_reading_alert_message"), localized("def_yes"),
                   localized("def_no"), CustomAlertButtons::positiveAndDestructive, std::nullopt,
                   std::nullopt, std::string(), false);
  // Nothing is deleted yet: the positive answer comes back through positiveButtonActionInView,
  // which calls deleteSelectedReadings.
  alert->delegate = std::static_pointer_cast<CustomAlertViewActionDelegate>(sharedOf(*this));
  platform::ui::MessagePresenter::shared().show(alert, alert->popupConfig);
}

void HistoryEKGViewController::positiveButtonActionInView(CustomAlertView&) {
  deleteSelectedReadings();
}

// Deletes the recording, then the blood-pressure reading, and gathers the categories to sync. For
// a row with both, when both deletions succeed, the list is ekg and bloodPressure and goes out in
// a single sync.
void HistoryEKGViewController::deleteSelectedReadings() {
  track("HISTORY_EKG_DELETE_RECORD_ACTION");
  std::vector<VitalDataCategory> categories;
  if (viewModel->selectedEKGReading &&
      viewModel->deleteEKGReading(*viewModel->selectedEKGReading)) {
    pausePlayer();
    categories = {VitalDataCategory::ekg};
    reloadTable();
  }
  if (!viewModel->selectedBPReading) {
    syncVitalData(categories);
    return;
  }
  // A copy, because the reading is still handed to the delegate after its deletion.
  const BloodPressure reading = *viewModel->selectedBPReading;
  if (!viewModel->deleteBPReading(reading))
    return;
  categories.push_back(VitalDataCategory::bloodPressure);
  syncVitalData(categories);
  pausePlayer();
  if (delegate)
    delegate->didDeleteBloodPressureReading(reading);
  reloadTable();
}

// Finds the chosen voice note's present position: 2 if its recording is third in the list, -1 if
// no note is chosen or its recording is not listed.
int HistoryEKGViewController::voiceNoteSelectedRow() const {
  if (!viewModel->voiceNoteSelectedUUID)
    return -1;
  const auto& rows = viewModel->ekgAndBpReadingsList;
  for (size_t index = 0; index < rows.size(); ++index)
    if (rows[index]->uuid == *viewModel->voiceNoteSelectedUUID)
      return static_cast<int>(index);
  return -1;
}

void HistoryEKGViewController::setVoiceNoteState(HistoryEKGAndBPCell& cell, int row) {
  auto showButton = [&cell](bool shown) {
    if (cell.recordingButton)
      cell.recordingButton->setHidden(!shown);
    if (cell.recordingButtonWidth)
      cell.recordingButtonWidth->setConstant(shown ? recordingButtonShownWidth : 0);
  };
  auto showIndicator = [&cell](bool shown) {
    if (!cell.recordingActivityIndicator)
      return;
    cell.recordingActivityIndicator->setHidden(!shown);
    if (shown)
      cell.recordingActivityIndicator->startAnimating();
    else
      cell.recordingActivityIndicator->stopAnimating();
  };
  if (!cell.isVoiceNotesAvailable) {
    showButton(false);
    return;
  }
  // Means that this row's note is the chosen one and a player exists, not that sound is heard. The
  // player is tested too because stopPlayer drops it without clearing the chosen uuid.
  const bool playing = player && voiceNoteSelectedRow() == row;
  if (playing) {
    // The stand-in player is ready as soon as it has its file: it plays or it waits paused.
    const bool isPlaying =
        player->timeControlStatus() == platform::media::PlayerTimeControlStatus::playing;
    // Button and indicator take turns: a playing note shows the button, a note loaded but not
    // playing shows the indicator in its place, and a player without an item shows the button.
    showButton(isPlaying || !player->currentItem());
    showIndicator(!isPlaying && player->currentItem());
  } else {
    showButton(true);
    showIndicator(false);
  }
  if (cell.recordingButton)
    cell.recordingButton->setSelected(playing);
}

// Keeps the player and its item, so that playVoiceNote can resume the same file.
void HistoryEKGViewController::pausePlayer() {
  if (player)
    player->pause();
}

// A tap on the chosen row clears the choice and pauses; a tap on another row moves the choice
// there. With row 2 playing, a tap on row 5 stores the uuid of row 5 and playVoiceNote pauses the
// old note. The reload then redraws both rows' buttons.
void HistoryEKGViewController::toggleVoiceNote(int row,
                                               bool isSelected,
                                               const std::string& voiceNotes,
                                               const std::string& audioFileURL) {
  if (row < 0 || static_cast<size_t>(row) >= viewModel->ekgAndBpReadingsList.size())
    return;
  if (voiceNoteSelectedRow() == row) {
    viewModel->voiceNoteSelectedUUID.reset();
    pausePlayer();
  } else {
    viewModel->voiceNoteSelectedUUID =
        viewModel->ekgAndBpReadingsList[static_cast<size_t>(row)]->uuid;
    playVoiceNote(isSelected, voiceNotes, audioFileURL);
  }
  reloadTable();
}

void HistoryEKGViewController::playVoiceNote(bool isSelected,
                                             const std::string& voiceNotes,
                                             const std::string& audioFileURL) {
  pausePlayer();
  if (!isSelected)
    return;
  // voiceNotes takes precedence and audioFileURL is used only when it is empty.
  const std::string address = voiceNotes.empty() ? audioFileURL : voiceNotes;
  if (address.empty())
    return;
  auto item = platform::media::PlayerItem::itemWithURL(address);
  if (!item)
    return;
  // The same file goes on from where it was paused instead of being loaded into a new player.
  if (player && player->currentItem() && player->currentItem()->path() == item->path()) {
    observingPlayer_ = true;
    player->play();
    return;
  }
  player = platform::media::Player::playerWithItem(item);
  // The observer is added once and serves later players too, until stopPlayer removes it. Adding
  // it for each note would handle one ending several times.
  if (!observingPlayer_) {
    observingPlayer_ = true;
    std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
    platform::NotificationCenter::defaultCenter().addObserver(
        this, platform::media::PlayerItemDidPlayToEndTimeNotification, platform::Value(), nullptr,
        [weak](const platform::Notification&) {
          if (auto screen = weak.lock())
            screen->playerDidFinishPlaying();
        });
  }
  player->play();
}

void HistoryEKGViewController::playerDidFinishPlaying() {
  if (!player)
    return;
  // Rewound so that the next tap, which reuses this player for the same file, starts from the
  // beginning.
  player->seek(0);
  viewModel->voiceNoteSelectedUUID.reset();
  player->pause();
  reloadTable();
}

// Ends playback for good, where pausePlayer only interrupts it. The flag is cleared together with
// the observer, so the next voice note registers a new one.
void HistoryEKGViewController::stopPlayer() {
  pausePlayer();
  platform::NotificationCenter::defaultCenter().removeObserver(
      this, platform::media::PlayerItemDidPlayToEndTimeNotification);
  observingPlayer_ = false;
  player.reset();
}

void HistoryEKGViewController::showNotes(const HistoryEKGViewModel::Row& item,
                                         HistoryEKGAndBPCell& cell) {
  // The cell's view model decides the form: without a paired reading the recording's own note
  // pop-up opens, otherwise the combined one with a section for each.
  if (!cell.viewModel || !cell.viewModel->associatedBPValue) {
    if (item->ekgRecord)
      showEKGNotesPopUp(*item->ekgRecord);
    return;
  }
  ekgRecordingViewModel->notesViewForHistorySection = true;
  if (!item->ekgRecord)
    return;
  // The pop-up's handlers run later, perhaps after the list has been rebuilt, so they keep
  // detached copies of both records.
  const EKGRecord record = *historyekgrows::detached(item->ekgRecord);
  const BloodPressure reading = *historyekgrows::detached(cell.viewModel->associatedBPValue);
  ekgRecordingViewModel->showNotesPopUp(record, reading);
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  ekgRecordingViewModel->noteBpSectionReloadHandler = [weak, reading](const std::string& text) {
    if (auto screen = weak.lock())
      screen->saveBPNotes(text, reading);
  };
  ekgRecordingViewModel->noteEKGSectionReloadHandler = [weak, record](const std::string& text) {
    if (auto screen = weak.lock())
      screen->saveEKGNotesFromCombinedPopUp(text, record);
  };
}

void HistoryEKGViewController::saveBPNotes(const std::string& text, const BloodPressure& reading) {
  WQAnalytics::shared().trackAction("HISTORY_BP_EDIT_ADD_NOTE_POP_UP_ACTION",
                                    historyekgrows::kCombinedScreen, {});
  viewModel->updateNotes(text, reading);
  reloadTable();
}

// Stores the note just as saveEKGNotes does; the two differ in the analytics event they send.
void HistoryEKGViewController::saveEKGNotesFromCombinedPopUp(const std::string& text,
                                                             const EKGRecord& record) {
  WQAnalytics::shared().trackAction("HISTORY_EKG_EDIT_ADD_NOTE_POP_UP_ACTION",
                                    historyekgrows::kCombinedScreen, {});
  storeEKGNotes(text, record);
}

void HistoryEKGViewController::showEKGNotesPopUp(const EKGRecord& shown) {
  // The argument may refer to a row's field, so the pop-up and its handler work on a copy of their
  // own. The optional made here holds a value, so the dereference is valid.
  const EKGRecord record = *historyekgrows::detached(std::optional<EKGRecord>(shown));
  auto popUp = ekgRecordingViewModel->showAddNote(false, record.notes(), record, std::nullopt);
  popUp->popupConfig.shouldAutorotate = shouldAutorotate();
  std::weak_ptr<HistoryEKGViewController> weak = sharedOf(*this);
  popUp->didAddNotes = [weak, record](const std::string& text) {
    if (auto screen = weak.lock())
      screen->saveEKGNotes(text, record);
  };
}

void HistoryEKGViewController::saveEKGNotes(const std::string& text, const EKGRecord& record) {
  track("HISTORY_EKG_NOTE_ACTION");
  storeEKGNotes(text, record);
}

// Both ECG note paths end here. The given record serves only to name the recording by its uuid;
// the text is written to the record found in the database.
void HistoryEKGViewController::storeEKGNotes(const std::string& text, const EKGRecord& shown) {
  const EKGRecord record = *historyekgrows::detached(std::optional<EKGRecord>(shown));
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "HistoryEKGViewController",
                         "The database could not be opened for a note");
    // The table is redrawn from the unchanged list, so the old note stays in view.
    reloadTable();
    return;
  }
  // The note goes on the stored recording, read inside the write, so that what was stored since
  // the list was read (files, cloud descriptions) stays.
  bool noted = false;
  auto written = (*database)->writeSilently([&] {
    // The recording may have been deleted while the pop-up was open. In that case noted stays
    // false, an error is logged and nothing is synced.
    auto stored = EKGRecord::find(record.uuid(), **database);
    if (!stored)
      return;
    stored->updateNotes(text, **database);
    noted = true;
  });
  if (!noted)
    platform::Log::write(platform::LogLevel::Error, "HistoryEKGViewController",
                         "The note was not saved: the recording is not stored");
  if (written && noted)
    syncVitalData({VitalDataCategory::ekg});
  // Fetched again whether or not the note was saved, so the rows show what is stored and not what
  // was typed.
  viewModel->fetchFilteredReadings();
  reloadTable();
}

// The template's body is in this source file, so it can be used for calls here; a call from
// another source file would need the body in a header or an explicit instantiation.
template <class Screen>
void HistoryEKGViewController::presentFullScreen(const std::shared_ptr<Screen>& screen) {
  auto* navigation = navigationController();
  if (!screen || !navigation)
    return;
  auto wrapper = BaseNavigationController::make(screen);
  wrapper->modalPresentationStyle = platform::ui::ModalPresentationStyle::fullScreen;
  navigation->present(wrapper, true, [] {});
}

void HistoryEKGViewController::showGraph(const HistoryEKGViewModel::Row& item) {
  auto graph = platform::ui::Storyboard::named("EKGRecording")
                   ->instantiate<EKGReadingGraphViewController>("EKGReadingGraphViewController");
  if (!graph)
    return;
  // The recording is handed over before the screen is presented, so it is there when the view
  // loads.
  graph->ekgGraphViewModel->ekgRecord = item->ekgRecord;
  presentFullScreen(graph);
}

void HistoryEKGViewController::showSymptomsAndOtherOptions(int type, const std::string& ekgUUID) {
  // The row's kinds are numbered in the order of EKGRecordingAssociatesTypes.
  if (type < 0 || type > static_cast<int>(EKGRecordingAssociatesTypes::Other))
    return;
  auto editor = platform::ui::Storyboard::named("EKGRecording")
                    ->instantiate<EKGSymptomsAndOtherOptionsViewController>(
                        "EKGSymptomsAndOtherOptionsViewController");
  if (!editor)
    return;
  editor->viewType = static_cast<EKGRecordingAssociatesTypes>(type);
  editor->viewModel->ekgUUID = ekgUUID;
  presentFullScreen(editor);
}

void HistoryEKGViewController::showAnalysisReportDetails(const EKGRecord& record) {
  auto details =
      platform::ui::Storyboard::named("History")->instantiate<AnalysisReportDetailsViewController>(
          "AnalysisReportDetailsViewController");
  auto* navigation = navigationController();
  if (!details || !navigation)
    return;
  details->viewModel.ekgRecord = record;
  // Pushed on the history's own navigation stack, unlike the graph and the symptoms editor, which
  // are presented full screen in a navigation controller of their own.
  navigation->pushViewController(details, true);
}

// Reduces the reading to its systolic and diastolic values for the base class. Without a reading
// the pair stays empty. The base method is called by its qualified name because this method hides
// it.
void HistoryEKGViewController::generatePDFReport(const EKGRecord& record,
                                                 const std::optional<BloodPressure>& bpReading,
                                                 bool share) {
  std::optional<EKGPairedReading> paired;
  if (bpReading)
    paired = EKGPairedReading{bpReading->systolic(), bpReading->diastolic()};
  EKGBaseViewController::generatePDFReport(record, paired, share);
}

void HistoryEKGViewController::showDeviceModel(const BloodPressure& reading) {
  const auto& services = HistoryEKGScreenServices::shared();
  // The service is an optional hook; while none is set, a tap on the device icon does nothing.
  if (!services.showDeviceModel)
    return;
  services.showDeviceModel(reading, [] {});
}

}  // namespace vantaline
