/*
 * Loads space objects from E: lines into a list and finds them again by ID or exact position. Each
 * accepted line becomes a heap object, held by a unique_ptr until the list has taken it. The
 * lookups scan in list order and return pointers the list still owns, so these end with
 * FreeSpaceList.
 */
#include "gamedata/tables/space_objects.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"

namespace {

constexpr size_t kNameLimit = 511;

// The rest of an E: line; null when fewer than the four numbers are there.
std::unique_ptr<CSpaceObject> ParseObject(const char* rest) {
  auto object = std::make_unique<CSpaceObject>();
  // Each number is held to its field.
  const char* cursor = rest;
  // Moves cursor past the numbers it reads, so the search for the name starts right behind the
  // kind.
  const int got = ScanNotingPastFrom(&cursor, AsCode(&object->x), AsCode(&object->y), AsCode(&object->z), AsCode(&object->kind));
  if (got != 4) {
    NoteScanStop("E:", rest, got, 4);
    return nullptr;
  }
  // The quoted name, cut to its limit; the ID after the closing quote is read either way.
  while (*cursor == ' ') ++cursor;
  const char* afterName = nullptr;
  int nameRead = 0;
  std::string name;
  if (cursor[0] == '"' && cursor[1] && cursor[1] != '"') {
    const char* close = strchr(cursor + 1, '"');
    // Without a closing quote the rest of the line becomes the name, and the ID stays 0.
    size_t length = close ? static_cast<size_t>(close - cursor - 1) : strlen(cursor + 1);
    // Only the copy is cut. A name of 600 characters keeps 511, while afterName still points
    // behind the real closing quote.
    name.assign(cursor + 1, std::min(length, kNameLimit));
    nameRead = 1;
    if (close) afterName = close + 1;
  }
  object->name = nameRead ? AllocStringOrNull(name.c_str()) : AllocString("");
  if (afterName) ScanNoted("E:", afterName, 1, AsCode(&object->id));
  return object;
}

}  // namespace

CSpaceObject::~CSpaceObject() { free(name); }

void FreeSpaceList(CVPList* list) {
  if (!list) return;
  // The list holds untyped pointers. The cast is needed so that the destructor runs and frees the
  // name too.
  for (int index = 0; index < list->GetSize(); ++index) delete static_cast<CSpaceObject*>(list->GetAt(index));
  delete list;
}

CVPList* LoadSpaceList(const char* path) {
  CDataFile reader;
  if (!reader.Open(path)) return nullptr;
  return LoadSpaceList(reader);
}

CVPList* LoadSpaceList(CDataFile& reader) {
  std::unique_ptr<CVPList> list = reader.ReadVPList(0, "LoadSpaceList");
  if (!list) return nullptr;
  reader.SkipLine();
  while (const char* keyword = reader.NextKeyword()) {
    if (strcmp(keyword, "E:") == 0) {
      const char* rest = reader.ReadLine();
      if (std::unique_ptr<CSpaceObject> object = rest ? ParseObject(rest) : nullptr) {
        // When Add fails, the unique_ptr still owns this object and frees it, while FreeSpaceList
        // takes care of the ones added earlier.
        if (!list->Add(nullptr, object.get())) {
          FreeSpaceList(list.release());
          return nullptr;
        }
        // Given up only after Add has succeeded, so the object has one owner at each point.
        object.release();
      }
    } else {
      reader.NotePassedOver(keyword);
    }
    reader.SkipLine();
  }
  return list.release();
}

CVPList* LoadScenarioSpaceList(int dataSet) {
  std::string path = "DATA" + std::to_string(dataSet) + "\\space.dat";
  return LoadSpaceList(path.c_str());
}

CSpaceObject* FindSpaceObjectByID(const CVPList* list, uint16_t id) {
  if (!list) return nullptr;
  for (int index = 0; index < list->GetSize(); ++index) {
    CSpaceObject* object = static_cast<CSpaceObject*>(list->GetAt(index));
    // An object whose line gave no ID keeps 0, so a search for 0 finds the first of those.
    if (object && object->id == id) return object;
  }
  return nullptr;
}

CSpaceObject* FindSpaceObjectAt(const CVPList* list, int32_t x, int32_t y, int32_t z) {
  if (!list) return nullptr;
  for (int index = 0; index < list->GetSize(); ++index) {
    CSpaceObject* object = static_cast<CSpaceObject*>(list->GetAt(index));
    // All three coordinates must be equal; there is no tolerance. Of two objects at one point the
    // earlier in the list is returned.
    if (object && object->x == x && object->y == y && object->z == z) return object;
  }
  return nullptr;
}
