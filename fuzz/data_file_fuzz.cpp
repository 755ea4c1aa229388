// The bytes become a data file read through CDataFile: each keyword is
// answered by the reader its table row names (an unknown keyword by the row
// its characters hash to), so the readers meet each other's leftovers.
// Written sized arrays must read back unchanged.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_support.h"

#include "framework/files/data_file.h"
#include "framework/files/text_cursor.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"

namespace {

// Made once per run and removed at its end.
const std::string kInputPath = FuzzTempFile("data_file_fuzz");

constexpr uint16_t kMaxRoundTripWords = 4096;

// A line of a dozen bytes can size an array of 65,535 entries, allocated and
// cleared: a few such arrays reach the reader's every path, thousands only
// clear memory (they held the target near 150 inputs a second).
constexpr int kMaxSizedArrays = 2;
int g_sizedArraysLeft = 0;
// Each include opens and reads the input file again; a few meet every path.
constexpr int kMaxIncludes = 4;
int g_includesLeft = 0;
// FindSection rewinds the file. A few rewinds reach every reader again; more
// only repeat the same reads (a page of 65,535-entry lists costs ~100 ms).
constexpr int kMaxRewinds = 4;
int g_rewindsLeft = 0;

int Take(int* left) {
  if (*left == 0) return 0;
  --*left;
  return 1;
}

void RoundTrip(CDataFile& file) {
  if (!Take(&g_sizedArraysLeft)) return;
  uint16_t* values = nullptr;
  uint16_t allocated = 0;
  if (!ReadSizedWordArraySW(file.GetFile(), &values, 0, &allocated, nullptr)) return;
  // The array itself is read whatever its size. Writing it back costs the
  // harness, not the reader, a second per input near the writer's 16-bit
  // limit under the sanitizers, so only arrays of a few thousand go round.
  if (allocated <= kMaxRoundTripWords) {
    char* written = nullptr;
    size_t length = 0;
    FILE* out = open_memstream(&written, &length);
    WriteSizedWordArray(out, values, static_cast<int16_t>(allocated));
    fclose(out);
    CTextCursor in;
    in.SetBytes(std::string(written, length));
    free(written);
    uint16_t* back = nullptr;
    uint16_t backCount = 0;
    if (!ReadSizedWordArraySW(&in, &back, 0, &backCount, nullptr) || backCount != allocated ||
        memcmp(back, values, allocated * sizeof *values) != 0)
      abort();
    delete[] back;
  }
  delete[] values;
}

struct Row {
  const char* keyword;
  void (*read)(CDataFile& file);
};

const Row kRows[] = {
    {"LINE:", [](CDataFile& f) { f.ReadLine(); }},
    {"ARG:", [](CDataFile& f) { f.ReadArg(); }},
    {"TOKEN:", [](CDataFile& f) { f.ReadToken(); }},
    {"INT:", [](CDataFile& f) { f.ReadInt(nullptr); }},
    {"USHORT:", [](CDataFile& f) { f.ReadUShort(nullptr); }},
    {"SHORT:", [](CDataFile& f) { f.ReadShort(nullptr); }},
    {"BYTE:", [](CDataFile& f) { f.ReadByte(nullptr); }},
    {"QUOTE:", [](CDataFile& f) { free(ReadQuotedString(f.GetFile())); }},
    {"NAME:", [](CDataFile& f) { free(ReadArgString(f.GetFile())); }},
    {"SEMI:", [](CDataFile& f) { ReadToSemicolon(f.GetFile()); }},
    {"WORDS:",
     [](CDataFile& f) {
       uint16_t* a = nullptr;
       int16_t n = 0;
       ReadSizedWordArray(f.GetFile(), &a, &n, 1000);
       delete[] a;
     }},
    {"BYTES:",
     [](CDataFile& f) {
       uint8_t* a = nullptr;
       int16_t n = 0;
       ReadSizedByteArray(f.GetFile(), &a, &n, 1000);
       delete[] a;
     }},
    {"SKILLS:",
     [](CDataFile& f) {
       if (!Take(&g_sizedArraysLeft)) return;
       uint8_t* a = nullptr;
       ReadSizedByteArraySW(f.GetFile(), &a, 0, nullptr, nullptr, 3);
       delete[] a;
     }},
    {"SPELLS:", RoundTrip},
    {"SECTION:",
     [](CDataFile& f) {
       if (!Take(&g_rewindsLeft)) return;
       char out[32];
       if (const char* name = f.ReadArg()) FindSection(f.GetFile(), std::string(name).c_str(), out, sizeof out);
     }},
    {"FIND:",
     [](CDataFile& f) {
       if (const char* name = f.ReadArg()) f.FindKeyword(std::string(name).c_str());
     }},
    {"INCLUDE:",
     [](CDataFile& f) {
       f.SkipLine();
       if (Take(&g_includesLeft)) f.Include(kInputPath.c_str());
     }},
    {"ILIST:",
     [](CDataFile& f) {
       f.ReadIList();
     }},
    {"VPLIST:",
     [](CDataFile& f) {
       f.ReadVPList(0);
     }},
    {"INTO:",
     [](CDataFile& f) {
       CVPList list;
       f.ReadVPListIntoChecked(&list);
     }},
};
constexpr unsigned kRowCount = sizeof kRows / sizeof kRows[0];

const Row& RowFor(const char* keyword) {
  unsigned hash = 0;
  for (const Row& row : kRows)
    if (strcmp(row.keyword, keyword) == 0) return row;
  for (const char* c = keyword; *c; ++c) hash = hash * 31 + static_cast<unsigned char>(*c);
  return kRows[hash % kRowCount];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile(kInputPath, data, size);

  CDataFile file;
  if (!file.Open(kInputPath.c_str())) return 0;
  // FindSection rewinds the file, so the keywords read are bounded too.
  g_rewindsLeft = kMaxRewinds;
  g_sizedArraysLeft = kMaxSizedArrays;
  g_includesLeft = kMaxIncludes;
  for (size_t budget = 64 + size; budget > 0; --budget) {
    const char* keyword = file.NextKeyword();
    if (!keyword) break;
    RowFor(keyword).read(file);
    file.SkipLine();
  }
  return 0;
}
