// The bytes are read as treasure.dat and as treasureex.dat. Every extended
// table that loads must survive the inline form: written, read back and
// written again, the two texts are the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz_support.h"

#include "framework/files/data_file.h"
#include "framework/containers/vp_list.h"
#include "gamedata/tables/treasure.h"
#include "gamedata/tables/treasure_ex.h"

namespace {

// Made once per run and removed at its end.
const std::string kInputPath = FuzzTempFile("treasure_fuzz");
const std::string kTablePath = FuzzTempFile("treasure_fuzz_table");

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
  FuzzWriteFile(kTablePath, first);
  CDataFile reader;
  if (!reader.Open(kTablePath.c_str()) || !reader.NextKeyword()) abort();
  CGTreasureExTable* back = LoadTreasureExTable(&reader);
  if (!back) abort();
  if (Inline(back) != first) abort();
  delete back;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);

  CVPList* simple = nullptr;
  LoadTreasureDefs(&simple, kInputPath.c_str());
  FreeTreasureList(simple);

  CVPList* tables = LoadTreasureExDefs(kInputPath.c_str());
  if (tables) {
    for (int index = 0; index < tables->GetSize(); ++index)
      if (auto* table = static_cast<CGTreasureExTable*>(tables->GetAt(index))) CheckInlineRoundTrip(table);
  }
  FreeTreasureExList(tables);
  return 0;
}
