// EKGRecordingViewModel: the state and texts of one ECG recording shared by the recording intro,
// the result screens and the ECG history: the chosen recorder or the recording shown, the
// learn-more link of its determination, the instruction video, the kit's description and
// disclaimer, the guest-user texts, the combined monitor's one-minute scan window, and the note
// pop-ups of the recording and of its blood-pressure reading. Main thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "ecg/EKGDeviceModel.h"
#include "platform/foundation/Value.h"
#include "platform/graphics/AttributedString.h"
#include "settings/TutorialOverlayManager.h"

namespace vantaline {

class BloodPressure;
class DashboardAddNotesView;
class NotesPopUpView;

namespace ekgrecordingmodel {
// Byte offset of the first occurrence of `part` in `text`, ASCII letters compared ignoring case;
// none for an empty part.
std::optional<size_t> findIgnoringCase(const std::string& text, const std::string& part);
}  // namespace ekgrecordingmodel

class EKGRecordingViewModel : public std::enable_shared_from_this<EKGRecordingViewModel> {
 public:
  std::optional<EKGDeviceModel> ekgDeviceModel;
  // The recording shown: a detached copy, never the stored object.
  std::optional<EKGRecord> ekgRecord;
  std::string ekgLearnMoreLinks = "EKGLearnMoreLinks";
  // The history list saves notes itself: the note pop-ups only call the handlers.
  bool notesViewForHistorySection = false;
  // When the combined monitor's blood-pressure scan started, milliseconds since 1970.
  std::optional<int64_t> scanStartTimeStamp;
  std::function<void(const std::string&)> noteBpSectionReloadHandler;
  std::function<void(const std::string&)> noteEKGSectionReloadHandler;
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialOverlays;
  std::optional<std::vector<TutorialOverlayDetailItem>> tutorialEKGOverlays;
  bool isVideoPlayerRunning = false;

  // The bundle list named by ekgLearnMoreLinks; empty when it is missing or not a list of
  // dictionaries.
  std::vector<platform::Dictionary> allLearnMoreLinks() const;
  // The entries that fit the recording's determination, in order: an entry without a text "id"
  // fits every evaluated recording, one whose id contains the determination (any case) fits it.
  std::vector<platform::Dictionary> matchingLearnMoreLinks(
      const std::vector<platform::Dictionary>& links) const;
  // The "link" text of the first fitting entry.
  std::optional<std::string> learnMoreLink() const;
  // The recorder's own video, else the region's video of the combined monitor.
  std::optional<std::string> instructionVideoId() const;
  // Less than a minute (at most 59999 ms) since the scan started.
  bool isWithinScanWindow() const;
  // The kit's description of the determination, only in North America (empty elsewhere or
  // without a recording); none when the kit has no evaluation.
  std::optional<std::string> analysisDescription() const;
  std::optional<std::string> disclaimer() const;
  // The six-lead recorder recording six leads.
  bool isSixLeadRecording() const;
  std::string guestUserDialogMessage() const;
  std::string guestUserConfirmationMessage() const;
  // "<lumetric_label> <name>": the label black, the user's name (or the guest label) blue.
  platform::graphics::AttributedString guestLabelText(bool isGuestUser) const;

  // The pop-up of the two notes: the reading's and the recording's section each open showAddNote;
  // answers the view shown.
  std::shared_ptr<NotesPopUpView> showNotesPopUp(const std::optional<EKGRecord>& ekgRecord,
                                                 const std::optional<BloodPressure>& reading);
  // The add-or-edit pop-up of one note ("def_add_note" for an empty note, else "def_edit_note");
  // answers the view shown.
  std::shared_ptr<DashboardAddNotesView> showAddNote(bool isBloodPressure,
                                                     const std::string& note,
                                                     const std::optional<EKGRecord>& ekgRecord,
                                                     const std::optional<BloodPressure>& reading);
  // Stores the note on the stored reading or recording (marked for upload), or hands it to the
  // history's handler.
  void saveNote(const std::string& note,
                bool isBloodPressure,
                const std::optional<EKGRecord>& ekgRecord,
                const std::optional<BloodPressure>& reading);
};

}  // namespace vantaline
