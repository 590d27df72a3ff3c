// TransferredModels: the models of one data kind as they travel in a transfer dictionary. The
// device-connectivity layer puts a list of models (or, for a thermometer, one model) into a
// platform::Value as one of these objects; the save path takes them out by their class.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/foundation/Object.h"
#include "platform/foundation/Value.h"

namespace vantaline {

template <typename T>
class TransferredModels : public platform::Object {
 public:
  explicit TransferredModels(std::vector<T> models) : models(std::move(models)) {}
  std::vector<T> models;
};

template <typename T>
class TransferredModel : public platform::Object {
 public:
  explicit TransferredModel(T model) : model(std::move(model)) {}
  T model;
};

template <typename T>
platform::Value transferredList(std::vector<T> models) {
  return platform::Value(std::make_shared<TransferredModels<T>>(std::move(models)));
}

template <typename T>
platform::Value transferredValue(T model) {
  return platform::Value(std::make_shared<TransferredModel<T>>(std::move(model)));
}

// The list of T a value holds, or nothing when it holds anything else.
template <typename T>
const std::vector<T>* transferredModels(const platform::Value& value) {
  auto list = value.objectAs<TransferredModels<T>>();
  return list ? &list->models : nullptr;
}

// The one T a value holds, or nothing when it holds anything else (a list included).
template <typename T>
const T* transferredModel(const platform::Value& value) {
  auto one = value.objectAs<TransferredModel<T>>();
  return one ? &one->model : nullptr;
}

}  // namespace vantaline
