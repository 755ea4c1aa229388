#include "tools/cheat/conv_count_list.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "framework/files/atomic_file.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"

int CGConvCountResultList::Init(int n) {
  if (n <= 0) {
    TDPrintLine("ERROR (CGConvCountResultList::Init): Invalid list size %d", n);
    return 0;
  }
  try {
    pairs_.assign(static_cast<size_t>(n), CGConvCountPair{});
  } catch (const std::bad_alloc&) {
    TDPrintLine("ERROR (CGConvCountResultList::Init): Could not allocate list element size %d", n);
    return 0;
  }
  taken_ = 0;
  positions_.clear();
  return 1;
}

CGConvCountPair* CGConvCountResultList::FindOrAdd(uint16_t id) {
  if (CGConvCountPair* pair = Find(id)) return pair;
  const size_t first = pairs_.size();
  try {
    if (taken_ == first) pairs_.resize(first + kConvCountGrowth);
    // Id 0 marks a free pair: it is handed out and stays free.
    if (id != 0) positions_.emplace(id, taken_);
  } catch (const std::bad_alloc&) {
    TDPrintLine("ERROR (CGConvCountResultList::FindOrAdd): Could not allocate new realloc list element size %d",
                static_cast<int>(first + kConvCountGrowth));
    return nullptr;
  }
  CGConvCountPair& pair = pairs_[taken_];
  if (id == 0) return &pair;
  pair.id = id;
  ++taken_;
  return &pair;
}

CGConvCountPair* CGConvCountResultList::Find(uint16_t id) {
  if (id == 0) return nullptr;
  const auto found = positions_.find(id);
  return found == positions_.end() ? nullptr : &pairs_[found->second];
}

int OutputCGConvCountResultList(CGConvCountResultList* list, const char* path, int first, int last, int show) {
  if (!list) {
    TDPrintLine("ERROR(OutputCGConvCountResultList): Missing param(s)");
    return 0;
  }
  CAtomicFile file;
  if (path) {
    if (!CheckNoSaveReplaced(path, "OutputCGConvCountResultList")) return 0;
    if (!file.Open(path)) {
      TDPrintLine("ERROR (OutputCGConvCountResultList): Could not open %s", path);
      return 0;
    }
    fprintf(file.Get(), "LIST: %d\n", list->GetSize());
  }
  // An int counter, so a range that ends at the last 16-bit id still ends.
  for (int id = first < 1 ? 1 : first; id <= last && id <= UINT16_MAX; ++id) {
    const CGConvCountPair* pair = list->Find(FitCode<uint16_t>(id));
    if (!pair) continue;
    if (show) TDPrintLine("%d: %d", id, pair->count);
    if (path) fprintf(file.Get(), "%d: %d\n", id, pair->count);
  }
  if (path && !file.Commit()) {
    TDPrintLine("ERROR (OutputCGConvCountResultList): Could not open %s", path);
    return 0;
  }
  return 1;
}

namespace {

// "<id>:" with a plain decimal id of 1 to 65535; 0 for anything else.
int ParseIdWord(const char* word, uint16_t* id) {
  const size_t length = strlen(word);
  if (length < 2 || word[length - 1] != ':') return 0;
  long value = 0;
  for (size_t i = 0; i + 1 < length; ++i) {
    if (!IsDigitChar(word[i])) return 0;
    value = value * 10 + (word[i] - '0');
    if (value > UINT16_MAX) return 0;
  }
  if (value < 1) return 0;
  *id = FitCode<uint16_t>(value);
  return 1;
}

// A count of at least 1 that fits 32 bits, the whole word a number.
int ParseCount(const char* word, int32_t* count) {
  errno = 0;
  char* end = nullptr;
  const long long value = strtoll(word, &end, 10);
  if (errno != 0 || end == word || *end != '\0' || value < 1 || value > INT32_MAX) return 0;
  *count = static_cast<int32_t>(value);
  return 1;
}

}  // namespace

int TotalAccumConvCountFile(CGConvCountResultList* total, const char* path, int* smallest, int* largest) {
  DebugMsg("Total accumulating conv count result file");
  if (!total || !smallest || !largest || !path) {
    TDPrintLine("ERROR(TotalAccumConvCountFile): Missing param(s)");
    return 0;
  }
  CDataFile file;
  if (!file.Open(path)) {
    TDPrintLine("ERROR(TotalAccumConvCountFile): Could not open %s", path);
    return 0;
  }
  long long size = -1;
  for (const char* keyword = file.NextKeyword(); keyword; keyword = file.NextKeyword()) {
    if (strcmp(keyword, "LIST:") == 0) {
      const char* word = file.ReadArg();
      size = word ? strtoll(word, nullptr, 10) : 0;
      file.SkipLine();
      break;
    }
    file.SkipLine();
  }
  if (size < 0) return 1;  // no LIST: line, nothing to add
  // The LIST: value only sizes the first list, which grows as ids come. A
  // list of 16-bit ids never needs more pairs than there are ids, and a
  // damaged file's huge number must not take gigabytes and minutes to clear.
  if (size > kMaxIdListCount) size = kMaxIdListCount;
  if (total->GetSize() == 0 && !total->Init(size < kConvCountGrowth ? kConvCountGrowth : static_cast<int>(size)))
    return 0;
  for (const char* keyword = file.NextKeyword(); keyword; keyword = file.NextKeyword()) {
    uint16_t id = 0;
    if (!ParseIdWord(keyword, &id)) {
      file.SkipLine();
      continue;
    }
    const char* word = file.ReadArg();
    if (!word) {
      TDPrintLine("ERROR(TotalAccumConvCountFile): Invalid entry");
      return 0;
    }
    const std::string countText = word;
    int32_t count = 0;
    if (!ParseCount(countText.c_str(), &count)) {
      TDPrintLine("ERROR(TotalAccumConvCountFile): Invalid entry value \"%s\"", countText.c_str());
      return 0;
    }
    CGConvCountPair* pair = total->FindOrAdd(id);
    if (!pair) {
      TDPrintLine("ERROR(TotalAccumConvCountFile): Could not add entry for %d", id);
      return 0;
    }
    // The total saturates rather than wrapping into a negative count.
    pair->count = count > INT32_MAX - pair->count ? INT32_MAX : pair->count + count;
    if (*smallest == 0 || id < *smallest) *smallest = id;
    if (id > *largest) *largest = id;
    file.SkipLine();
  }
  return 1;
}
