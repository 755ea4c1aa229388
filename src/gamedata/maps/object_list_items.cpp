// The item section (ILIST:) of a map file, with the objects an item carries:
// a treasure table (CONTAINER), a vehicle (VEHICLE) or a container (ICONTAINER).
#include <cstdlib>
#include <string>

#include "framework/files/data_file_readers.h"
#include "framework/files/read_notes.h"
#include "framework/utilities/checked_numbers.h"
#include "gamedata/character/container.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/item_entries.h"
#include "gamedata/definitions/keyword_tables.h"
#include "gamedata/maps/object_list_rows.h"
#include "gamedata/tables/treasure_ex.h"

namespace object_list {
namespace {


using IRow = Row<CGItem>;

// The table rows hold these accessors as function pointers, so ReadRow sets and WriteRow tests the
// same byte of the item.
uint8_t* State(CGItem* i) { return &i->state; }
uint8_t* Flags(CGItem* i) { return &i->flags; }

// The word of a reference type, or its number when it has none.
std::string RefTypeWord(uint8_t type) {
  const char* name = ItemRefTypeName(type);
  // A type without a word is still written, as its number, so the IREFTYPE: line is not lost.
  return name ? name : std::to_string(type);
}

int ReadRefType(ListLoad* load, CGItem* i) {
  i->refType = FitCode<uint8_t>(ParseItemRefType(load->reader->ReadArg()));
  return 1;
}

void WriteRefType(FILE* file, const CGItem* i) {
  // A type of 0 means the reference is free, as ReadTypedRef tests it, and gets no line.
  if (i->refType != 0) fprintf(file, "IREFTYPE: %s\n", RefTypeWord(i->refType).c_str());
}

// TRAP:, CONKEY:, CONSCRIPT: fill a free reference with their type.
template <uint8_t Type>
int ReadTypedRef(ListLoad* load, CGItem* i) {
  int value = ReadNumberRest(load->reader);
  // The first reference wins. TRAP: after CONKEY:, or after an IREFTYPE: that set a type, prints
  // the message, changes neither field and returns 1, so the load goes on.
  if (i->refType != 0) {
    std::string word = RefTypeWord(i->refType);
    // Type is fixed for each instantiation, so at most one of these three tests holds, and the
    // message names the keyword being read.
    if (Type == kRefTrap) TDPrintLine("ERROR (LoadObjectList/TRAP): Reference field in use (%s)", word.c_str());
    if (Type == kRefKey) TDPrintLine("ERROR (LoadObjectList/CONKEY): Reference field in use (%s)", word.c_str());
    if (Type == kRefScript)
      TDPrintLine("ERROR (LoadObjectList/CONSCRIPT): Reference field in use (%s)", word.c_str());
    return 1;
  }
  // These keywords have no writer of their own. Their number and type land in the fields that the
  // IREFID2: and IREFTYPE: rows write, so the reference is saved under those two keywords.
  StoreCodeNoted(i->refID2, value);
  i->refType = Type;
  return 1;
}

// An attached object is written by the definition's item type; an item not
// bound to its definition yet keeps what it carries.
int CarriesAs(const CGItem* i, uint16_t itemType) { return !i->def || i->def->head.type == itemType; }

int ReadTable(ListLoad* load, CGItem* i) {
  // An item that already carries an object fails the whole section here, before the table's lines
  // are read.
  if (i->HasAttached()) {
    TDPrintLine("ERROR (LoadObjectList): Object reference already in use");
    return 0;
  }
  CGTreasureExTable* table = LoadTreasureExTable(load->reader);
  if (!table) return 0;
  i->Attach(table);
  return 1;
}

void WriteTable(FILE* file, const CGItem* i) {
  if (CarriesAs(i, kItemTypeContainer) && i->GetTreasureTable()) SaveTreasureExTable(file, i->GetTreasureTable(), "TRTAB");
}

int ReadVehicle(ListLoad* load, CGItem* i) {
  CGVehicle* read = nullptr;
  int ok = LoadVehicleEntry(load->reader, &read);
  // The pointer is wrapped before the result is tested, so a vehicle handed back by a failed read
  // is deleted too.
  std::unique_ptr<CGVehicle> vehicle(read);
  if (!ok) return 0;
  // From release on the item holds the vehicle, and the local pointer no longer deletes it.
  i->Attach(vehicle.release());
  return 1;
}

void WriteVehicle(FILE* file, const CGItem* i) {
  // When a bound definition has another item type, the attached vehicle stays on the item but gets
  // no lines.
  if (!CarriesAs(i, kItemTypeVehicle) || !i->GetVehicle()) return;
  // The entry goes before the name because ReadVehicleName needs a vehicle already attached to the
  // item.
  SaveVehicleEntry(file, i->GetVehicle());
  SaveVehicleName(file, i->GetVehicle());
}

int ReadVehicleName(ListLoad* load, CGItem* i) {
  CGVehicle* vehicle = i->GetVehicle();
  // A name line on an item without a vehicle returns 0, which makes LoadSection fail.
  if (!vehicle) return 0;
  // A second name replaces the first. The field is released with free, so whatever is stored in it
  // must come from the malloc family, not from new.
  free(vehicle->name);
  vehicle->name = ReadQuotedString(load->reader->GetFile());
  return 1;
}

int ReadContainer(ListLoad* load, CGItem* i) {
  // The entries take up lines of their own. The INV: row therefore sets ownLines, which keeps
  // LoadSection from skipping one more line afterwards.
  CIContainer* container = LoadContainerEntries(load->reader);
  if (!container) return 0;
  i->Attach(container);
  return 1;
}

void WriteContainer(FILE* file, const CGItem* i) {
  if (CarriesAs(i, kItemTypeIContainer) && i->GetContainer()) SaveContainerEntries(file, i->GetContainer());
}

// Reading finds a row by its exact keyword, while writing goes through the table from top to
// bottom, so the order here is the order in the saved file. A row without needsObject = 0 fails
// the load when it comes before the first I: line: SECCHECK does, TRAP: is ignored there.
// ITREASURE: has no load function and shares refID with IREFID:, so "ITREASURE: 12" is saved as
// "IREFID: 12".
constexpr IRow kItemRows[] = {
    {.keyword = "ISTATEOFF", .form = Form::kSetByte, .needsObject = 0, .byte = State, .mask = 1},
    {.keyword = "IREFTYPE:", .needsObject = 0, .read = ReadRefType, .write = WriteRefType},
    {.keyword = "IREFID:",
     .form = Form::kNumber,
     .needsObject = 0,
     .store = StoreField<FieldRule::kCode, &CGItem::refID>,
     .load = LoadFieldWhenSet<&CGItem::refID>},
    {.keyword = "ITREASURE:",
     .form = Form::kNumber,
     .needsObject = 0,
     .store = StoreField<FieldRule::kCode, &CGItem::refID>},
    {.keyword = "IREFID2:",
     .form = Form::kNumber,
     .needsObject = 0,
     .store = StoreField<FieldRule::kCode, &CGItem::refID2>,
     .load = LoadFieldWhenSet<&CGItem::refID2>},
    {.keyword = "TRAP:", .needsObject = 0, .read = ReadTypedRef<kRefTrap>},
    {.keyword = "CONKEY:", .needsObject = 0, .read = ReadTypedRef<kRefKey>},
    {.keyword = "CONSCRIPT:", .needsObject = 0, .read = ReadTypedRef<kRefScript>},
    {.keyword = "SECCHECK", .form = Form::kFlag, .byte = Flags, .mask = kItemSecCheck},
    {.keyword = "USED", .form = Form::kFlag, .byte = Flags, .mask = kItemUsed},
    {.keyword = "LOOKSCRIPT", .form = Form::kFlag, .byte = Flags, .mask = kItemLookScript},
    {.keyword = "IDEFENDER:",
     .form = Form::kValues,
     .store = StoreField<FieldRule::kCode, &CGItem::defender>,
     .load = LoadFieldWhenSet<&CGItem::defender>},
    {.keyword = "BPARAM:",
     .form = Form::kNumber,
     .needsObject = 0,
     .store = StoreField<FieldRule::kCode, &CGItem::param>,
     .load = LoadFieldWhenSet<&CGItem::param>},
    {.keyword = "TRTAB:", .read = ReadTable, .write = WriteTable},
    {.keyword = "V:", .read = ReadVehicle, .write = WriteVehicle},
    {.keyword = "VNAME:", .read = ReadVehicleName},
    {.keyword = "INV:", .read = ReadContainer, .write = WriteContainer, .ownLines = 1},
};

// The hooks that LoadSection and SaveSection call for items. ReadObject only reports the ID on the
// line; LoadSection passes it through TakeID, which may replace a 0, and then stores the result
// with SetID.
struct ItemKind {
  using Object = CGItem;
  static constexpr const char* kObjectKeyword = "I:";
  static constexpr const char* kName = "item";
  // A reference to the array rather than a pointer, so that std::size and WriteRows can still
  // deduce the number of rows.
  static constexpr const auto& kRows = kItemRows;

  // "id def x y; quantity charges", each number held to its field.
  static std::unique_ptr<CGItem> ReadObject(ListLoad* load, int* id) {
    auto item = std::make_unique<CGItem>();
    const char* rest = load->reader->ReadLine();
    long long number = 0, defID = 0, x = 0, y = 0, quantity = 1, charges = 0;
    const char* cursor = rest;
    int got = ScanFieldsFrom(&cursor, &number, &defID, &x, &y);
    if (got < 4) NoteScanStop("I:", rest, got, 4);
    // The second group is read only when all four numbers were found and the scan stopped right at
    // the semicolon. Otherwise quantity and charges count as left out.
    if (got == 4 && *cursor == ';') {
      ++cursor;
      const char* after = cursor;
      const int more = ScanFieldsFrom(&cursor, &quantity, &charges);
      if (more < 2) NoteScanStop("I:", after, more, 0);
      // got now counts across both groups, from 0 to 6. "I: 12 340 5 7; 3" gives 4 + 1 = 5, so the
      // quantity is stored and the charges are not.
      got += more;
    }
    // A saved list's line holds every field the writer writes.
    if (load->strict && got < 6) {
      TDPrintLine("ERROR (LoadObjectList): A saved item line without its fields: I: %s", rest ? rest : "");
      return nullptr;
    }
    *id = got > 0 ? ClampTo<int>(number) : 0;
    // Stored without a test of got: a missing number is still 0 and ends in the refusal below.
    StoreCodeNoted(item->defID, defID);
    if (got > 2) StoreCodeNoted(item->x, x);
    if (got > 3) StoreCodeNoted(item->y, y);
    // An item line without a quantity stands for one item.
    StoreAmountNoted(item->quantity, got > 4 ? quantity : 1);
    if (got > 5) StoreAmountNoted(item->charges, charges);
    // Tests the field as stored, not the number read. Null fails the section, and the half-built
    // item is freed on return.
    if (item->defID == 0) {
      TDPrintLine("ERROR: Must define type ID");
      return nullptr;
    }
    return item;
  }

  static void SetID(CGItem* item, uint16_t id) { item->id = id; }
  static bool Special(ListLoad*, const char*, CGItem**) { return false; }
  static void WriteObject(FILE* file, const CGItem* i) {
    // Writes the six fields in the order ReadObject scans them. A strict load refuses a line with
    // fewer, so both must change together.
    fprintf(file, "I: %d %d %d %d; %d %d\n", i->id, i->defID, i->x, i->y, i->quantity, i->charges);
  }
};

}  // namespace

// The list must have its size before this call, because an ID above GetSize is not stored. On
// failure the items read so far stay in the list.
int LoadItemSection(ListLoad* load, CVPList* list) { return LoadSection<ItemKind>(load, list); }
void SaveItemSection(FILE* file, const CVPList* list) { SaveSection<ItemKind>(file, list); }

}  // namespace object_list
