#include "framework/utilities/map_context.h"

namespace {

// The engine runs on one thread; the count only grows.
uint64_t& ContextSerial() {
  static uint64_t serial = 1;
  return serial;
}

}  // namespace

uint64_t CurrentContextSerial() { return ContextSerial(); }

void BeginNewContext() { ++ContextSerial(); }
