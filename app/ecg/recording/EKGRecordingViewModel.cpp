/*
 * Supplies the texts, links and note pop-ups for one ECG recording. Most getters derive their
 * answer afresh from ekgRecord, the kit's evaluation or the signed-in profile and cache nothing,
 * so they follow a change of ekgRecord at once. Notes take a longer path: showNotesPopUp opens
 * showAddNote for the section tapped, and that pop-up's callback ends in saveNote, which either
 * calls a history handler or writes to storage. The callbacks hold the model weakly, so it must be
 * owned by a shared_ptr before a pop-up is shown.
 */
#include "ecg/recording/EKGRecordingViewModel.h"

#include <algorithm>
#include <cctype>

#include "RitmovaKitLite.h"
#include "analytics/WQAnalytics.h"
#include "base/Milliseconds.h"
#include "data/UserProfile.h"
#include "ecg/EKGConnectivityManager.h"
#include "ecg/EKGDevice.h"
#include "ecg/EKGRecordParts.h"
#include "ecg/recording/EKGRecordingServices.h"
#include "history/HistoryNotesServices.h"
#include "platform/db/Database.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/PropertyList.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/ColorHelpers.h"
#include "ui/DashboardAddNotesView.h"
#include "ui/Localization.h"
#include "ui/NotesPopUpView.h"
#include "ui/Utilities.h"
#include "user/NorthAmericaRegion.h"
#include "user/UserProfileManager.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

namespace ekgrecordingmodel {

// Works byte by byte and keeps the length, so an offset found in the lowered text is valid in the
// original too. The unsigned char parameter matters: std::tolower is undefined for negative
// values, which bytes of non-ASCII text can have as plain char.
std::string lowered(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Byte offset of the first case-insensitive occurrence of `part` in `text`.
std::optional<size_t> findIgnoringCase(const std::string& text, const std::string& part) {
  // std::string::find would report an empty part at offset 0, so it is turned away first. For a
  // real match, "ann" in "Name: Ann" gives 6.
  if (part.empty())
    return std::nullopt;
  const size_t at = lowered(text).find(lowered(part));
  if (at == std::string::npos)
    return std::nullopt;
  return at;
}

std::optional<UserProfile> signedInProfile() {
  return UserProfile::fetch(UserProfileManager::currentUserEmail());
}

// Null covers two cases, a record the kit cannot supply and a kit record without an evaluation, so
// callers need a single check.
std::shared_ptr<ritmova::KVQEcgEvaluation> kitEvaluation(const std::optional<EKGRecord>& record) {
  auto kit = EKGConnectivityManager::shared().kitRecord(record);
  return kit ? kit->evaluationResult() : nullptr;
}

}  // namespace ekgrecordingmodel

std::vector<platform::Dictionary> EKGRecordingViewModel::allLearnMoreLinks() const {
  auto path = platform::Bundle::main().pathForResource(ekgLearnMoreLinks, "plist");
  if (!path)
    return {};
  auto parsed = platform::PropertyList::parseFile(*path);
  if (!parsed || !parsed->asArray())
    return {};
  std::vector<platform::Dictionary> links;
  for (const auto& entry : *parsed->asArray()) {
    const auto* dictionary = entry.asDictionary();
    // One entry that is not a dictionary voids the whole list, including the entries already
    // collected.
    if (!dictionary)
      return {};
    links.push_back(*dictionary);
  }
  return links;
}

std::vector<platform::Dictionary> EKGRecordingViewModel::matchingLearnMoreLinks(
    const std::vector<platform::Dictionary>& links) const {
  if (!ekgRecord)
    return {};
  auto evaluation = ekgRecord->evaluationResult();
  if (!evaluation)
    return {};
  // The id has to contain the determination, not the other way round: for "Normal", an id
  // "ecg_normal" fits but "norm" does not. Both sides are lowered first. This reads the record's
  // own evaluation, whereas analysisDescription and disclaimer ask the kit.
  const std::string determination = ekgrecordingmodel::lowered(evaluation->paiResult());
  std::vector<platform::Dictionary> matching;
  for (const auto& entry : links) {
    const std::string* id = entry["id"].asString();
    if (!id || ekgrecordingmodel::lowered(*id).find(determination) != std::string::npos)
      matching.push_back(entry);
  }
  return matching;
}

std::optional<std::string> EKGRecordingViewModel::learnMoreLink() const {
  auto matching = matchingLearnMoreLinks(allLearnMoreLinks());
  if (matching.empty())
    return std::nullopt;
  // Only the first fitting entry counts. If its "link" is missing or not text the answer is none,
  // and later entries are not tried; the order of the bundle list therefore matters, since an
  // entry without an id placed first wins for every evaluated recording.
  if (const std::string* link = matching.front()["link"].asString())
    return *link;
  return std::nullopt;
}

std::optional<std::string> EKGRecordingViewModel::instructionVideoId() const {
  // A recorder with an empty video string is treated like no recorder. The fallback can itself be
  // an empty string, so a caller has to test for empty as well as for none, as
  // loadInstructionVideo does.
  if (ekgDeviceModel && !ekgDeviceModel->instructionalVideo.empty())
    return ekgDeviceModel->instructionalVideo;
  return EKGRecordingServices::shared()->duetraVideoId();
}

bool EKGRecordingViewModel::isWithinScanWindow() const {
  if (!scanStartTimeStamp)
    return false;
  // With a start at 1000000, the time 1059999 is still inside (59999 ms) and 1060000 is outside.
  // No start time means no window.
  return currentTimeMilliseconds() - *scanStartTimeStamp <= 59999;
}

std::optional<std::string> EKGRecordingViewModel::analysisDescription() const {
  // An empty string means there is nothing to describe here, while none means the kit gave no
  // evaluation for an existing recording; callers can tell the two apart.
  if (!ekgRecord || !isNorthAmericaRegion())
    return std::string();
  auto evaluation = ekgrecordingmodel::kitEvaluation(ekgRecord);
  if (!evaluation)
    return std::nullopt;
  return evaluation->analysisDescription();
}

// Not limited to a region, unlike analysisDescription, but with the same split between an empty
// string and none.
std::optional<std::string> EKGRecordingViewModel::disclaimer() const {
  if (!ekgRecord)
    return std::string();
  auto evaluation = ekgrecordingmodel::kitEvaluation(ekgRecord);
  if (!evaluation)
    return std::nullopt;
  return evaluation->disclaimer();
}

bool EKGRecordingViewModel::isSixLeadRecording() const {
  if (!ekgRecord)
    return false;
  auto device = ekgRecord->device();
  auto config = ekgRecord->config();
  // The recorder type alone does not settle it: the same recorder with another leads configuration
  // answers false, as does a recording without a device or a configuration.
  return device && device->deviceType() == KVQDeviceTypeQuillon && config &&
         config->leadsConfig() == 2;
}

std::string EKGRecordingViewModel::guestUserDialogMessage() const {
  std::string message;
  auto device = ekgRecord ? ekgRecord->device() : std::nullopt;
  // For the combined monitor its own paragraph comes first, set off by a blank line; all other
  // cases, including no recording, get just the common text.
  if (device && device->deviceType() == KVQDeviceTypeTessaroOne)
    message += localized("ekg_guest_user_bp_duetra_message") + "\n\n";
  return message + localized("ekg_guest_user_pulsor_dialog_label");
}

std::string EKGRecordingViewModel::guestUserConfirmationMessage() const {
  auto profile = ekgrecordingmodel::signedInProfile();
  if (!profile)
    return std::string();
  return Utilities::formatted(localized("ekg_recording_guest_user_confirmation"),
                              {profile->name()});
}

platform::graphics::AttributedString EKGRecordingViewModel::guestLabelText(bool isGuestUser) const {
  // The guest label is the default and gives way to the profile's name only when a profile exists
  // and the recording is not a guest's.
  std::string name = localized("ekg_history_guest_label");
  if (auto profile = ekgrecordingmodel::signedInProfile(); profile && !isGuestUser)
    name = profile->name();
  const std::string label = localized("lumetric_label");
  platform::graphics::AttributedString text(label + " " + name);
  const std::string whole = text.string();
  // Offsets and lengths are both in bytes. With the label "Patient:" and the name "Ann", the text
  // is "Patient: Ann": the label is coloured at 0 for 8 bytes, the name at 9 for 3. An empty label
  // or name is not found and colours nothing.
  if (auto at = ekgrecordingmodel::findIgnoringCase(whole, label))
    text.modifyAttributes(*at, label.size(), [](platform::graphics::TextAttributes& attributes) {
      attributes.foregroundColor = platform::graphics::Color::black();
    });
  if (auto at = ekgrecordingmodel::findIgnoringCase(whole, name))
    text.modifyAttributes(*at, name.size(), [](platform::graphics::TextAttributes& attributes) {
      attributes.foregroundColor = colorFromHexString("#0168B5", 1);
    });
  return text;
}

std::shared_ptr<NotesPopUpView> EKGRecordingViewModel::showNotesPopUp(
    const std::optional<EKGRecord>& ekgRecord,
    const std::optional<BloodPressure>& reading) {
  auto view = std::make_shared<NotesPopUpView>();
  // Despite their names, these two fields receive the note texts. They are filled before
  // refreshCounts so that it works on the current notes.
  view->bpNotesCount = reading ? reading->notes() : std::string();
  view->ekgNotesCount = ekgRecord ? ekgRecord->notes() : std::string();
  view->refreshCounts();
  std::weak_ptr<EKGRecordingViewModel> weak = weak_from_this();
  const std::string bpNote = view->bpNotesCount.value_or(""),
                    ekgNote = view->ekgNotesCount.value_or("");
  // The callbacks take copies of the note, the recording and the reading, because they run on a
  // later tap, when the references passed in may be gone.
  view->didBpSectionClicked = [weak, bpNote, ekgRecord, reading] {
    if (auto self = weak.lock())
      self->showAddNote(true, bpNote, ekgRecord, reading);
  };
  view->didEKGSectionClicked = [weak, ekgNote, ekgRecord, reading] {
    if (auto self = weak.lock())
      self->showAddNote(false, ekgNote, ekgRecord, reading);
  };
  platform::ui::MessagePresenter::shared().show(view, view->popupConfig);
  return view;
}

std::shared_ptr<DashboardAddNotesView> EKGRecordingViewModel::showAddNote(
    bool isBloodPressure,
    const std::string& note,
    const std::optional<EKGRecord>& ekgRecord,
    const std::optional<BloodPressure>& reading) {
  auto view = std::make_shared<DashboardAddNotesView>();
  view->noteText = note;
  view->refreshNoteText();
  view->setNoteLimit(isBloodPressure ? PopUpViewType::bp : PopUpViewType::ekg);
  // An existing note switches both texts: an empty note gives "def_add_note" with "def_add", any
  // other gives "def_edit_note" with "def_save".
  const bool editing = !note.empty();
  if (view->titleTextLabel)
    view->titleTextLabel->setText(localized(editing ? "def_edit_note" : "def_add_note"));
  if (view->positiveButton)
    view->positiveButton->setTitle(localized(editing ? "def_save" : "def_add"),
                                   platform::ui::ControlState::normal);
  if (view->destructiveButton)
    view->destructiveButton->setTitle(localized("def_cancel"), platform::ui::ControlState::normal);
  std::weak_ptr<EKGRecordingViewModel> weak = weak_from_this();
  // isBloodPressure travels with the copies, so saveNote knows which of the two notes the text
  // belongs to. The callback is set before the pop-up is shown.
  view->didAddNotes = [weak, isBloodPressure, ekgRecord, reading](const std::string& text) {
    if (auto self = weak.lock())
      self->saveNote(text, isBloodPressure, ekgRecord, reading);
  };
  platform::ui::MessagePresenter::shared().show(view, view->popupConfig);
  return view;
}

void EKGRecordingViewModel::saveNote(const std::string& note,
                                     bool isBloodPressure,
                                     const std::optional<EKGRecord>& record,
                                     const std::optional<BloodPressure>& reading) {
  // In the history nothing is stored or tracked here. The branch returns even when no handler is
  // set, so the note never falls through to the storage path below.
  if (notesViewForHistorySection) {
    const auto& handler =
        isBloodPressure ? noteBpSectionReloadHandler : noteEKGSectionReloadHandler;
    if (handler)
      handler(note);
    return;
  }
  if (isBloodPressure) {
    WQAnalytics::shared().trackAction("HISTORY_BP_EDIT_ADD_NOTE_POP_UP_ACTION",
                                      "EKG_RESULT_VELMO_DUETRA_SCREEN", {});
    // The reading is identified by its start date; without a reading the action is tracked but
    // nothing is stored.
    if (reading)
      HistoryNotesServices::shared()->updateBloodPressureNotes(reading->startDate(), note);
    return;
  }
  WQAnalytics::shared().trackAction("HISTORY_EKG_EDIT_ADD_NOTE_POP_UP_ACTION",
                                    "EKG_RESULT_PULSORMOBILE_SCREEN", {});
  if (!record)
    return;
  auto database = platform::db::Database::open();
  if (!database) {
    platform::Log::write(platform::LogLevel::Error, "EKGRecordingViewModel",
                         "The note was not saved: " + database.error().localizedDescription());
    return;
  }
  // The note goes on the stored recording, so its voice note and other fields stay.
  auto stored = EKGRecord::find(record->uuid(), **database);
  // The recording may have been deleted while the pop-up was open; the note is then dropped
  // without creating a new record.
  if (!stored)
    return;
  // The update runs inside the write block, and a failure comes back as a value to be logged
  // rather than as an exception.
  auto written = (*database)->write([&] { stored->updateNotes(note, **database); });
  if (!written) {
    platform::Log::write(platform::LogLevel::Error, "EKGRecordingViewModel",
                         "The note was not saved: " + written.error().localizedDescription());
    return;
  }
  // The detached copy is brought up to date last, after the write has succeeded, so it does not
  // show a note that was not stored. The uuid check leaves it alone when the note belongs to
  // another recording than the one shown.
  if (ekgRecord && ekgRecord->uuid() == record->uuid())
    ekgRecord->setNotes(note);
}

}  // namespace vantaline
