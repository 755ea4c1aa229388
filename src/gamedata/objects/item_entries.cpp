/*
 * Reads and writes items as text: entry pieces separated by semicolons, followed by secondary
 * lines that add to the item read last. Loading goes either into numbered slots or onto a linked
 * list, and CLastItem carries the latest item from an entry line to its secondary lines. One table
 * holds the reader, the write condition and the writer of each secondary line, so both directions
 * share the same keywords. When saving, a pending mark tells whether an entry line is still open
 * and has to be ended first.
 */
#include "gamedata/objects/item_entries.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "framework/utilities/checked_numbers.h"
#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/files/data_file_readers.h"
#include "framework/files/text_cursor.h"
#include "framework/containers/linked_lists.h"
#include "framework/text/text_console.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/objects.h"

namespace {

// The next piece of an entry line ("%*[ ;]%[^;\n]"), cut to the text buffer;
// null at the line end.
const char* NextPiece(CTextCursor* file) {
  if (!file->PassOver(" ;")) return nullptr;
  return ReadToSemicolon(file);
}

// Fields that do not read stay 0, so a piece holding just an id has defID 0 and is refused by the
// type check of either loader.
struct EntryValues {
  uint16_t id = 0;
  uint16_t defID = 0;
  int32_t quantity = 0;
};

// "id def quantity", each held to its field; the count read. What does not
// read is named at the line.
int ScanPiece(const char* piece, EntryValues* values) {
  return ScanNoted("item entry", piece, 3, AsCode(&values->id), AsCode(&values->defID), AsAmount(&values->quantity));
}

std::unique_ptr<CGItem> MakeItem(const EntryValues& values) {
  auto item = std::make_unique<CGItem>();
  item->id = values.id;
  item->defID = values.defID;
  item->quantity = values.quantity;
  return item;
}

// Ends the open entry line before a secondary line.
void CloseLine(int* pending, FILE* file) {
  if (*pending) fputs("\n", file);
  *pending = 0;
}

// The secondary lines, in the order they are written: each reads its value
// into the item read last, and tells whether and how the item writes it.
struct SecondaryLine {
  const char* keyword;
  int (*read)(CDataFile* reader, CGItem* item);
  int (*written)(const CGItem* item);
  void (*write)(FILE* file, const CGItem* item);
};

int ReadCharges(CDataFile* reader, CGItem* item) {
  const char* rest = reader->ReadLine();
  if (!rest || ScanNoted("CHARGES:", rest, 1, AsAmount(&item->charges)) != 1) return 0;
  return 1;
}

// Charges equal to the definition's are left out: with 10 in the definition, 10 writes nothing and
// 7 writes CHARGES: 7. An item without a definition is compared with 0.
int ChargesWritten(const CGItem* item) {
  return item->charges != 0 && item->charges != (item->def ? item->def->charges : 0);
}

int ReadVehicle(CDataFile* reader, CGItem* item) {
  CGVehicle* vehicle = nullptr;
  int ok = LoadVehicleEntry(reader, &vehicle);
  // Attached even when the line was bad, since LoadVehicleEntry leaves its new vehicle in the slot
  // on failure too and this local pointer is the only other hold on it.
  if (vehicle) item->Attach(vehicle);
  return ok;
}

// Needs the vehicle of an earlier V: line; without one it fails before reading the name. The old
// name is freed only after the new one has been read.
int ReadVehicleName(CDataFile* reader, CGItem* item) {
  CGVehicle* vehicle = item->GetVehicle();
  char* name = vehicle ? ReadQuotedString(reader->GetFile()) : nullptr;
  if (!name) return 0;
  free(vehicle->name);
  vehicle->name = name;
  return 1;
}

int ReadSecCheck(CDataFile*, CGItem* item) {
  item->flags |= kItemSecCheck;
  return 1;
}

// The order matters: V: has to stand before VNAME:, because reading a name needs the vehicle
// already attached. A new secondary line needs just an entry here, as loading and saving both walk
// this table.
constexpr SecondaryLine kSecondaryLines[] = {
    {"CHARGES:", ReadCharges, ChargesWritten,
     [](FILE* file, const CGItem* item) { fprintf(file, "CHARGES: %d\n", item->charges); }},
    {"V:", ReadVehicle, [](const CGItem* item) { return item->GetVehicle() ? 1 : 0; },
     [](FILE* file, const CGItem* item) { SaveVehicleEntry(file, item->GetVehicle()); }},
    // An empty name would read back as none, so it is not written.
    {"VNAME:", ReadVehicleName,
     [](const CGItem* item) {
       const CGVehicle* vehicle = item->GetVehicle();
       return vehicle && vehicle->name && vehicle->name[0] ? 1 : 0;
     },
     [](FILE* file, const CGItem* item) { SaveVehicleName(file, item->GetVehicle()); }},
    {"SECCHECK", ReadSecCheck, [](const CGItem* item) { return item->flags & kItemSecCheck ? 1 : 0; },
     [](FILE* file, const CGItem*) { fputs("SECCHECK\n", file); }},
};

const SecondaryLine* FindSecondaryLine(const char* word) {
  for (const SecondaryLine& line : kSecondaryLines)
    if (strcmp(word, line.keyword) == 0) return &line;
  return nullptr;
}

}  // namespace

// The id of an entry is also its slot, from 1 to the size of the list. A missing type ID ends the
// load with 0, and the items stored before it stay in the list.
int LoadInventoryEntry(CDataFile* reader, CVPList* items, CLastItem* last) {
  if (!reader || !reader->GetFile() || !items || !last) return 0;
  while (const char* piece = NextPiece(reader->GetFile())) {
    EntryValues values;
    ScanPiece(piece, &values);
    if (values.defID == 0) {
      TDPrintLine("ERROR: Must define type ID");
      return 0;
    }
    if (values.id < 1 || values.id > items->GetSize()) {
      // Not stored, so freed here; its secondary lines have nothing to apply to.
      TDPrintLine("ERROR (LoadInventoryEntry): Could not load item %d", values.id);
      last->item = nullptr;
      last->dropped = 1;
      // Just the first id outside the list is remembered, together with the list size it exceeded;
      // later ones are only printed.
      if (!last->outside) last->outside = 1, last->outsideID = values.id, last->outsideOf = items->GetSize();
      continue;
    }
    std::unique_ptr<CGItem> item = MakeItem(values);
    // An id that comes twice replaces the earlier item, which is freed here.
    delete static_cast<CGItem*>(items->Get(values.id));
    items->Set(values.id, item.get());
    last->item = item.release();
    last->dropped = 0;
  }
  return 1;
}

// Here the id is not a position: items go in behind the cursor in file order, and the cursor moves
// to each new node so that the next call continues from there. A null cursor stands for the front
// of the list.
int LoadLLInventoryEntry(CDataFile* reader, CVPLinkedList* items, CLastItem* last, CVPNode** cursor) {
  if (!reader || !reader->GetFile()) {
    TDPrintLine("ERROR (LoadLLInventoryEntry): Missing parameter (file handle)");
    return 0;
  }
  if (!items) {
    TDPrintLine("ERROR (LoadLLInventoryEntry): Missing parameter (inventory list)");
    return 0;
  }
  if (!last) {
    TDPrintLine("ERROR (LoadLLInventoryEntry): Missing parameter (last item pointer)");
    return 0;
  }
  if (!cursor) {
    TDPrintLine("ERROR (LoadLLInventoryEntry): Missing parameter (current node pointer)");
    return 0;
  }
  while (const char* piece = NextPiece(reader->GetFile())) {
    EntryValues values;
    if (ScanPiece(piece, &values) < 1) {
      TDPrintLine("ERROR (LoadLLInventoryEntry): Invalid syntax: %s", piece);
      return 0;
    }
    if (values.defID == 0) {
      TDPrintLine("ERROR (LoadLLInventoryEntry): Must define type ID");
      return 0;
    }
    std::unique_ptr<CGItem> item = MakeItem(values);
    if (!items->AddPos(item.get(), *cursor)) {
      TDPrintLine("ERROR (LoadLLInventoryEntry): Could not add item to list");
      return 0;
    }
    // The new node must follow the cursor, or be the head when there was none, and hold this very
    // item. Only then do the cursor and the last item move on to it.
    CVPNode* added = *cursor ? (*cursor)->next : items->GetHead();
    if (!added || added->item != item.get()) {
      TDPrintLine("ERROR (LoadLLInventoryEntry): AddPos did not generate a new node");
      return 0;
    }
    *cursor = added;
    last->item = item.release();
    last->dropped = 0;
  }
  return 1;
}

// A word that is not in the table is noted and counts as success, so unknown lines do not stop a
// load. A known word fails when no item has been read before it.
int LoadInventorySecEntries(const char* word, CDataFile* reader, CLastItem* last) {
  const SecondaryLine* line = word ? FindSecondaryLine(word) : nullptr;
  if (!line) {
    if (reader) reader->NotePassedOver(word);
    return 1;
  }
  CGItem* item = last ? last->item : nullptr;
  // The item was dropped for its id, so its lines are skipped as a success and the rest still
  // loads.
  if (!item && last && last->dropped) return 1;
  if (item && reader && reader->GetFile() && line->read(reader, item)) return 1;
  TDPrintLine("ERROR (LoadInventorySecEntries): Failed");
  return 0;
}

// Whatever the slot holds is deleted first, so it must be null or a vehicle the caller owns. The
// new vehicle stays in the slot on failure as well, and the caller has to free it.
int LoadVehicleEntry(CDataFile* reader, CGVehicle** slot, int* fieldsRead) {
  if (!slot) return 0;
  delete *slot;
  CGVehicle* vehicle = new CGVehicle;
  *slot = vehicle;
  const char* rest = reader ? reader->ReadLine() : nullptr;
  if (!rest) return 0;
  const int read = ScanNoted("V:", rest, 5, AsCode(&vehicle->head.id), AsCode(&vehicle->defID), AsCode(&vehicle->head.x),
                             AsCode(&vehicle->head.y), AsAmount(&vehicle->hp));
  if (fieldsRead) *fieldsRead = read;
  // Only the type ID is required: a line with just "3 12" is accepted, and fieldsRead tells the
  // caller that two fields were read.
  if (vehicle->defID == 0) {
    TDPrintLine("ERROR: Must define type ID");
    return 0;
  }
  return 1;
}

int LoadLLInventoryOpenFile(CDataFile* reader, CVPLinkedList* items) {
  if (!reader) {
    TDPrintLine("ERROR (LoadLLInventoryOpenFile): Missing parameter (loader object)");
    return 0;
  }
  if (!items) {
    TDPrintLine("ERROR (LoadLLInventoryOpenFile): Missing parameter (inventory list)");
    return 0;
  }
  if (!reader->GetFile()) {
    TDPrintLine("ERROR (LoadLLInventoryOpenFile): File not opened");
    return 0;
  }
  CLastItem last;
  // Starting at the tail appends to items already in the list.
  CVPNode* cursor = items->GetTailNode();
  // The first entries stand on the line the reader is already on, behind the container's weight;
  // further ones follow on INVEX: lines.
  if (!LoadLLInventoryEntry(reader, items, &last, &cursor)) return 0;
  reader->SkipLine();
  while (const char* keyword = reader->NextKeyword()) {
    int ok = 1;
    if (strcmp(keyword, "END") == 0) {
      reader->SkipLine();
      return 1;
    }
    if (strcmp(keyword, "INVEX:") == 0)
      ok = LoadLLInventoryEntry(reader, items, &last, &cursor);
    else
      ok = LoadInventorySecEntries(keyword, reader, &last);
    if (!ok) return 0;
    reader->SkipLine();
  }
  return 1;  // the end of the file ends the block as END would
}

// Expects the reader just behind the INV: keyword. The weight comes first, then the items up to
// END; a failure on the way discards the whole container.
CIContainer* LoadContainerEntries(CDataFile* reader) {
  if (!reader) {
    TDPrintLine("ERROR (LoadContainerEntries): Missing loader object");
    return nullptr;
  }
  auto container = std::make_unique<CIContainer>();
  if (!container->Init()) {
    TDPrintLine("ERROR (LoadContainerEntries): Could not init object");
    return nullptr;
  }
  int weight = 0;
  if (!reader->ReadInt(&weight)) {
    TDPrintLine("ERROR (LoadContainerEntries): Could not read weight");
    return nullptr;
  }
  container->weight = weight;
  if (!LoadLLInventoryOpenFile(reader, container->items)) return nullptr;
  return container.release();
}

// Items share a line until one of them has secondary lines. If the second of three items has
// charges to write, the first two stand on one line, CHARGES: follows, and the third opens a new
// INVEX: line.
void SaveInventoryEntry(int* pending, FILE* file, const CGItem* item) {
  if (!pending || !file || !item) return;
  if (*pending) {
    fputs("; ", file);
  } else {
    fputs("INVEX: ", file);
    *pending = 1;
  }
  fprintf(file, "%d %d %d", item->id, item->defID, item->quantity);
  for (const SecondaryLine& line : kSecondaryLines) {
    if (!line.written(item)) continue;
    // Ends the entry line before the first secondary line; for further ones the mark is already 0
    // and nothing is added.
    CloseLine(pending, file);
    line.write(file, item);
  }
}

int SaveLLInventoryOpenFile(FILE* file, const CVPLinkedList* items) {
  if (!file) return 0;
  // Starts as open because the caller has left its own line unfinished: weight 50 and one item
  // give "INV: 50; 7 120 1". Without items the line is just ended before END.
  int pending = 1;
  if (items)
    for (const CVPNode* node = items->GetHead(); node; node = node->next)
      SaveInventoryEntry(&pending, file, static_cast<const CGItem*>(node->item));
  if (pending) fputs("\n", file);
  fputs("END\n", file);
  return 1;
}

int SaveContainerEntries(FILE* file, const CIContainer* container) {
  if (!file) {
    TDPrintLine("ERROR (SaveContainerEntries): Missing parameter (file handle)");
    return 0;
  }
  if (!container) {
    TDPrintLine("ERROR (SaveContainerEntries): Missing parameter (container object)");
    return 0;
  }
  fprintf(file, "INV: %d", container->weight);
  return SaveLLInventoryOpenFile(file, container->items);
}

int SaveVehicleEntry(FILE* file, const CGVehicle* vehicle) {
  if (!file || !vehicle) return 0;
  // The same five values in the same order as LoadVehicleEntry scans them; a change here has to be
  // made there too.
  fprintf(file, "V: %d %d %d %d %d\n", vehicle->head.id, vehicle->defID, vehicle->head.x, vehicle->head.y, vehicle->hp);
  return 1;
}

int SaveVehicleName(FILE* file, const CGVehicle* vehicle) {
  if (!file || !vehicle) return 0;
  // An empty name would read back as none, so it is not written.
  if (vehicle->name && vehicle->name[0]) fprintf(file, "VNAME: \"%s\"\n", vehicle->name);
  // Also 1 when there was no name to write.
  return 1;
}
