// The vehicle section (VLIST:) of a map file.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/files/data_file_readers.h"
#include "framework/files/text_cursor.h"
#include "gamedata/character/container.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/item_entries.h"
#include "gamedata/maps/object_list_rows.h"

namespace object_list {
namespace {

using VRow = Row<CGVehicle>;

int ReadCargo(ListLoad* load, CGVehicle* v) {
  CIContainer* cargo = LoadContainerEntries(load->reader);
  if (!cargo) return 0;
  delete v->cargo;
  v->cargo = cargo;
  return 1;
}

// Only a vehicle that can carry cargo keeps it in the file (one whose
// definition is not bound yet keeps what it has).
void WriteCargo(FILE* file, const CGVehicle* v) {
  if (v->cargo && (!v->def || v->def->cargoCapacity != 0)) SaveContainerEntries(file, v->cargo);
}

// A name is written in quotes with each quote in it as \"; a quote that
// closes the line closes the name, so a name written before ends where it did.
char* ReadEscapedName(CTextCursor* file) {
  file->PassOver(" ");
  if (file->Peek() != '"') return nullptr;
  file->Get();
  std::string name;
  int c;
  while ((c = file->Get()) != EOF && c != '\n' && c != '"') {
    if (c == '\\') {
      const int next = file->Get();
      if (next == '"') {
        const int after = file->Peek();
        if (after == '\n' || after == '\r' || after == EOF) {
          name += '\\';
          break;  // the closing quote after a name that ends in a backslash
        }
        name += '"';
        continue;
      }
      file->Unget(next);
    }
    if (c != '\r') name += static_cast<char>(c);  // narrow: a character of a text
  }
  if (c == '\n') file->Unget(c);
  if (name.empty() || name.size() >= kDataFileTextSize) return nullptr;
  return AllocStringOrNull(name.c_str());
}

int ReadName(ListLoad* load, CGVehicle* v) {
  free(v->name);
  v->name = ReadEscapedName(load->reader->GetFile());
  return 1;
}

void WriteName(FILE* file, const CGVehicle* v) {
  // An empty name would read back as none.
  if (!v->name || !v->name[0]) return;
  fputs("NAME: \"", file);
  for (const char* c = v->name; *c; ++c) {
    if (*c == '"') fputc('\\', file);
    fputc(*c, file);
  }
  fputs("\"\n", file);
}

constexpr VRow kVehicleRows[] = {
    {.keyword = "VDEFENDER:",
     .form = Form::kValues,
     .store = StoreField<FieldRule::kCode, &CGVehicle::defender>,
     .load = LoadFieldWhenSet<&CGVehicle::defender>},
    {.keyword = "INV:", .read = ReadCargo, .write = WriteCargo, .ownLines = 1},
    {.keyword = "AMMO:",
     .form = Form::kValues,
     .store = StoreField<FieldRule::kAmount, &CGVehicle::ammo>,
     .load = LoadFieldWhenSet<&CGVehicle::ammo>},
    {.keyword = "NAME:", .read = ReadName, .write = WriteName},
};

struct VehicleKind {
  using Object = CGVehicle;
  static constexpr const char* kObjectKeyword = "V:";
  static constexpr const char* kName = "vehicle";
  static constexpr const auto& kRows = kVehicleRows;

  static std::unique_ptr<CGVehicle> ReadObject(ListLoad* load, int* id) {
    CGVehicle* read = nullptr;
    int fields = 0;
    int ok = LoadVehicleEntry(load->reader, &read, &fields);
    std::unique_ptr<CGVehicle> vehicle(read);
    if (!ok) return nullptr;
    // A saved list's line holds every field the writer writes.
    if (load->strict && fields < 5) {
      TDPrintLine("ERROR (LoadObjectList): A saved vehicle line without its fields");
      return nullptr;
    }
    *id = vehicle->head.id;
    return vehicle;
  }

  static void SetID(CGVehicle* vehicle, uint16_t id) { vehicle->head.id = id; }
  static bool Special(ListLoad*, const char*, CGVehicle**) { return false; }
  static void WriteObject(FILE* file, const CGVehicle* vehicle) { SaveVehicleEntry(file, vehicle); }
};

}  // namespace

int LoadVehicleSection(ListLoad* load, CVPList* list) { return LoadSection<VehicleKind>(load, list); }
void SaveVehicleSection(FILE* file, const CVPList* list) { SaveSection<VehicleKind>(file, list); }

}  // namespace object_list
