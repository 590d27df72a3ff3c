#include "ui/DispatchOnMain.h"

#include "platform/dispatch/DispatchQueue.h"

namespace vantaline {

void dispatchOnMain(std::function<void()> block) {
  platform::DispatchQueue::main()->async(std::move(block));
}

void dispatchOnMain(double afterSeconds, std::function<void()> block) {
  platform::DispatchQueue::main()->asyncAfter(afterSeconds, std::move(block));
}

}  // namespace vantaline
