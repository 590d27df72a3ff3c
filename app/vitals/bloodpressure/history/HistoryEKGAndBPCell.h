// HistoryEKGAndBPCell: the ECG history list's row of a recording: its date and time, a small trace,
// the analysis result in its colour, the average pulse and, in a list of blood pressure with ECG,
// the systolic and diastolic values and category of the reading taken with it. Under them the tag
// buttons with their counts (symptoms, activities, diet, other), the note button ("Y" when the
// recording or its reading has a note), the favourite star, the voice-note button, the e-mail
// (PDF report), analysis-report and device-model buttons. Filled with no recording it is the empty
// list's single row. Every tap records its analytics action first and then goes to a callback or
// the owning screen (kinds 0, 1, 2 and 4 for the tags); a missing receiver does nothing more.
// A star tap flips the stored star in one write; a database that cannot be opened or a failed
// write leaves the star as it was (logged), with no analytics. The layout is the nib
// "HistoryEKGAndBPCell"; a missing view is a programming error. Main thread.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "data/EKGRecord.h"
#include "platform/ui/SwipeTableViewCell.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/history/HistoryEKGAndBPCellViewModel.h"

namespace vantaline {

// What the owning ECG history screen does for the row.
class HistoryEKGAndBPCellDelegate {
 public:
  virtual ~HistoryEKGAndBPCellDelegate() = default;
  // Tag kinds: symptoms 0, activities 1, diet 2, other 4.
  virtual void showSymptomsAndOtherOptions(int type, const std::string& ekgUUID) = 0;
  virtual void showAnalysisReportDetails(const EKGRecord& record) = 0;
  virtual void generatePDFReport(const EKGRecord& record,
                                 const std::optional<BloodPressure>& bpReading,
                                 bool share) = 0;
};

class HistoryEKGAndBPCell : public platform::ui::SwipeTableViewCell {
 public:
  static constexpr const char* reuseIdentifier = "HistoryEKGAndBPCell";
  // The list's kind: recordings only, or recordings with blood pressure.
  enum class EKGViewType { ekg = 0, bpAndEKG = 1 };

  HistoryEKGAndBPCell();
  // A cell of the nib.
  static std::shared_ptr<HistoryEKGAndBPCell> create();

  // Containers.
  std::shared_ptr<platform::ui::View> parentsOfRootContainer;
  std::shared_ptr<platform::ui::View> rootContainer;
  std::shared_ptr<platform::ui::View> borderView;
  std::shared_ptr<platform::ui::View> systolicBack;
  std::shared_ptr<platform::ui::View> diastolicBack;
  std::shared_ptr<platform::ui::View> symptomsStackView;
  // Recording.
  std::shared_ptr<platform::ui::Label> dateLabel;
  std::shared_ptr<platform::ui::Label> userTypeLabel;
  std::shared_ptr<platform::ui::Button> favoriteButton;
  std::shared_ptr<platform::ui::Label> ekgReadingTypeTitleLabel;
  std::shared_ptr<platform::ui::Label> ekgTypeLabel;
  std::shared_ptr<platform::ui::Label> pulseValueLabel;
  std::shared_ptr<platform::ui::Label> bpmPulseUnitLabel;
  std::shared_ptr<platform::ui::View> ekgGraphView;
  std::shared_ptr<platform::ui::Button> ekgGraphDetailsButton;
  std::shared_ptr<platform::ui::Button> emailButton;
  std::shared_ptr<platform::ui::Button> recordingButton;
  std::shared_ptr<platform::ui::LayoutConstraint> recordingButtonWidth;
  std::shared_ptr<platform::ui::ActivityIndicatorView> recordingActivityIndicator;
  std::shared_ptr<platform::ui::Button> analysisReportButton;
  std::shared_ptr<platform::ui::LayoutConstraint> analysisReportViewHeight;
  std::shared_ptr<platform::ui::Label> noDataTextLabel;
  // The paper speed and gain the strip is drawn at ("25mm/s  2.2mm/mV" where its gain is lowered
  // so that no R wave is cut), under the strip's trailing end beside the e-mail button; hidden
  // without a trace. Made with the card, not in the nib.
  std::shared_ptr<platform::ui::Label> traceScaleLabel;
  // Blood pressure.
  std::shared_ptr<platform::ui::Label> bpTypeTitleLabel;
  std::shared_ptr<platform::ui::Label> bloodPressureTypeLabel;
  std::shared_ptr<platform::ui::View> bpValuesStackView;
  std::shared_ptr<platform::ui::LayoutConstraint> bpValuesStackViewHeight;
  std::shared_ptr<platform::ui::View> bpValuesSeparator1;
  std::shared_ptr<platform::ui::View> bpValuesSeparator2;
  std::shared_ptr<platform::ui::Label> systolicValueTitleLabel;
  std::shared_ptr<platform::ui::Label> systolicValueLabel;
  std::shared_ptr<platform::ui::Label> systolicUnitLabel;
  std::shared_ptr<platform::ui::Label> systolicNoValueLabel;
  std::shared_ptr<platform::ui::Label> diastolicValueTitleLabel;
  std::shared_ptr<platform::ui::Label> diastolicValueLabel;
  std::shared_ptr<platform::ui::Label> diastolicUnitLabel;
  std::shared_ptr<platform::ui::Label> diastolicNoValueLabel;
  std::shared_ptr<platform::ui::Button> modelIconButton;
  // Tags.
  std::shared_ptr<platform::ui::Button> symptomButton;
  std::shared_ptr<platform::ui::Button> activityButton;
  std::shared_ptr<platform::ui::Button> dietButton;
  std::shared_ptr<platform::ui::Button> otherButton;
  std::shared_ptr<platform::ui::Button> noteButton;

  std::shared_ptr<HistoryEKGAndBPCellViewModel> viewModel;
  std::weak_ptr<HistoryEKGAndBPCellDelegate> ekgAndBPCellDelegate;
  std::function<void(bool play, const std::string& voiceNotes, const std::string& audioURL)>
      playVoiceNoteHandler;
  std::function<void()> graphButtonActionHandler;
  std::function<void()> noteButtonActionHandler;
  bool isVoiceNotesAvailable = false;
  EKGViewType viewType = EKGViewType::bpAndEKG;
  std::function<void(const BloodPressure&)> deviceModelPressIcon;
  // The accessibility elements of parentsOfRootContainer, in reading order.
  std::vector<std::weak_ptr<platform::ui::View>> accessibilityElements;

  void awakeFromNib() override;
  void layoutSubviews() override;
  void reloadInputViews();
  void configure(const std::optional<EKGRecord>& ekgRecord);
  void configureBloodPressure(const std::optional<BloodPressure>& reading);
  void setStaticTexts();
  void showNoDataState();
  void showBloodPressureSection();
  void updateAccessibilityElements();

  void symptomAction();
  void activityAction();
  void dietAction();
  void otherAction();
  void actionToggleFavourite();
  void actionPlayVoiceNote();
  void graphButtonAction();
  void noteButtonAction();
  void analysisReportDetailButtonAction();
  void emailButtonAction();
  void didPressDeviceModelIcon();

 private:
  std::string screenName() const;
  void track(const std::string& action) const;
  void openOptions(const std::string& action, int kind);
  // The four tag buttons with the key and the count of each.
  void setTagTitles(const std::vector<size_t>& counts, bool enabled);
  void setNoteTitle(size_t count, bool enabled);
  // The tag and note titles that shrink to fit take the smallest size any of them needs, so that
  // the row's tags read in one font size.
  void shareTagFontSize();
  // The tag row shares its width as a stack view filling proportionally does: each button in
  // proportion to the width its title asks at its own size.
  void placeTagButtons(const std::vector<platform::ui::Button*>& buttons);
  // The size of each of those titles as loaded, in the order of tagButtons().
  std::vector<double> tagFontSizes_;
  // In a list of recordings only, the strip takes the height the collapsed blood-pressure part
  // leaves, with the e-mail, voice-note and report buttons moved down under it; with blood
  // pressure the nib's places. Returns the strip's height.
  double layOutTraceSlot();
  // The nib's strip height and the top of the buttons under it, read once.
  std::optional<double> nibTraceHeight_;
  double nibButtonsTop_ = 0;
  std::vector<platform::ui::Button*> tagButtons() const;
  // The parts whose constraints hold only their size, placed across the card's width.
  void placeSizeHeldParts();
  // The scale label's text from the strip's trace view as drawn, and its place.
  void showTraceScale();
  void placeTraceScaleLabel();
  void placeUnitsAfterValues();
  // The result's title and the pulse's unit are at least as wide as their texts.
  void fitTitlesToTheirTexts();
  // The result between its title and the pulse.
  void placeResultAfterItsTitle();
};

void registerHistoryEKGAndBPCellClasses(platform::ui::ClassRegistry& registry);

}  // namespace vantaline
