// The two orders of the pairing flow's device-model lists: by the digits of the model's
// identifier or of its name ("BP7600" gives "7600"), compared as numbers (10 before 785 before
// 7600), stably: models whose digits compare equal keep their order, and a model without digits
// comes first. An EMEA user sees the identifier order, every other user the name order.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "devices/registry/PairDeviceModel.h"
#include "ui/NumericSort.h"
#include "ui/TextValidation.h"

namespace vantaline {

namespace pairingorder {

inline void sortByDigitsOf(std::vector<std::shared_ptr<PairDeviceModel>>& models,
                           std::string PairDeviceModel::*field) {
  stableSortByNumericKey<std::shared_ptr<PairDeviceModel>>(
      models, [field](const std::shared_ptr<PairDeviceModel>& model) {
        return model ? digitsOnly((*model).*field) : std::string();
      });
}

}  // namespace pairingorder

inline void sortDeviceModelsByIdentifierDigits(
    std::vector<std::shared_ptr<PairDeviceModel>>& models) {
  pairingorder::sortByDigitsOf(models, &PairDeviceModel::identifier);
}

inline void sortDeviceModelsByNameDigits(std::vector<std::shared_ptr<PairDeviceModel>>& models) {
  pairingorder::sortByDigitsOf(models, &PairDeviceModel::name);
}

// The identifier order for an EMEA country, else the name order.
inline void sortDeviceModels(std::vector<std::shared_ptr<PairDeviceModel>>& models, bool emea) {
  if (emea)
    sortDeviceModelsByIdentifierDigits(models);
  else
    sortDeviceModelsByNameDigits(models);
}

}  // namespace vantaline
