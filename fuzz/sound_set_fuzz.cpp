// SSET.dat read from arbitrary text in a temporary data directory that holds
// a few small wave files, on the headless platform's recording device.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/sound_set.h"
#include "platform/platform.h"

namespace {
std::string g_dir;

void WriteFile(const std::string& path, const void* bytes, size_t size) {
  FILE* file = fopen(path.c_str(), "wb");
  if (!file) abort();
  fwrite(bytes, 1, size, file);
  fclose(file);
}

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

// A slot count this large only measures the allocator.
int HugeSetSize(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = text.find("SS:"); at != std::string::npos; at = text.find("SS:", at + 1)) {
    long long count = strtoll(text.c_str() + at + 3, nullptr, 10);
    if (count > 100000) return 1;
  }
  return 0;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  LaunchOptions options;
  options.headless = 1;
  if (!plat::Init(&options)) abort();
  char pattern[] = "/tmp/tq_sset_fuzz_XXXXXX";
  if (!mkdtemp(pattern)) abort();
  g_dir = pattern;
  for (int id = 1; id <= 4; ++id) {
    std::string wave = Wave(static_cast<uint32_t>(id * 16));
    WriteFile(g_dir + "/" + std::to_string(id) + ".wav", wave.data(), wave.size());
  }
  WriteFile(g_dir + "/5.wav", "RIFF", 4);  // refused
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (HugeSetSize(data, size)) return 0;
  WriteFile(g_dir + "/SSET.dat", data, size);
  CVPIList* set = LoadCreateSoundSet(g_dir.c_str(), "SSET.dat");
  if (set) {
    for (int i = 0; i < set->GetSize(); ++i) PlaySoundObject(static_cast<CWaveSound*>(set->GetAt(i)), 2);
    plat::Sleep(10);
  }
  DeleteSoundSet(set);
  return 0;
}
