/*
 * Takes over the GATT interface pointer for the drivers' shared base and defines its destructor.
 */
#include "stp/ZKMSigBase.h"

#include <utility>

namespace velmo {

ZKMSigBase::ZKMSigBase(std::shared_ptr<ZKMBleGattInterface> gattInterface)
    : mZkmBleGatt_(std::move(gattInterface)) {}

ZKMSigBase::~ZKMSigBase() = default;

}  // namespace velmo
