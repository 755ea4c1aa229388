// The bytes are read as treasure.dat and as treasureex.dat. Every extended
// table that loads must survive the inline form: written, read back and
// written again, the two texts are the same.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/data_file.h"
#include "framework/vp_list.h"
#include "gamedata/treasure.h"
#include "gamedata/treasure_ex.h"

namespace {

// Larger lists would only measure the allocator.
constexpr long kMaxListCount = 1 << 16;

std::string TempPath(const char* name) {
  char pattern[64];
  snprintf(pattern, sizeof pattern, "/tmp/%s_XXXXXX", name);
  int fd = mkstemp(pattern);
  if (fd < 0) abort();
  close(fd);
  return pattern;
}

const std::string& InputPath() {
  static const std::string path = TempPath("treasure_fuzz");
  return path;
}

const std::string& TablePath() {
  static const std::string path = TempPath("treasure_fuzz_table");
  return path;
}

void WriteFile(const std::string& path, const void* data, size_t size) {
  FILE* out = fopen(path.c_str(), "wb");
  if (!out) abort();
  fwrite(data, 1, size, out);
  fclose(out);
}

int HasLargeList(const uint8_t* data, size_t size) {
  std::string text(reinterpret_cast<const char*>(data), size);
  for (size_t at = text.find("LIST:"); at != std::string::npos; at = text.find("LIST:", at + 1))
    if (std::labs(strtol(text.c_str() + at + 5, nullptr, 10)) > kMaxListCount) return 1;
  return 0;
}

std::string Inline(const CGTreasureExTable* table) {
  char* text = nullptr;
  size_t length = 0;
  FILE* out = open_memstream(&text, &length);
  if (SaveTreasureExTable(out, table, "TRTAB") != 1) abort();
  fclose(out);
  std::string written(text, length);
  free(text);
  return written;
}

void CheckInlineRoundTrip(const CGTreasureExTable* table) {
  std::string first = Inline(table);
  WriteFile(TablePath(), first.data(), first.size());
  CDataFile reader;
  if (!reader.Open(TablePath().c_str()) || !reader.NextKeyword()) abort();
  CGTreasureExTable* back = LoadTreasureExTable(&reader);
  if (!back) abort();
  if (Inline(back) != first) abort();
  delete back;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // The loaders report on the console, which is standard output here.
  if (!freopen("/dev/null", "w", stdout)) abort();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (HasLargeList(data, size)) return 0;
  WriteFile(InputPath(), data, size);

  CVPList* simple = nullptr;
  LoadTreasureDefs(&simple, InputPath().c_str());
  FreeTreasureList(simple);

  CVPList* tables = LoadTreasureExDefs(InputPath().c_str());
  if (tables) {
    for (int index = 0; index < tables->GetSize(); ++index)
      if (auto* table = static_cast<CGTreasureExTable*>(tables->GetAt(index))) CheckInlineRoundTrip(table);
  }
  FreeTreasureExList(tables);
  return 0;
}
