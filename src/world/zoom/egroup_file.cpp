// egroup<n>.dat: the reader looks for one group and reads its lines only.
#include "world/zoom/egroup_file.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"

namespace {

constexpr const char* kNoList = "ERROR (LoadEGroup): List has not been defined";
constexpr const char* kNoPrimary = "ERROR (LoadEGroup): Primary entry not defined";

struct CTypeWord {
  const char* word;
  uint8_t percent;
  uint8_t subtractive;
};
constexpr CTypeWord kTypeWords[] = {{"S", 0, 0}, {"S-", 0, 1}, {"%", 1, 0}, {"%-", 1, 1}};

// A fixed amount from one number, dice from two or three; each held to its field.
void SetAmount(CEGroupEntry* entry, int read, const int64_t* values) {
  if (read == 1) {
    entry->type = kEGroupFixed;
    StoreAmountNoted(entry->bonus, values[0]);
  } else {
    entry->type = kEGroupDice;
    StoreAmountNoted(entry->count, values[0]);
    StoreAmountNoted(entry->sides, values[1]);
    StoreAmountNoted(entry->bonus, read == 3 ? values[2] : 0);
  }
}

int HasRoom(const CEGroup* group) { return static_cast<int>(group->entries.size()) < group->slots; }

enum class [[nodiscard]] Line { kGoOn, kDone, kFail };

bool IsGroupKeyword(const std::string& keyword) {
  for (const char* known : {"GROUP:", "FILEIDREF:", "ADJTOTAL:", "P:", "S:", "ID:"})
    if (keyword == known) return true;
  return false;
}

// One line inside the wanted group.
Line ReadGroupLine(const std::string& keyword, const char* rest, CEGroup* group) {
  int64_t values[5] = {0, 0, 0, 0, 0};
  if (keyword == "ADJTOTAL:" || keyword == "P:") {
    const int read = ScanNoted(keyword.c_str(), rest, 1, &values[0], &values[1], &values[2]);
    if (!group) return TDPrintLine("%s", kNoList), Line::kFail;
    if (keyword == "ADJTOTAL:") {
      if (read < 1) return TDPrintLine("ERROR (LoadEGroup/ADJTOTAL): Use 1 or 3 params"), Line::kFail;
      if (read == 1) {
        StoreAmountNoted(group->adjBonus, values[0]);
      } else {
        StoreAmountNoted(group->adjCount, values[0]);
        StoreAmountNoted(group->adjSides, values[1]);
        StoreAmountNoted(group->adjBonus, read == 3 ? values[2] : 0);
      }
      return Line::kGoOn;
    }
    if (read < 1) return TDPrintLine("ERROR (LoadEGroup/P): Use 1 or 3 params"), Line::kFail;
    if (!group->entries.empty()) return TDPrintLine("ERROR (LoadEGroup): Primary entry already defined"), Line::kFail;
    if (!HasRoom(group)) return Line::kFail;
    CEGroupEntry entry;
    SetAmount(&entry, read, values);
    group->entries.push_back(entry);
    return Line::kGoOn;
  }
  if (keyword == "S:") {
    char type[16] = "";
    int used = 0;
    int read = rest && sscanf(rest, "%15s%n", type, &used) == 1;
    if (read)
      read += ScanNoted("S:", rest + used, 3, &values[0], &values[1], &values[2], &values[3], &values[4]);
    else
      NoteScanStop("S:", rest, 0, 4);
    if (!group) return TDPrintLine("%s", kNoList), Line::kFail;
    if (read < 4) return TDPrintLine("ERROR (LoadEGroup/S): Use 4 or 6 params"), Line::kFail;
    const CTypeWord* word = nullptr;
    for (const CTypeWord& candidate : kTypeWords)
      if (strcmp(candidate.word, type) == 0) word = &candidate;
    if (!word) {
      NoteUnknownWordHere(type, "encounter-group entry type");
      return TDPrintLine("ERROR (LoadEGroup/S): Invalid type %s", type), Line::kFail;
    }
    if (group->entries.empty()) return TDPrintLine("%s", kNoPrimary), Line::kFail;
    if (!HasRoom(group)) return Line::kFail;
    CEGroupEntry entry;
    if (!FitName(values[1], &entry.defID))
      return TDPrintLine("ERROR (LoadEGroup/S): Invalid definition ID %lld", static_cast<long long>(values[1])), Line::kFail;
    StoreAmountNoted(entry.chance, values[0]);
    SetAmount(&entry, read - 3, values + 2);
    if (word->percent) entry.type = kEGroupPercent;
    entry.subtractive = word->subtractive;
    group->entries.push_back(entry);
    return Line::kGoOn;
  }
  if (keyword == "ID:") {
    if (!group || group->entries.empty()) return TDPrintLine("%s", kNoPrimary), Line::kFail;
    ScanNoted("ID:", rest, 1, AsName(&group->entries.back().defID));
  }
  return Line::kGoOn;
}

}  // namespace

std::unique_ptr<CEGroup> LoadEGroup(int dataSet, int fileNumber, uint16_t groupID, int depth) {
  const std::string path = "DATA" + std::to_string(dataSet) + "\\egroup" + std::to_string(fileNumber) + ".dat";
  CDataFile file;
  if (!file.Open(path.c_str())) {
    DebugMsg("Could not open %s", path.c_str());
    return nullptr;
  }
  return LoadEGroup(file, dataSet, groupID, depth);
}

std::unique_ptr<CEGroup> LoadEGroup(CDataFile& file, int dataSet, uint16_t groupID, int depth) {
  std::unique_ptr<CEGroup> group;
  bool inGroup = false;
  // Each group's lookup reads the whole file: a keyword no reader knows is
  // named by the lookup of the group it stands in, and one before the first
  // group's head by the lookup of that first group, so each is named once.
  bool headSeen = false;
  std::vector<std::pair<std::string, std::string>> beforeHeads;  // place, keyword
  while (const char* word = file.NextKeyword()) {
    const std::string keyword = word;
    if (!IsGroupKeyword(keyword)) {
      if (inGroup) {
        file.NotePassedOver(word);
      } else if (!headSeen && word[0]) {
        beforeHeads.emplace_back(file.Where(), keyword);
      }
    }
    const char* rest = file.ReadLine();
    if (keyword == "GROUP:" || keyword == "FILEIDREF:") {
      const bool firstHead = !headSeen;
      headSeen = true;
      // The next group's head ends the one being read.
      if (inGroup) return group;
      // The ID is matched as read, so that no number past 16 bits passes for
      // another; the count is checked below before it sizes the group.
      int64_t id = 0, second = 0;
      const int got = ScanFields(rest, &id, &second);
      // A count that does not read is named by the lookup of its own group.
      if (got < 2 && (got == 0 || id == groupID)) NoteScanStop(keyword.c_str(), rest, got, 2);
      if (firstHead && got >= 1 && id == groupID)
        for (const auto& [where, unknown] : beforeHeads) NoteUnknownKeyword(where, unknown.c_str());
      if (got != 2 || id != groupID) {
        file.SkipLine();
        continue;
      }
      if (keyword == "FILEIDREF:") {
        if (depth >= kMaxEGroupDepth) {
          TDPrintLine("ERROR (LoadEGroup FILEIDREF): Too many nested references");
          return nullptr;
        }
        file.Close();
        return LoadEGroup(dataSet, FitCode<uint16_t>(second), groupID, depth + 1);
      }
      inGroup = true;
      // A count of 0 makes no list; one below it is no count.
      if (!CheckCountRange("LoadEGroup", "GROUP:", second, 0, kMaxIdListCount)) return nullptr;
      if (second > 0) {
        group.reset(new (std::nothrow) CEGroup(static_cast<int>(second)));
        if (!group) return nullptr;
      }
    } else if (inGroup) {
      if (ReadGroupLine(keyword, rest, group.get()) == Line::kFail) return nullptr;
    }
    file.SkipLine();
  }
  return group;
}
