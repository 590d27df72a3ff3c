// EKGMenuOptionView: the row of six options under a recording on the result screens: share as
// PDF, symptoms, activity, notes, others and diet. Five go to the delegate with the recording's
// uuid; notes opens the view model's note pop-ups itself (both notes when the recording has a
// blood-pressure reading). Content from the nib named after the class.
#pragma once

#include <memory>
#include <string>

#include "ecg/symptoms/EKGRecordingAssociatesTypes.h"
#include "platform/ui/View.h"

namespace platform::ui {
class Button;
}

namespace vantaline {

class EKGRecordingViewModel;

class EKGMenuOptionViewDelegate {
 public:
  virtual ~EKGMenuOptionViewDelegate() = default;
  // The uuid is empty without a view model or a recording.
  virtual void didSelectMenuOption(EKGRecordingAssociatesTypes option,
                                   const std::string& recordUUID) = 0;
};

class EKGMenuOptionView : public platform::ui::View {
 public:
  EKGMenuOptionView();
  static std::shared_ptr<EKGMenuOptionView> create(platform::ui::Rect frame);

  std::shared_ptr<platform::ui::View> topSeperatopLineView;
  std::shared_ptr<platform::ui::Button> sharePdfButton;
  std::shared_ptr<platform::ui::Button> symptomsButton;
  std::shared_ptr<platform::ui::Button> activityButton;
  std::shared_ptr<platform::ui::Button> notesButton;
  std::shared_ptr<platform::ui::Button> othersButton;
  std::shared_ptr<platform::ui::Button> dietButton;
  std::shared_ptr<platform::ui::Button> sharePdfContainerButton;
  std::shared_ptr<platform::ui::Button> symptomsContainerButton;
  std::shared_ptr<platform::ui::Button> activityContainerButton;
  std::shared_ptr<platform::ui::Button> notesContainerButton;
  std::shared_ptr<platform::ui::Button> othersContainerButton;
  std::shared_ptr<platform::ui::Button> dietContainerButton;
  std::shared_ptr<platform::ui::View> sharePdfContainerView;

  std::weak_ptr<EKGMenuOptionViewDelegate> delegate;
  std::shared_ptr<EKGRecordingViewModel> viewModel;
  bool hasBpData = false;

  void awakeFromNib() override;
  void setUpView();
  void select(EKGRecordingAssociatesTypes option);
  // The note pop-ups of the recording (and of its blood-pressure reading with hasBpData).
  void notesBtnAction();

 private:
  bool isSetUp_ = false;
};

}  // namespace vantaline
