// The bytes are read as a conversation-count file and added into a total. A
// total that is taken must survive the writer: written and read back into a
// fresh total, it holds the same counts for every id, all of them above 0.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "tools/cheat/conv_count_list.h"

namespace {

std::string g_input, g_output;

void CheckSameCounts(CGConvCountResultList& a, CGConvCountResultList& b, int smallest, int largest) {
  for (int id = smallest; id <= largest && id > 0; ++id) {
    const CGConvCountPair* first = a.Find(static_cast<uint16_t>(id));
    const CGConvCountPair* second = b.Find(static_cast<uint16_t>(id));
    if (!first != !second) abort();
    if (first && (first->count < 1 || first->count != second->count)) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  g_input = FuzzTempFile("conv_count_in");
  g_output = FuzzTempFile("conv_count_out");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(g_input, data, size);
  CGConvCountResultList total;
  int smallest = 0, largest = 0;
  if (!TotalAccumConvCountFile(&total, g_input.c_str(), &smallest, &largest) || smallest == 0) return 0;
  if (largest < smallest) abort();
  if (!OutputCGConvCountResultList(&total, g_output.c_str(), smallest, largest, 0)) abort();
  CGConvCountResultList again;
  int smallest2 = 0, largest2 = 0;
  if (!TotalAccumConvCountFile(&again, g_output.c_str(), &smallest2, &largest2)) abort();
  if (smallest2 != smallest || largest2 != largest) abort();
  CheckSameCounts(total, again, smallest, largest);
  return 0;
}
