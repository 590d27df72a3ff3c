/*
 * Builds the option row from its nib and turns taps into calls on other objects. The constructor
 * registers outlets and actions by name, so they exist before setUpView loads the nib content and
 * fills in the localized texts. Both create and awakeFromNib end in setUpView, whose body runs
 * once. A tap then goes through select to the weakly held delegate, or through notesBtnAction,
 * which looks up a blood-pressure reading by the recording's uuid and hands both to the view
 * model.
 */
#include "ecg/reading/EKGMenuOptionView.h"

#include "ecg/EKGDeviceModel.h"
#include "ecg/recording/EKGRecordingViewModel.h"
#include "platform/db/Database.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/Log.h"
#include "platform/ui/Button.h"
#include "ui/AppHost.h"
#include "ui/Localization.h"
#include "ui/ViewExtensions.h"
#include "vitals/bloodpressure/BloodPressure.h"

namespace vantaline {

EKGMenuOptionView::EKGMenuOptionView() {
  // Outlets are matched by string, so the spelling here, "topSeperatopLineView" included, has to
  // stay the same as the name in the nib.
  declareOutlet("topSeperatopLineView", topSeperatopLineView);
  declareOutlet("sharePdfButton", sharePdfButton);
  declareOutlet("symptomsButton", symptomsButton);
  declareOutlet("activityButton", activityButton);
  declareOutlet("notesButton", notesButton);
  declareOutlet("othersButton", othersButton);
  declareOutlet("dietButton", dietButton);
  declareOutlet("sharePdfContainerButton", sharePdfContainerButton);
  declareOutlet("symptomsContainerButton", symptomsContainerButton);
  declareOutlet("activityContainerButton", activityContainerButton);
  declareOutlet("notesContainerButton", notesContainerButton);
  declareOutlet("othersContainerButton", othersContainerButton);
  declareOutlet("dietContainerButton", dietContainerButton);
  declareOutlet("sharePdfContainerView", sharePdfContainerView);
  using Kind = EKGRecordingAssociatesTypes;
  declareAction("sharePDFBtnAction:", [this](platform::Object*) { select(Kind::SharePDF); });
  declareAction("symptomsBtnAction:", [this](platform::Object*) { select(Kind::Symptoms); });
  declareAction("activityBtnAction:", [this](platform::Object*) { select(Kind::Activities); });
  declareAction("dietBtnAction:", [this](platform::Object*) { select(Kind::Diet); });
  // The action's name says tag but the option reported is Kind::Other, so search for both when
  // following this tap.
  declareAction("tagBtnAction:", [this](platform::Object*) { select(Kind::Other); });
  declareAction("notesBtnAction:", [this](platform::Object*) { notesBtnAction(); });
}

std::shared_ptr<EKGMenuOptionView> EKGMenuOptionView::create(platform::ui::Rect frame) {
  auto view = std::make_shared<EKGMenuOptionView>();
  // The frame comes first because setUpView sizes the loaded content from bounds().
  view->setFrame(frame);
  view->setUpView();
  return view;
}

void EKGMenuOptionView::awakeFromNib() {
  View::awakeFromNib();
  setUpView();
}

void EKGMenuOptionView::setUpView() {
  if (isSetUp_)
    return;
  // Set before the nib is loaded: a second call cannot add the content twice, and a failed load is
  // not tried again.
  isSetUp_ = true;
  auto content = loadViewFromNib(*this, "EKGMenuOptionView");
  if (!content)
    return;
  content->setFrame(bounds());
  content->setAutoresizingMask(platform::ui::flexibleWidth | platform::ui::flexibleHeight);
  addSubview(content);
  // Entry i here belongs to keys[i] below, so a new option needs an entry at the same place in
  // both arrays. At i = 4, for example, othersButton gets the text of "ekg_symptom_screen_title".
  // The pairs hold addresses of the outlet members, and an outlet left null is skipped in the
  // loop.
  const std::pair<std::shared_ptr<platform::ui::Button>*, std::shared_ptr<platform::ui::Button>*>
      options[] = {
          {&sharePdfButton, &sharePdfContainerButton}, {&symptomsButton, &symptomsContainerButton},
          {&activityButton, &activityContainerButton}, {&notesButton, &notesContainerButton},
          {&othersButton, &othersContainerButton},     {&dietButton, &dietContainerButton}};
  const char* keys[] = {"ekg_share_pdf_button_title", "symptoms_title", "def_activity", "def_notes",
                        "ekg_symptom_screen_title",   "def_diet"};
  for (size_t i = 0; i < std::size(keys); ++i) {
    const std::string text = localized(keys[i]);
    if (*options[i].first)
      (*options[i].first)->setTitle(text);
    if (*options[i].second)
      (*options[i].second)->accessibilityLabel = text;
  }
}

void EKGMenuOptionView::select(EKGRecordingAssociatesTypes option) {
  // The locked pointer keeps the delegate alive until the call returns; once the delegate is gone,
  // the tap does nothing.
  auto listener = delegate.lock();
  if (!listener)
    return;
  listener->didSelectMenuOption(
      option, viewModel && viewModel->ekgRecord ? viewModel->ekgRecord->uuid() : std::string());
}

void EKGMenuOptionView::notesBtnAction() {
  if (EKGDeviceManager::shared().isTessaroDeviceSelected())
    if (auto host = AppHost::current())
      host->setOrientationLock(platform::ui::InterfaceOrientationMask::landscape);
  if (!viewModel)
    return;
  // A copy, or a default record when there is none, so the lookup and both pop-ups can take a
  // record without testing for one.
  const EKGRecord record = viewModel->ekgRecord ? *viewModel->ekgRecord : EKGRecord();
  // A database that cannot be opened finds no reading: the notes open for the recording alone.
  std::optional<BloodPressure> reading;
  if (auto database = platform::db::Database::open())
    reading = BloodPressure::fetchReading(record.uuid(), **database);
  else
    platform::Log::write(platform::LogLevel::Error, "EKGMenuOptionView",
                         "The database could not be opened for the notes: " +
                             database.error().localizedDescription());
  // No reading found and no database opened end the same way, in a default BloodPressure.
  const BloodPressure bloodPressure = reading ? *reading : BloodPressure();
  // The public flag picks the pop-up, not the result of the lookup above.
  if (hasBpData)
    viewModel->showNotesPopUp(record, bloodPressure);
  else
    viewModel->showAddNote(false, viewModel->ekgRecord ? viewModel->ekgRecord->notes() : "", record,
                           bloodPressure);
}

}  // namespace vantaline
