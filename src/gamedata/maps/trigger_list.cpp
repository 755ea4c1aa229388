// triglist<t>.dat: the triggers of a map, their cells and zone triggers.
#include "gamedata/maps/trigger_list.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/objects/object_map.h"
#include "gamedata/scripts/script_file.h"

namespace {

// The state of one load.
struct TriggerLoad {
  CDataFile reader;
  uint16_t dataSet = 0;
  CGQMap* qmap = nullptr;
  // Set when the caller passed somewhere to put the zones; without it ZLIST: is refused.
  int wantZones = 0;
  std::unique_ptr<CVPIList> list;
  std::unique_ptr<CVPList> zones;
  // Borrowed: the trigger belongs to the list, and this only marks which one the following lines
  // modify.
  CGTrigger* current = nullptr;
  // Kept beside the pointer for P:, ZONE: and the messages, which refer to the trigger by its ID.
  int currentID = 0;
  int autoID = 1;
};

// Handler results: the line is done, or the whole load fails.
constexpr int kLineDone = 1;
constexpr int kLoadFails = 0;

// Trigger IDs are 16-bit; the automatic counter stops past the last one.
constexpr int kMaxTriggerID = 65535;

// A list count: triggers and zones are filed under 16-bit IDs.
int ReadRestCount(TriggerLoad* load, const char* keyword, int* value) {
  long long count = 0;
  if (ScanNoted(keyword, load->reader.ReadLine(), 1, &count) != 1) return 0;
  // A count of 0 passes here. ReadList refuses it itself, ReadZoneList accepts it.
  if (!CheckCountRange("Trigger loader", keyword, count, 0, kMaxIdListCount)) return 0;
  *value = static_cast<int>(count);
  return 1;
}

int ReadRestNumber(TriggerLoad* load, int64_t* value) {
  const char* rest = load->reader.ReadLine();
  // Reads over the full 64-bit range, so that the field's own store sees the number as written.
  return rest && ParseBoundedNumber(rest, INT64_MIN, INT64_MAX, value);
}

// Up to count numbers from the text, each held to the int range; the number read.
int ScanInts(const char* text, int* values, int count) {
  int got = 0;
  int64_t value = 0;
  // Each a 16-bit position: one past it is named, and held to an int.
  while (text && got < count && ParseBoundedNumber(text, INT64_MIN, INT64_MAX, &value, &text)) {
    if (!FitsField<int16_t>(value)) NotePastFieldHere(value);
    // 40000 is named as past the field but kept as 40000; only a number beyond the int range
    // changes, so 5000000000 becomes 2147483647.
    values[got++] = ClampToInt32(value);
  }
  // Places from got onward keep what the caller put there: -1 in ReadPosition, 0 in ReadZone.
  return got;
}

int ReadList(TriggerLoad* load) {
  int count = 0;
  // A second LIST: line fails the load, so a list that already holds triggers is never replaced.
  if (load->list || !ReadRestCount(load, "LIST:", &count) || count < 1) return kLoadFails;
  auto list = std::make_unique<CVPIList>();
  if (!list->Init(count, 0)) return kLoadFails;
  // Stored only after Init succeeded, so a list in the load state is ready for use.
  load->list = std::move(list);
  return kLineDone;
}

int ReadTrigger(TriggerLoad* load) {
  // Not a failure by itself: the line is dropped and current stays null, so the lines that modify
  // a trigger are refused too.
  if (!load->list) {
    TDPrintLine("ERROR (Trigger loader): List not created");
    return kLineDone;
  }
  const char* rest = load->reader.ReadLine();
  // Numbers left out stay 0: an automatic ID, no script, and no once flag.
  int64_t id = 0, once = 0;
  uint16_t script = 0;
  ScanNoted("T:", rest, 2, AsCode(&id), AsCode(&script), AsCode(&once));
  // An ID outside the trigger IDs is refused as written, never taken for another.
  if (id < 0 || id > kMaxTriggerID) {
    TDPrintLine("ERROR (Trigger loader): Could not add trigger ID %d", ClampToInt32(id));
    return kLoadFails;
  }
  int triggerID = static_cast<int>(id);
  if (triggerID == 0) {
    triggerID = load->autoID;
    // The counter may reach 65536 but goes no further. That value marks it as used up and is
    // refused below.
    if (load->autoID <= kMaxTriggerID) ++load->autoID;
  } else if (triggerID >= load->autoID) {
    // With the counter at 12, "T: 40" moves it to 41, so the next "T: 0" becomes 41. A lower ID
    // such as 7 leaves the counter alone.
    load->autoID = triggerID + 1;
  }
  // Only an automatic ID can get this far above the limit, since one written in the file was
  // checked before.
  if (triggerID > kMaxTriggerID) {
    TDPrintLine("ERROR (Trigger loader): Could not add trigger ID %d", triggerID);
    return kLoadFails;
  }
  auto trigger = std::make_unique<CGTrigger>();
  if (once) trigger->flags |= kTriggerOnce;
  if (script) {
    trigger->script = LoadNumberedScript(load->dataSet, script);
    // A script that does not load is reported, but the trigger is kept without one.
    if (!trigger->script)
      TDPrintLine("ERROR (Trigger loader): Could not load external script %d (trigger %d)", script, triggerID);
  }
  // The unique_ptr keeps the trigger until Append succeeds, so a refused one is deleted on return.
  if (!load->list->Append(FitCode<int16_t>(triggerID), trigger.get())) {
    TDPrintLine("ERROR (Trigger loader): Could not add trigger ID %d", triggerID);
    return kLoadFails;
  }
  load->current = trigger.release();
  load->currentID = triggerID;
  return kLineDone;
}

int ReadPosition(TriggerLoad* load) {
  // The line is read, and what does not read named, with or without a map.
  const char* rest = load->reader.ReadLine();
  // Corners left out reach SetTriggerRect as -1: "P: 10 12" passes 10, 12, -1, -1.
  int corners[4] = {-1, -1, -1, -1};
  const int got = ScanInts(rest, corners, 4);
  if (got < 4) NoteScanStop("P:", rest, got, 2);
  // The trigger itself stays valid without a map; only its cells are not set.
  if (!load->qmap) {
    TDPrintLine("ERROR (Trigger loader): Invalid quality map preventing setting position");
    return kLineDone;
  }
  if (got < 2) {
    TDPrintLine("ERROR (Trigger loader): Must provide x,y pair (trigger %d)", load->currentID);
    return kLineDone;
  }
  if (!load->qmap->SetTriggerRect(FitCode<int16_t>(load->currentID), corners[0], corners[1], corners[2],
                                  corners[3]))
    TDPrintLine("ERROR (Trigger loader): Failed to set triggers into qmap (trigger %d)", load->currentID);
  return kLineDone;
}

// The statement lines of an embedded script follow its keyword up to END.
int ReadScript(TriggerLoad* load) {
  CVPIList* script = ParseScript(load->reader.GetFile(), load->dataSet);
  if (!script) {
    TDPrintLine("ERROR (Trigger loader): Could not load internal script (trigger %d)", load->currentID);
    // The trigger keeps the script it had, if any.
    return kLineDone;
  }
  // The old script is freed only once the new one has been parsed. An embedded script thus
  // replaces an external one named on the T: line.
  FreeScript(load->current->script);
  load->current->script = script;
  return kLineDone;
}

int ReadRedraw(TriggerLoad* load) {
  int64_t value = 0;
  // Without a readable number the field keeps its value, and the load goes on.
  if (ReadRestNumber(load, &value)) StoreCodeNoted(load->current->redraw, value);
  return kLineDone;
}

int ReadSFlag(TriggerLoad* load) {
  int64_t value = 0;
  if (ReadRestNumber(load, &value)) StoreCodeNoted(load->current->sflag, value);
  return kLineDone;
}

int ReadTerrainCap(TriggerLoad* load) {
  load->current->terrainCap = FitCode<uint16_t>(ParseTerrainType(load->reader.ReadArg()));
  return kLineDone;
}

int ReadNPCTerrain(TriggerLoad* load) {
  // Takes the same terrain words as TCAP:, but fills a field of its own.
  load->current->npcTerrain = FitCode<uint16_t>(ParseTerrainType(load->reader.ReadArg()));
  return kLineDone;
}

int ReadZoneList(TriggerLoad* load) {
  // A caller that asked for no zones still gets its triggers: the line is reported and passed
  // over, and later ZONE: lines find no list.
  if (!load->wantZones) {
    TDPrintLine("ERROR (Trigger loader): Missing zone trigger param");
    return kLineDone;
  }
  int count = 0;
  // As with LIST:, a second list line fails the load.
  if (load->zones || !ReadRestCount(load, "ZLIST:", &count)) return kLoadFails;
  auto zones = std::make_unique<CVPList>();
  if (!zones->Init(count)) return kLoadFails;
  load->zones = std::move(zones);
  return kLineDone;
}

int ReadZone(TriggerLoad* load) {
  if (!load->zones) {
    TDPrintLine("ERROR (Trigger loader): Zone list not created");
    return kLineDone;
  }
  const char* rest = load->reader.ReadLine();
  int corners[4] = {};
  char word[8] = "";
  // The word must be exactly ALL. Seven characters and the terminator fill the buffer, and a
  // longer word is cut but still differs.
  if (rest && sscanf(rest, "%7s", word) == 1 && strcmp(word, "ALL") == 0) {
    if (!load->qmap) {
      TDPrintLine("ERROR (Trigger loader): Invalid quality map preventing setting position");
      return kLineDone;
    }
    load->qmap->GetSize(&corners[2], &corners[3]);
    // Corners are inclusive, so the size is reduced by one: a 100 by 80 map gives 0, 0, 99, 79.
    corners[2] -= 1;
    corners[3] -= 1;
  } else if (ScanInts(rest, corners, 4) < 4) {
    TDPrintLine("ERROR (Trigger loader): Missing params (trigger %d)", load->currentID);
    return kLineDone;
  }
  auto zone = std::make_unique<CGZoneTrigger>();
  StoreCodeNoted(zone->x1, corners[0]);
  StoreCodeNoted(zone->y1, corners[1]);
  StoreCodeNoted(zone->x2, corners[2]);
  StoreCodeNoted(zone->y2, corners[3]);
  // The zone refers to its trigger by ID and not by pointer, so it belongs to the last T: line
  // above it.
  zone->triggerID = FitCode<uint16_t>(load->currentID);
  if (!load->zones->Add(nullptr, zone.get())) return kLoadFails;
  // The list holds the zone now. Before this point a failed Add leaves it to the unique_ptr to
  // delete.
  zone.release();
  return kLineDone;
}

int ReadAutoID(TriggerLoad* load) {
  const char* rest = load->reader.ReadLine();
  long value = rest ? strtol(rest, nullptr, 10) : 0;
  // The top value 65536 is one past the last ID: after "AUTOID: 70000" the next "T: 0" is refused
  // and fails the load.
  load->autoID = static_cast<int>(value < 0 ? 0 : value > kMaxTriggerID + 1 ? kMaxTriggerID + 1 : value);
  return kLineDone;
}

// One keyword of the file. With a handler in read the flag fields are not used; without one the
// keyword just adds its bits to the current trigger.
struct TriggerKeyword {
  const char* keyword;
  uint8_t needsTrigger;  // modifies the trigger of the last T: line
  uint8_t flags;         // set in the trigger's flags (no handler)
  uint8_t darkFlags;     // set in the trigger's dark flags (no handler)
  int (*read)(TriggerLoad*);
};

// A row without a handler must have needsTrigger set, because ReadTriggerFile then writes through
// the current trigger with no further test. DONE adds two flags at once, so a finished trigger is
// marked both once and fired.
constexpr TriggerKeyword kKeywords[] = {
    {"LIST:", 0, 0, 0, ReadList},
    {"T:", 0, 0, 0, ReadTrigger},
    {"P:", 1, 0, 0, ReadPosition},
    {"SCRIPT:", 1, 0, 0, ReadScript},
    {"ONCE", 1, kTriggerOnce, 0, nullptr},
    {"REMOVE", 1, kTriggerRemove, 0, nullptr},
    {"NOINCAP", 1, kTriggerNoIncap, 0, nullptr},
    {"MOVEONLY", 1, kTriggerMoveOnly, 0, nullptr},
    {"IMMEDIATE", 1, kTriggerImmediate, 0, nullptr},
    {"REDRAW:", 1, 0, 0, ReadRedraw},
    {"NODARK", 1, 0, kTriggerNoDark, nullptr},
    {"TCAP:", 1, 0, 0, ReadTerrainCap},
    {"NPCTERRAIN:", 1, 0, 0, ReadNPCTerrain},
    {"SFLAG:", 1, 0, 0, ReadSFlag},
    {"DONE", 1, kTriggerOnce | kTriggerFired, 0, nullptr},
    {"ZLIST:", 0, 0, 0, ReadZoneList},
    {"ZONE:", 1, 0, 0, ReadZone},
    {"AUTOID:", 0, 0, 0, ReadAutoID},
};

// The comparison is exact and includes the colon; null means the keyword is not in the table.
const TriggerKeyword* FindKeyword(const char* keyword) {
  for (const TriggerKeyword& entry : kKeywords)
    if (strcmp(entry.keyword, keyword) == 0) return &entry;
  return nullptr;
}

// A trigger keyword before any T: line. An embedded script is read past all
// the same, so that its statement lines are not taken for keywords.
void RefuseWithoutTrigger(TriggerLoad* load, const char* keyword) {
  int isScript = strcmp(keyword, "SCRIPT:") == 0;
  TDPrintLine("ERROR (Trigger loader): Trigger not created");
  if (isScript) FreeScript(ParseScript(load->reader.GetFile(), load->dataSet));
}

// 1 at END or the end of the file, 0 when the load fails.
int ReadTriggerFile(TriggerLoad* load) {
  while (const char* keyword = load->reader.NextKeyword()) {
    if (strcmp(keyword, "END") == 0) return 1;
    if (strcmp(keyword, "INCLUDE:") == 0) {
      const char* word = load->reader.ReadArg();
      // Copied before SkipLine moves the reader on, since the word comes from the reader.
      std::string name = word ? word : "";
      load->reader.SkipLine();  // the included file is read from here, then this one goes on
      load->reader.IncludeFromDataSet(load->dataSet, name.c_str());
      // Goes round the SkipLine at the end of the loop, as this line has already been skipped.
      continue;
    }
    if (const TriggerKeyword* entry = FindKeyword(keyword)) {
      if (entry->needsTrigger && !load->current) {
        RefuseWithoutTrigger(load, keyword);
      } else if (entry->read) {
        // Only kLoadFails ends the load. Handlers that report a bad line and return kLineDone let
        // the rest of the file be read.
        if (entry->read(load) == kLoadFails) return 0;
      } else {
        load->current->flags |= entry->flags;
        load->current->darkFlags |= entry->darkFlags;
      }
    } else {
      // An unknown keyword is noted and does not fail the load.
      load->reader.NotePassedOver(keyword);
    }
    load->reader.SkipLine();
  }
  return 1;
}

}  // namespace

// A trigger owns its script, so code that replaces the script must free the old one first, as
// ReadScript does.
CGTrigger::~CGTrigger() { FreeScript(script); }

CVPIList* LoadTriggerList(const char* path, uint16_t dataSet, CGQMap* qmap, CVPList** zones) {
  // Cleared first, so that the caller finds null after any failure.
  if (zones) *zones = nullptr;
  TriggerLoad load;
  load.dataSet = dataSet;
  load.qmap = qmap;
  load.wantZones = zones != nullptr;
  if (!load.reader.Open(path)) {
    TDPrintLine("ERROR (Trigger loader): Could not open file \"%s\"", path ? path : "");
    return nullptr;
  }
  int ok = ReadTriggerFile(&load);
  load.reader.Close();
  // A file that never created a list counts as failed, even when it was read to its end.
  if (!ok || !load.list) {
    // The lists are released into the free functions because the triggers and zones in them have
    // to be deleted as well. Both functions accept null.
    FreeTriggerList(load.list.release());
    FreeZoneTriggerList(load.zones.release());
    return nullptr;
  }
  // The caller now owns both lists and frees them with FreeTriggerList and FreeZoneTriggerList.
  // The zone list is null when the file has no ZLIST: line.
  if (zones) *zones = load.zones.release();
  return load.list.release();
}

CVPIList* LoadTriggerListFile(uint16_t dataSet, uint16_t list, CGQMap* qmap, CVPList** zones) {
  // Data set 3 and list 12 give DATA3\triglist12.dat.
  std::string path = "DATA" + std::to_string(dataSet) + "\\triglist" + std::to_string(list) + ".dat";
  return LoadTriggerList(path.c_str(), dataSet, qmap, zones);
}

void FreeTriggerList(CVPIList* list) {
  if (!list) return;
  // The cast gives delete the real type, so that the destructor runs and frees the script. An
  // empty slot is harmless, as deleting null does nothing.
  for (int slot = 0; slot < list->GetSize(); ++slot) delete static_cast<CGTrigger*>(list->GetAt(slot));
  delete list;
}

void FreeZoneTriggerList(CVPList* list) {
  if (!list) return;
  // Zones name their triggers by ID only, so the two lists can be freed in either order.
  for (int index = 0; index < list->GetSize(); ++index) delete static_cast<CGZoneTrigger*>(list->GetAt(index));
  delete list;
}
