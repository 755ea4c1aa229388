/*
 * Loads and saves the object sections of map files, choosing the reader, writer and release
 * function for a section by its kind letter. The loaders build a path and meet in LoadListFrom,
 * which is lenient for data set files and strict for saved ones. Saving meets in
 * WriteObjectListSection, which either adds one section to a copy of an existing file or writes
 * three in a row into a new one. A strict load fails when its section is absent, so a saved file
 * must hold a section for each kind that will be asked of it.
 */
#include "gamedata/maps/object_list_file.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <string>

#include "framework/files/atomic_file.h"
#include "framework/files/data_count.h"
#include "framework/files/data_file.h"
#include "framework/text/text_console.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/maps/object_list_rows.h"
#include "gamedata/objects/objects.h"
#include "gamedata/saves/save_area.h"
#include "platform/save_sync.h"
#include "platform/system_errors.h"

namespace {

using object_list::ListLoad;

// Used when the list keyword is not followed by a readable number.
constexpr int kDefaultCapacity = 64;

// The free function must cope with a partly filled list, since it also gets the list of a load
// that failed.
struct KindEntry {
  char letter;
  int (*load)(ListLoad*, CVPList*);
  void (*save)(FILE*, const CVPList*);  // null: never written
  void (*free)(CVPList*);
};

constexpr KindEntry kKinds[] = {
    {'C', object_list::LoadCreatureSection, object_list::SaveCreatureSection, FreeCreatureList},
    {'L', object_list::LoadLocationSection, nullptr, FreeLocationList},
    {'V', object_list::LoadVehicleSection, object_list::SaveVehicleSection, FreeVehicleList},
    {'I', object_list::LoadItemSection, object_list::SaveItemSection, FreeItemList},
};

// The match is exact, so a lowercase letter finds nothing and the callers report failure.
const KindEntry* FindKind(char letter) {
  for (const KindEntry& kind : kKinds)
    if (kind.letter == letter) return &kind;
  return nullptr;
}

// Data set 3 with "map12.dat" gives DATA3\map12.dat.
std::string DataSetPath(uint16_t dataSet, const std::string& name) {
  return "DATA" + std::to_string(dataSet) + "\\" + name;
}

std::string MapFileName(uint16_t mapID) { return "map" + std::to_string(mapID) + ".dat"; }

std::string BufferMapPath(uint16_t group, uint16_t mapID) {
  return FormatBufferDir(group) + "\\" + MapFileName(mapID);
}

}  // namespace

namespace {

// The reader must already be open. The caller's pointer is assigned only at the very end, so each
// failure leaves it untouched. With strict set, a missing or damaged section is also reported
// against the path.
int LoadListFrom(CDataFile& reader, CVPList** list, const KindEntry* entry, char kind, int strict,
                 const char* path) {
  std::string listKeyword = std::string(1, kind) + "LIST:";
  if (!reader.FindKeyword(listKeyword.c_str())) {
    if (strict) ReportBadSaveFile(path, ("no " + listKeyword + " list").c_str());
    return 0;
  }
  const char* rest = reader.ReadLine();
  long long capacity = kDefaultCapacity;
  // The default is put back unless exactly one number was read, so a failed scan cannot leave
  // another value behind.
  if (rest && ScanFields(rest, &capacity) != 1) capacity = kDefaultCapacity;
  // Objects are filed under 16-bit IDs.
  if (!CheckCountRange("LoadObjectList", listKeyword.c_str(), capacity, 0, kMaxIdListCount)) return 0;
  reader.SkipLine();
  // Until the section is read the list holds no objects, so the smart pointer alone can release it
  // on an early return.
  auto objects = std::make_unique<CVPList>();
  if (!objects->Init(static_cast<int>(capacity))) return 0;
  // The load state lives for one section, so a DEFAULT: creature ends with it and does not reach
  // another list.
  ListLoad load;
  load.reader = &reader;
  load.strict = strict;
  if (!entry->load(&load, objects.get())) {
    // Ownership passes to the kind's own free function, which keeps the smart pointer from
    // deleting the list a second time.
    entry->free(objects.release());
    if (strict) ReportBadSaveFile(path, ("a damaged " + listKeyword + " list").c_str());
    return 0;
  }
  *list = objects.release();
  return 1;
}

}  // namespace

int LoadObjectList(CVPList** list, char kind, const char* path) {
  const KindEntry* entry = FindKind(kind);
  if (!list || !entry) return 0;
  DebugMsg("Loading %c list", kind);
  CDataFile reader;
  if (!reader.Open(path)) {
    DebugMsg("LoadObjectList: Could not open file: %s", path ? path : "");
    return 0;
  }
  return LoadListFrom(reader, list, entry, kind, 0, path);
}

SavedListLoad LoadSavedObjectList(CVPList** list, char kind, const char* path) {
  const KindEntry* entry = FindKind(kind);
  if (!list || !entry) return SavedListLoad::kFailed;
  // Absence is tested before opening, because a failed open would not tell a missing file, for
  // which the caller has another source, from one that cannot be read.
  if (IsSaveFileAbsent(path)) return SavedListLoad::kAbsent;
  DebugMsg("Loading %c list", kind);
  CDataFile reader;
  if (!reader.Open(path)) {
    ReportBadSaveFile(path, nullptr);
    return SavedListLoad::kFailed;
  }
  return LoadListFrom(reader, list, entry, kind, 1, path) ? SavedListLoad::kLoaded : SavedListLoad::kFailed;
}

int LoadObjectListDataMap(CVPList** list, char kind, uint16_t dataSet, uint16_t mapID) {
  return LoadObjectList(list, kind, DataSetPath(dataSet, MapFileName(mapID)).c_str());
}

int LoadObjectListDataNamed(CVPList** list, char kind, uint16_t dataSet, const char* name) {
  // The name is checked before it becomes part of a path, so a refused one never reaches the
  // loader.
  if (!IsNameInsideDirectory(name)) {
    TDPrintLine("ERROR (LoadObjectListDataNamed): Invalid map data name: %s", name ? name : "");
    return 0;
  }
  return LoadObjectList(list, kind, DataSetPath(dataSet, std::string(name ? name : "") + ".dat").c_str());
}

SavedListLoad LoadObjectListSaveMap(CVPList** list, char kind, uint16_t dataSet, uint16_t mapID) {
  return LoadSavedObjectList(list, kind, FormatSaveMapPath(dataSet, mapID).c_str());
}

SavedListLoad LoadObjectListBufferMap(CVPList** list, char kind, uint16_t group, uint16_t mapID) {
  return LoadSavedObjectList(list, kind, BufferMapPath(group, mapID).c_str());
}

// The new file holds the header line alone; SaveObjectList can then append sections to it.
int CreateOLSaveFile(const char* path) {
  return WriteFileAtomically(path, std::string(kDataFileHeader) + "\n");
}

int CreateOLSaveFileBuffer(uint16_t group, uint16_t mapID) {
  return CreateOLSaveFile(BufferMapPath(group, mapID).c_str());
}

int SaveObjectList(const char* path, const CVPList* list, char kind) {
  // A null list counts as success before the kind is looked at, so even 'L', which has no writer,
  // returns 1 here.
  if (!list) return 1;
  const KindEntry* entry = FindKind(kind);
  if (!entry || !entry->save) return 0;
  DebugMsg("Saving %c list", kind);
  // The section is added to a copy, which replaces the file only when whole.
  CAtomicFile output;
  if (!output.OpenAppend(path)) {
    TDPrintLine("ERROR (SaveObjectList): Could not open file: %s: %s", ShownSavePath(path ? path : "").c_str(),
                plat::ErrorText(plat::LastError()).c_str());
    return 0;
  }
  // A write past the stream's buffer fails in the section, with its reason;
  // one within it fails at the commit.
  errno = 0;
  // Finish is given the section's result, so this one test covers both the writing and the commit.
  if (output.Finish(WriteObjectListSection(output.Get(), list, kind))) return 1;
  TDPrintLine("ERROR (SaveObjectList): Could not write file: %s: %s", ShownSavePath(path).c_str(),
              plat::ErrorText(plat::LastError()).c_str());
  return 0;
}

int WriteObjectListSection(FILE* file, const CVPList* list, char kind) {
  if (!list) return 1;
  const KindEntry* entry = FindKind(kind);
  if (!file || !entry || !entry->save) return 0;
  // The size written here is read back as the capacity, so it has to lie within 0 to
  // kMaxIdListCount for the list to load again.
  fprintf(file, "%cLIST: %d\n", kind, list->GetSize());
  entry->save(file, list);
  fputs("END\n", file);
  // The error mark of a stream stays set once raised, so this single test also covers the writes
  // inside save, which returns nothing.
  return !ferror(file);
}

int SaveObjectListSaveMap(const CVPList* list, char kind, uint16_t dataSet, uint16_t mapID) {
  return SaveObjectList(FormatSaveMapPath(dataSet, mapID).c_str(), list, kind);
}

int SaveObjectListBufferMap(const CVPList* list, char kind, uint16_t group, uint16_t mapID) {
  return SaveObjectList(BufferMapPath(group, mapID).c_str(), list, kind);
}

// Unlike three calls of SaveObjectList, this replaces the whole file and commits once. A null list
// leaves its section out, and a later LoadObjectListBufferMap for that kind then returns kFailed.
int SaveObjectListsBufferMap(uint16_t group, uint16_t mapID, const CVPList* creatures, const CVPList* vehicles,
                             const CVPList* items) {
  const std::string path = BufferMapPath(group, mapID);
  // The deferral must span the commit and be switched off again on success and failure alike, so
  // nothing may return between the two calls.
  plat::DeferFileSyncs(1);
  CAtomicFile output;
  int ok = output.Open(path.c_str());
  if (ok) {
    FILE* file = output.Get();
    fprintf(file, "%s\n", kDataFileHeader);
    // The chain stops at the first section that fails, so the commit is reached only after all
    // three have succeeded.
    ok = WriteObjectListSection(file, creatures, 'C') && WriteObjectListSection(file, vehicles, 'V') &&
         WriteObjectListSection(file, items, 'I') && output.Commit();
  }
  plat::DeferFileSyncs(0);
  if (!ok)
    TDPrintLine("ERROR (SaveObjectList): Could not write file: %s: %s", ShownSavePath(path).c_str(),
                plat::ErrorText(plat::LastError()).c_str());
  return ok;
}
