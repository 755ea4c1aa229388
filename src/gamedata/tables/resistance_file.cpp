// resistance.dat: LIST: <groups>, then RG: <group> <size> followed by its
// E: <type> <percent> and IMMUNE: <type> ... lines.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/containers/counted_array.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/tables/resistance_groups.h"

namespace {

// Dispatches each keyword line after LIST: to a handler through kLines. RG: opens a group, and the
// E: and IMMUNE: lines after it fill that group's slots until the next RG:. A handler that returns
// 0 ends the load, and the destructor then frees the list with the groups read so far.
class ResistanceLoader {
 public:
  explicit ResistanceLoader(CDataFile* reader) : reader_(reader) {}
  ~ResistanceLoader() { FreeCountedArrayList(std::move(list_)); }

  int Run() {
    list_ = reader_->ReadVPList(0, "LoadResistanceList");
    if (!list_) {
      TDPrintLine("ERROR (LoadResistanceList): Could not get list");
      return 0;
    }
    reader_->SkipLine();
    while (const char* keyword = reader_->NextKeyword()) {
      int known = 0;
      for (const Line& line : kLines)
        if (strcmp(keyword, line.keyword) == 0) {
          // The handlers are private members, so the table holds member pointers and the call
          // binds them to this loader.
          if (!(this->*line.read)()) return 0;
          known = 1;
        }
      if (!known) reader_->NotePassedOver(keyword);
      reader_->SkipLine();
    }
    return 1;
  }
  // Empties list_, so the destructor that follows no longer reaches the list handed out.
  CVPList* Release() { return list_.release(); }

 private:
  int Group() {
    const char* rest = reader_->ReadLine();
    unsigned short id = 0;
    // The size is read whole, so that one past its range is named once, as written.
    int64_t size = 0;
    if (ScanNoted("RG:", rest, 2, AsCode(&id), &size) != 2 || id == 0) return 0;
    if (!CheckCountRange("LoadResistanceList", "RG:", size, 1, kMaxResistanceGroupSize)) return 0;
    auto group = std::make_unique<CCountedArray>();
    // The ID must be checked before GetAt below uses it as an index: with 5 slots, group 5 is the
    // last and 6 fails.
    if (id > list_->GetSize() || !group->Create(static_cast<int>(size), sizeof(CResistanceEntry))) {
      TDPrintLine("ERROR (LoadResistanceList): Could not add group %d to list", id);
      return 0;
    }
    // A group given twice: the later one replaces the earlier, which is freed.
    delete static_cast<CCountedArray*>(list_->GetAt(id - 1));
    current_ = group.release();
    // Set takes the ID itself, while GetAt takes ID - 1. From here the list owns the array and
    // current_ only borrows it.
    list_->Set(id, current_);
    groupID_ = id;
    next_ = 0;
    return 1;
  }

  // Shared by E: and IMMUNE:, so both draw on the size the RG: line declared. After "RG: 4 2" two
  // types fit, and a third one fails the whole load.
  int Store(uint16_t type, uint16_t percent) {
    if (next_ >= current_->GetCount()) {
      TDPrintLine("ERROR (LoadResistanceList): Size %d exceeded for group %d", current_->GetCount(), groupID_);
      return 0;
    }
    CResistanceEntry* entry = static_cast<CResistanceEntry*>(current_->GetData()) + next_++;
    entry->type = type;
    // Both callers pass at most 100, so the narrowing loses nothing.
    entry->percent = FitAmount<uint8_t>(percent);
    return 1;
  }

  int Entry() {
    if (!current_) return 0;
    const char* rest = reader_->ReadLine();
    unsigned short type = 0, percent = 0;
    if (ScanNoted("E:", rest, 2, AsCode(&type), AsAmount(&percent)) != 2 || type == 0) return 0;
    if (percent > 100) {
      NoteHere(std::to_string(percent) + " is past the range of a percent");
      return 0;
    }
    return Store(type, percent);
  }

  // Stores each listed type at 100 percent, one slot per type: "IMMUNE: 3 7" uses two. A line with
  // nothing after the keyword is accepted.
  int Immune() {
    if (!current_) return 0;
    char* rest = reader_->ReadLine();
    if (!rest) return 1;
    // strtok cuts up the line in place and keeps its position in hidden state, so no other strtok
    // sequence may run inside this loop.
    for (char* word = strtok(rest, " "); word; word = strtok(nullptr, " ")) {
      unsigned short type = 0;
      if (ScanNotingPast(word, AsCode(&type)) != 1) {
        NoteScanStop("IMMUNE:", word, 0, 1);
        return 0;
      }
      if (type == 0 || !Store(type, 100)) return 0;
    }
    return 1;
  }

  struct Line {
    const char* keyword;
    int (ResistanceLoader::*read)();
  };
  static constexpr Line kLines[] = {
      {"RG:", &ResistanceLoader::Group}, {"E:", &ResistanceLoader::Entry}, {"IMMUNE:", &ResistanceLoader::Immune}};

  CDataFile* reader_;
  std::unique_ptr<CVPList> list_;
  // Null until the first RG:, which is how Entry and Immune reject lines that belong to no group.
  CCountedArray* current_ = nullptr;
  uint16_t groupID_ = 0;
  int next_ = 0;
};

}  // namespace

CVPList* LoadResistanceList(const char* path) {
  DebugMsg("Loading resistances list");
  CDataFile reader;
  if (!reader.Open(path)) {
    DebugMsg("WARNING: Could not open file: %s", path ? path : "");
    return nullptr;
  }
  return LoadResistanceList(reader);
}

CVPList* LoadResistanceList(CDataFile& reader) {
  ResistanceLoader loader(&reader);
  if (!loader.Run()) {
    TDPrintLine("ERROR (LoadResistanceList): Failed");
    return nullptr;
  }
  return loader.Release();
}

CVPList* LoadScenarioResistanceList(int dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\resistance.dat";
  return LoadResistanceList(path.c_str());
}
