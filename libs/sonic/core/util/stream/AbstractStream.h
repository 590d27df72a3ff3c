// AbstractStream: a stage with input type In and output type Out. It keeps its downstream stages
// in chaining order and hands each output block to all of them, in that order, by reference
// (putNext). Chaining checks types: the next stage must take Out, or be a stage for unsigned bytes
// (or blocks of them) behind a stage that makes signed bytes (or blocks of them: the same buffer
// is handed on); anything else throws invalid_argument. Chaining happens while the graph is built,
// before data flows.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "core/util/Array.h"
#include "core/util/stream/Stream.h"

namespace sonolink {

namespace streamlink {

// How a block of type Out reaches a stage, found when chaining; empty when that stage takes
// neither Out nor a type Out may be handed to.
template <typename Out>
std::function<int(Out&)> inputFor(Stream& next) {
  if (auto* input = dynamic_cast<StreamInput<Out>*>(&next))
    return [input](Out& out) { return input->put(out); };
  if constexpr (std::is_same_v<Out, int8_t>) {
    // A bit travels as a signed byte into a stage declared for an unsigned byte; it is 0 or 1.
    if (auto* input = dynamic_cast<StreamInput<uint8_t>*>(&next)) {
      return [input](int8_t& out) {
        auto bit = static_cast<uint8_t>(out);
        return input->put(bit);
      };
    }
  }
  if constexpr (std::is_same_v<Out, Array<int8_t>>) {
    // Bits travel as signed bytes into stages declared for unsigned bytes; the values are 0 and 1.
    if (auto* input = dynamic_cast<StreamInput<Array<uint8_t>>*>(&next)) {
      return [input](Array<int8_t>& out) {
        Array<uint8_t> bytes;
        bytes.data = std::reinterpret_pointer_cast<uint8_t[]>(out.data);
        bytes.length = out.length;
        return input->put(bytes);
      };
    }
  }
  return {};
}

}  // namespace streamlink

template <typename In, typename Out>
class AbstractStream : public Stream, public StreamInput<In> {
 public:
  std::shared_ptr<Stream> chain(std::shared_ptr<Stream> next) override {
    if (!next)
      throw std::invalid_argument(std::string(TAG()) + ": no stage to chain");
    auto input = streamlink::inputFor<Out>(*next);
    if (!input) {
      throw std::invalid_argument(std::string(TAG()) + ": " + next->TAG() +
                                  " does not take this stage's output");
    }
    nextStreams.push_back(next);
    nextInputs.push_back(std::move(input));
    return next;
  }

  // Hands out to every downstream stage in chaining order; one code per stage, in that order.
  virtual Array<int> putNext(Out& out) {
    Array<int> codes(static_cast<int>(nextInputs.size()));
    for (int i = 0; i < codes.length; ++i)
      codes.data[i] = nextInputs[static_cast<size_t>(i)](out);
    return codes;
  }

  int put(In& in) override = 0;
  // The stage's work on one block.
  virtual int process(In& in) = 0;

  // Shuts every downstream stage down in chaining order and lets go of them.
  void shutdown() override {
    for (auto& next : nextStreams)
      next->shutdown();
    nextStreams.clear();
    nextInputs.clear();
  }

  const char* TAG() const override { return "AbstractStream"; }

 protected:
  // The first code of a putNext answer, 0 when there is none.
  static int firstCode(const Array<int>& codes) { return codes.length > 0 ? codes.data[0] : 0; }

  std::vector<std::shared_ptr<Stream>> nextStreams;

 private:
  std::vector<std::function<int(Out&)>> nextInputs;
};

}  // namespace sonolink
