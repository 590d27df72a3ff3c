/*
 * Builds report configurations around a private copy of the recording; copy() goes through
 * create() and so copies the recording again.
 */
#include "KVQPDFConfig.h"

namespace ritmova {

std::shared_ptr<KVQPDFConfig> KVQPDFConfig::create(const std::shared_ptr<const KVQEcgRecord>& ecg) {
  if (!ecg)
    return nullptr;
  const std::string uuid = ecg->uuid();
  if (uuid.empty())
    return nullptr;
  auto config = std::make_shared<KVQPDFConfig>();
  config->setEcgRecord(ecg);
  if (auto recordingConfig = ecg->config())
    config->filterType_ = recordingConfig->filterType;
  config->fileName_ = "ecg-" + uuid + ".pdf";
  return config;
}

void KVQPDFConfig::setEcgRecord(const std::shared_ptr<const KVQEcgRecord>& ecg) {
  ecgRecord_ = ecg ? ecg->copy() : nullptr;
}

std::shared_ptr<KVQPDFConfig> KVQPDFConfig::copy() const {
  auto copy = create(ecgRecord_);
  if (!copy)
    return nullptr;
  // create() has filled in defaults taken from the recording, so each setting, the file name
  // included, is written over them. A new field left out here would lose its value in copies.
  copy->metadata_ = metadata_;
  copy->filterType_ = filterType_;
  copy->xScale_ = xScale_;
  copy->yScale_ = yScale_;
  copy->paperSize_ = paperSize_;
  copy->fileName_ = fileName_;
  copy->logoName_ = logoName_;
  return copy;
}

}  // namespace ritmova
