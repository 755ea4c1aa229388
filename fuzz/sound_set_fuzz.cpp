// SSET.dat read from arbitrary text in a temporary data directory that holds
// a few small wave files, on the headless platform's recording device.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "framework/sound/sound_set.h"
#include "platform/startup.h"
#include "platform/timers.h"

namespace {
std::string g_dir;

void Put(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// 8-bit mono at 8000 Hz with n data bytes.
std::string Wave(uint32_t n) {
  std::string file = "RIFF";
  Put(&file, 36 + n, 4);
  file += "WAVEfmt ";
  Put(&file, 16, 4);
  Put(&file, 1, 2);
  Put(&file, 1, 2);
  Put(&file, 8000, 4);
  Put(&file, 8000, 4);
  Put(&file, 1, 2);
  Put(&file, 8, 2);
  file += "data";
  Put(&file, n, 4);
  file.append(n, '\x80');
  return file;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LaunchOptions options;
  options.headless = 1;
  if (!plat::Init(&options)) abort();
  g_dir = FuzzTempDir("tq_sset_fuzz");
  for (int id = 1; id <= 4; ++id)
    FuzzWriteFile(g_dir + "/" + std::to_string(id) + ".wav", Wave(static_cast<uint32_t>(id * 16)));
  FuzzWriteFile(g_dir + "/5.wav", "RIFF");  // refused
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(g_dir + "/SSET.dat", data, size);
  CVPIList* set = LoadCreateSoundSet(g_dir.c_str(), "SSET.dat");
  if (set) {
    for (int i = 0; i < set->GetSize(); ++i) PlaySoundObject(static_cast<CWaveSound*>(set->GetAt(i)), 2);
    plat::Sleep(10);
  }
  DeleteSoundSet(set);
  return 0;
}
