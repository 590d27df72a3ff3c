// WeightScalePairingSelectionViewController: the scale models of the catalogue (category 1), the
// primary ones first, each group in catalogue order. A multi-user scale whose personal details are
// incomplete goes to the body-composition details (even while a transfer runs); otherwise a running
// transfer is refused with "def_readings_transfer_wait"; else the pairing intro with the same view
// type. Skip (add) leads to the dashboard with "isPairFlowToDashboard" set; Cancel (edit) only
// dismisses. Made from the storyboard "Pairing"; views built in code. Main thread only.
#pragma once

#include <memory>
#include <vector>

#include "devices/pairing/PairingScenes.h"
#include "platform/ui/TableView.h"

namespace vantaline {

class PairingPersonalDetails;

class WeightScalePairingSelectionViewController : public PairingSceneBase,
                                                  public platform::ui::TableViewDataSource,
                                                  public platform::ui::TableViewDelegate {
 public:
  WeightScalePairingSelectionViewController();

  std::vector<std::shared_ptr<PairDeviceModel>> deviceModels;
  std::shared_ptr<PairingPersonalDetails> personalDetails;
  std::shared_ptr<platform::ui::TableView> weightScaleTableView;

  // The scales of the catalogue in the screen's order.
  static std::vector<std::shared_ptr<PairDeviceModel>> scaleModels(
      const std::vector<std::shared_ptr<PairDeviceModel>>& catalogue);

  void viewDidLoad() override;
  void viewWillLayoutSubviews() override;

  int numberOfRowsInSection(platform::ui::TableView&, int section) override;
  std::shared_ptr<platform::ui::TableViewCell> cellForRowAt(platform::ui::TableView& table,
                                                            platform::ui::IndexPath ip) override;
  void didSelectRowAt(platform::ui::TableView& table, platform::ui::IndexPath ip) override;
  double heightForRowAt(platform::ui::TableView&, platform::ui::IndexPath) override { return 96; }

  void skipButtonAction();
};

// Pushes the personal details a model needs (the body-composition ones for a scale) with the
// pairing view type ("pair" unless the flow adds a device, then "initial"); false when the screen
// cannot be made.
bool showPairingPersonalDetails(BaseViewController& from,
                                const std::shared_ptr<PairDeviceModel>& model,
                                PairingViewType viewType);

}  // namespace vantaline
