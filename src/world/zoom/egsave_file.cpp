// egsave<m>.dat: reader and writer side by side.
#include "world/zoom/egsave_file.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/containers/linked_lists.h"
#include "framework/files/atomic_file.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/files.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "gamedata/saves/save_area.h"
#include "platform/files.h"
#include "world/zoom/zm_enc_info.h"

// Saver, loader and damage check all build the path here, so they cannot come to look at different
// files for the same map.
std::string EgsavePath(int dataSet, uint16_t mapID) {
  return FormatSaveFilePath(FitCode<uint16_t>(dataSet), "egsave", mapID, ".dat");
}

namespace {

// Frees the infos along with the nodes, so each early return in the loader drops a half-read list
// whole.
struct ListFree {
  void operator()(CVPILinkedList* list) const { FreeZMEncList(list); }
};
using ListPtr = std::unique_ptr<CVPILinkedList, ListFree>;

}  // namespace

// The text is built whole in memory and handed over in one write at the end, so a skipped node or
// slot simply adds no line.
int SaveZMEncList(int dataSet, uint16_t mapID, const CVPILinkedList* list) {
  const std::string path = EgsavePath(dataSet, mapID);
  // Nothing to keep means the file has to go. No file there already counts as success; only a
  // failed delete gives 0.
  if (!list || !list->GetHead()) {
    if (FileExists(path.c_str()) && !DeleteOneFile(path.c_str())) {
      TDPrintLine("ERROR (SaveZMEncList): Could not open file: %s", ShownSavePath(path).c_str());
      return 0;
    }
    return 1;
  }
  std::string text = std::string(kDataFileHeader) + "\n";
  // 64 bytes hold the longest line: two ints of up to 11 characters each, plus the keyword, spaces
  // and line breaks.
  char line[64];
  for (const CVPINode* node = list->GetHead(); node; node = node->next) {
    const auto* info = static_cast<const CZMEncInfo*>(node->item);
    if (!info) continue;
    snprintf(line, sizeof line, "\nEI: %d %d\n", node->id, info->initialTotal);
    text += line;
    if (!info->specs) continue;
    // The slot count is written, not the number filled, so free slots survive a reload. A list of
    // 4 slots with 2 filled gives "SL: 4" and two E: lines, which load into slots 1 and 2 whatever
    // gaps lay between them.
    snprintf(line, sizeof line, "SL: %d\n", info->specs->GetSize());
    text += line;
    for (int position = 1; position <= info->specs->GetSize(); ++position) {
      const CZMEncSpec* spec = info->specs->GetAt(position);
      if (!spec) continue;
      snprintf(line, sizeof line, "E: %d %d\n", spec->defID, spec->count);
      text += line;
    }
  }
  if (!WriteFileAtomically(path.c_str(), text)) {
    TDPrintLine("ERROR (SaveZMEncList): Could not open file: %s", ShownSavePath(path).c_str());
    return 0;
  }
  return 1;
}

CVPILinkedList* LoadZMEncList(int dataSet, uint16_t mapID) {
  const std::string path = EgsavePath(dataSet, mapID);
  CDataFile file;
  if (!file.Open(path.c_str())) {
    // No file is the ordinary case of a map without survivors and goes unreported. Both cases
    // return null, so a caller that must tell them apart uses LoadSavedZMEncList.
    if (!IsSaveFileAbsent(path.c_str())) ReportBadSaveFile(path.c_str(), nullptr);
    DebugMsg("Could not open %s", path.c_str());
    return nullptr;
  }
  return LoadZMEncList(file);
}

int LoadSavedZMEncList(int dataSet, uint16_t mapID, CVPILinkedList** list) {
  *list = LoadZMEncList(dataSet, mapID);
  // A saved list that is there and cannot be read or parsed is damage: the
  // survivors are never replaced by the data set's full groups. A list is
  // written only with an entry, so one that reads as none is damaged.
  if (*list) return 1;
  const std::string path = EgsavePath(dataSet, mapID);
  // Null from the loader has several causes. With no file it is a plain "none": the result is 1
  // and *list stays null.
  if (IsSaveFileAbsent(path.c_str())) return 1;
  std::string bytes;
  // The file is read again as raw bytes to part two failures: one that cannot be read at all ends
  // here, while one that reads but gave no list is reported as damaged below.
  if (!plat::ReadFileBytes(plat::ToNative(path.c_str()), &bytes, plat::kTextFileLimit)) return 0;  // named in the read
  return ReportBadSaveFile(path.c_str(), "a damaged list of survivors");
}

// The lines build on each other: EI: opens a record, SL: gives that record its slots, E: fills the
// next slot. One refused line drops everything read so far, so a caller gets a complete list or
// none.
CVPILinkedList* LoadZMEncList(CDataFile& file) {
  ListPtr list(new (std::nothrow) CVPILinkedList);
  if (!list) {
    TDPrintLine("ERROR (LoadZMEncList): Could not create encounter list");
    return nullptr;
  }
  // Borrowed from the list, which holds the info once it is added. It is null until the first EI:,
  // and that is how an SL: or E: standing before it is refused.
  CZMEncInfo* current = nullptr;
  while (const char* word = file.NextKeyword()) {
    // Copied before the rest of the line is read, so the comparisons do not depend on what word
    // points to afterwards.
    const std::string keyword = word;
    const char* rest = file.ReadLine();
    if (keyword == "EI:") {
      // The ID is a creature's index in its map's list, a signed 16-bit
      // number: one past it is refused, never taken for another.
      int32_t id = 0;
      int16_t total = 0;
      if (ScanFields(rest, AsCode(&id), AsAmount(&total)) != 2) return nullptr;
      if (id < 1 || id > INT16_MAX) return TDPrintLine("ERROR (LoadZMEncList): Invalid list ID %d", id), nullptr;
      if (total < 1) return TDPrintLine("ERROR (LoadZMEncList): Invalid original total %d", total), nullptr;
      auto info = std::make_unique<CZMEncInfo>();
      info->initialTotal = total;
      // The list is given the bare pointer while info still owns the record, so a failed Add
      // deletes it on return. Ownership is let go only after success; releasing earlier would leak
      // the record on failure.
      if (!list->Add(FitCode<int16_t>(id), info.get()))
        return TDPrintLine("ERROR (LoadZMEncList): Could not add list entry"), nullptr;
      current = info.release();
    } else if (keyword == "SL:") {
      int32_t slots = 0;
      if (ScanFields(rest, &slots) != 1 || !current) return nullptr;
      if (slots < 1) return TDPrintLine("ERROR (LoadZMEncList): Invalid spec list buffer size %d", slots), nullptr;
      // Checked before the list is made, because the number from the file sizes the allocation.
      if (!CheckCountLimit("LoadZMEncList", "SL:", slots, kMaxIdListCount)) return nullptr;
      // A second SL: under the same EI: replaces the first list together with its entries.
      current->specs = std::make_unique<CZMEncSpecList>(slots);
    } else if (keyword == "E:") {
      int32_t id = 0;
      int16_t count = 0;
      if (ScanFields(rest, AsCode(&id), AsAmount(&count)) != 2 || !current || !current->specs) return nullptr;
      if (id < 1 || id > UINT16_MAX) return TDPrintLine("ERROR (LoadZMEncList): Invalid spec ID %d", id), nullptr;
      if (count < 1) return TDPrintLine("ERROR (LoadZMEncList): Invalid spec amount %d", count), nullptr;
      // Add gives null once the slots are full, so "SL: 2" followed by three E: lines is refused
      // at the third.
      if (!current->specs->Add(FitCode<uint16_t>(id), count))
        return TDPrintLine("ERROR (LoadZMEncList): Could not add spec object to list"), nullptr;
    }
    file.SkipLine();
  }
  // A file without an EI: line gives null rather than an empty list.
  if (!list->GetHead()) return nullptr;
  return list.release();
}
