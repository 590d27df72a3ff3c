/*
 * Takes read requests for Bluetooth peripherals, hands each accepted one to its own
 * ParamReaderImpl and returns the outcome on the delivery queue. The impl stays in impls_ while it
 * runs, and a request whose impl equals one in that set is refused as busy. Bad arguments throw at
 * once, whereas a busy peripheral is reported through the completion. mutex_ guards both the queue
 * and the set.
 */
#include "DIParamReader.h"

#include "DIError.h"
#include "ParamReaderImpl.h"
#include "platform/bluetooth/Peripheral.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/testing/Reset.h"

namespace identra {

namespace paramreaderentry {

constexpr double kDefaultTimeLimit = 5.0;
constexpr const char* kReadOperation =
    "-[DIParamReader readParams:fromPeripheral:withCompletion:timeLimit:]";

[[noreturn]] void raiseInvalidArgument(const char* what) {
  throw platform::Exception("NSInvalidArgumentException", std::string(kReadOperation) + what);
}

}  // namespace paramreaderentry

// Hash and equality come from the impl, not from its address. Compared by pointer, each new impl
// would be unique and no request could be refused. Both dereference, so the set must not hold
// null.
size_t DIParamReader::ImplHash::operator()(const std::shared_ptr<ParamReaderImpl>& impl) const {
  return impl->hash();
}

bool DIParamReader::ImplEqual::operator()(const std::shared_ptr<ParamReaderImpl>& a,
                                          const std::shared_ptr<ParamReaderImpl>& b) const {
  return a->isEqual(*b);
}

std::shared_ptr<DIParamReader> DIParamReader::sharedParamReader() {
  // Made once, never destroyed; the Bluetooth identifiers are made first.
  static const std::shared_ptr<DIParamReader>* shared = [] {
    velmoOptionServiceUUID();
    jorvelLinkServiceUUID();
    systemComCharacteristicUUID();
    auto* reader = new std::shared_ptr<DIParamReader>(new DIParamReader());
    platform::testing::registerReset("identra.DIParamReader", [r = *reader] { r->reset(); });
    return reader;
  }();
  return *shared;
}

std::shared_ptr<DIParamReader> DIParamReader::create() {
  return std::shared_ptr<DIParamReader>(new DIParamReader());
}

DIParamReader::DIParamReader() = default;
DIParamReader::~DIParamReader() = default;

std::shared_ptr<platform::DispatchQueue> DIParamReader::queue() const {
  std::lock_guard lock(mutex_);
  return queue_;
}

void DIParamReader::setQueue(std::shared_ptr<platform::DispatchQueue> queue) {
  std::lock_guard lock(mutex_);
  queue_ = std::move(queue);
}

std::shared_ptr<platform::DispatchQueue> DIParamReader::deliveryQueue() const {
  // The queue is looked up when an outcome is delivered, so setQueue during a read redirects that
  // read's completion. Without a queue the main one is used.
  auto q = queue();
  return q ? q : platform::DispatchQueue::main();
}

void DIParamReader::reset() {
  std::lock_guard lock(mutex_);
  queue_.reset();
  // Outcomes still on their way reach their completion all the same; they just find no entry of
  // their own to remove.
  impls_.clear();
}

void DIParamReader::readParams(const std::optional<std::vector<std::string>>& params,
                               const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                               Completion completion) {
  readParams(params, peripheral, std::move(completion), paramreaderentry::kDefaultTimeLimit);
}

void DIParamReader::readParams(const std::optional<std::vector<std::string>>& params,
                               const std::shared_ptr<platform::bluetooth::Peripheral>& peripheral,
                               Completion completion,
                               double timeLimit) {
  using paramreaderentry::raiseInvalidArgument;
  if (!params || params->empty())
    raiseInvalidArgument(": params cannot be nil or empty");
  if (!peripheral)
    raiseInvalidArgument(": peripheral cannot be nil");
  if (!completion)
    raiseInvalidArgument(": completion cannot be nil");
  if (!(timeLimit > 0))  // NaN fails too
    raiseInvalidArgument(": timeLimit cannot be 0 or negative value");

  auto impl = ParamReaderImpl::create(peripheral, queue());
  bool accepted;
  {
    std::lock_guard lock(mutex_);
    // Test and insertion are one step under the lock, so of two equal requests from different
    // threads only one gets in.
    accepted = impls_.insert(impl).second;
  }
  if (!accepted) {
    // deliveryQueue() locks the mutex itself, hence the scope that ends above. The refusal is
    // queued like a normal outcome.
    deliveryQueue()->async([peripheral, completion = std::move(completion)] {
      completion(peripheral, std::nullopt, makeDIError(kDIErrorProcessing));
    });
    return;
  }

  // Holds the reader while the read runs; hands the outcome to the delivery queue, where the
  // peripheral is freed before the caller hears of it.
  auto deliver = [self = shared_from_this(), weakImpl = std::weak_ptr<ParamReaderImpl>(impl),
                  completion = std::move(completion)](
                     const std::shared_ptr<platform::bluetooth::Peripheral>& p,
                     const std::optional<platform::Dictionary>& values,
                     const std::optional<platform::Error>& error) {
    self->deliveryQueue()->async([self, weakImpl, completion, p, values, error] {
      if (auto finished = weakImpl.lock()) {
        std::lock_guard lock(self->mutex_);
        auto it = self->impls_.find(finished);
        // The entry found may be equal without being this impl. If reset() runs during read A and
        // an equal read B is accepted, A's outcome finds B here and must leave it in place.
        if (it != self->impls_.end() && *it == finished)
          self->impls_.erase(it);
      }
      // Runs with the lock released and the entry gone, so the completion may start another read
      // of the same peripheral straight away.
      completion(p, values, error);
    });
  };
  impl->readParams(*params, std::move(deliver), timeLimit);
}

}  // namespace identra
