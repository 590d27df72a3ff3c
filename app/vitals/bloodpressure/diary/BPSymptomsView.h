// BPSymptomsView: the pop-up of the blood-pressure history that lists, as a grid of chips under a
// title with a close button, the symptoms recorded for a day or a reading, or what was consumed
// before a reading. Chosen catalogue entries come three to a row, centred when a row is short,
// then one section of typed entries in wider chips. What the grid lists is fixed by the mode:
// symptoms with no count of the reading's symptoms (bpReadingSymptomsCount <= 0) list the day's
// symptoms of the view model; symptoms with a count list the reading's symptoms; consumed lists
// the reading's consumed items. Counts, chip sizes, insets and cells all come from that one list,
// and positions past its ends draw nothing. Its content is the nib "BPSymptomsView". Main thread.
//
// Reading mode: create(), set diaryOptionType, show(reading), set bpReadingSymptomsCount, present
// with SwiftCustomMessage. Day mode: create(), showSymptoms(forDay), present.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "platform/foundation/Date.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/MessagePresenter.h"
#include "ui/PlatformUiForward.h"
#include "vitals/bloodpressure/BloodPressure.h"
#include "vitals/bloodpressure/ConsumedViewModel.h"
#include "vitals/bloodpressure/DiaryGridLayout.h"
#include "vitals/bloodpressure/SymptomsViewModel.h"
#include "vitals/bloodpressure/diary/MyDiaryOptionType.h"

namespace vantaline {

class BPSymptomsView : public platform::ui::MessageView,
                       public platform::ui::CollectionViewDataSource,
                       public platform::ui::CollectionViewDelegate {
 public:
  static constexpr double chipHeight = 90;
  static constexpr double freeTextChipHeight = 50;
  static constexpr double defaultWidth = 335;
  static constexpr double defaultHeight = 420;

  // Declares the outlets; create() also loads the content.
  BPSymptomsView();
  static std::shared_ptr<BPSymptomsView> create(
      platform::ui::Rect frame = platform::ui::Rect(0, 0, defaultWidth, defaultHeight));

  std::shared_ptr<platform::ui::LayoutConstraint> symptomsViewWidthConstraint;
  std::shared_ptr<platform::ui::CollectionView> symptomCollectionView;
  std::shared_ptr<platform::ui::Label> diaryTitleLabel;

  SymptomsViewModel viewModel;
  ConsumedViewModel consumedViewModel;
  // Centred, dimmed with "#21223A" at 0.7.
  platform::ui::MessageConfig popupConfig;
  std::function<void()> didDismissSymptomsView;
  MyDiaryOptionType diaryOptionType = MyDiaryOptionType::symptoms;
  BloodPressure bpReading;
  int64_t bpReadingSymptomsCount = 0;

  // Day mode: the day's recorded symptoms.
  void showSymptoms(platform::Date forDay);
  // Reading mode: the reading's entries.
  void show(const BloodPressure& reading);
  // The close button: takes the pop-up down, then didDismissSymptomsView.
  void closeButtonPressed();

  // The grid of the mode's list.
  DiaryGridLayout gridLayout() const;
  platform::ui::Size chipSize(platform::ui::IndexPath indexPath) const;
  platform::ui::EdgeInsets sectionInset(int section) const;

  int numberOfSections(platform::ui::CollectionView&) override;
  int numberOfItemsInSection(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItemAt(
      platform::ui::CollectionView& collectionView,
      platform::ui::IndexPath indexPath) override;
  platform::ui::Size sizeForItemAt(platform::ui::CollectionView&,
                                   platform::ui::IndexPath indexPath) override;
  std::optional<platform::ui::EdgeInsets> insetForSectionAt(platform::ui::CollectionView&,
                                                            int section) override;

 private:
  enum class Source { daySymptoms, readingSymptoms, readingConsumed };
  Source source() const;
  double gridWidth() const;
  void setUp();
  void applyTitleAndWidth();
  void reload();
};

}  // namespace vantaline
