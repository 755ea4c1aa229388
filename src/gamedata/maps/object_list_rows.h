// Inside the object-list reader and writer: one table of keyword rows per
// kind drives both directions, and one section loop serves every kind. Only
// the object_list_*.cpp files include this.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>

#include "framework/files/data_file.h"
#include "framework/files/read_notes.h"
#include "framework/text/text_console.h"
#include "framework/containers/vp_list.h"
#include "framework/utilities/checked_numbers.h"
#include "framework/utilities/member_pointer.h"
#include "gamedata/objects/objects.h"

namespace object_list {

// The state of one load of one section.
struct ListLoad {
  CDataFile* reader = nullptr;
  int autoID = 1;         // the next automatic ID
  int nextStartsOff = 0;  // after NEXT: the next location starts switched off
  std::unique_ptr<CGCreature> defaultCreature;
  // A list of a save: what the writer never writes (an object outside the
  // list, a keyword of no row) is damage, and fails the load rather than
  // lose or move an object.
  int strict = 0;
};

enum class Form : uint8_t {
  kFlag,     // no value: the bits of mask set in a byte; written when set
  kSetByte,  // no value: the byte becomes mask; written when it holds mask
  kNumber,   // the whole rest of the line as one number (atoi)
  kValues,   // count numbers read as "%hu", each; written " %d" each
  kCustom,   // its own reader and writer
};

template <class T>
struct Row {
  const char* keyword;
  Form form = Form::kCustom;
  uint8_t needsObject = 1;  // before the first object: 1 fails the load, 0 ignores the line
  uint8_t written = 1;      // kFlag, kSetByte: written back at all
  uint8_t* (*byte)(T*) = nullptr;  // kFlag, kSetByte
  uint8_t mask = 0;
  int count = 1;  // kValues
  // kNumber, kValues: stores the values read (got of them; the rest keep
  // their field), and gives the values to write; 0 from load: not written
  // now. A null load: never written.
  void (*store)(T*, const int* values, int got) = nullptr;
  int (*load)(const T*, int* values) = nullptr;
  int (*read)(ListLoad*, T*) = nullptr;          // kCustom: 1 / 0
  void (*write)(FILE*, const T*) = nullptr;      // kCustom; null: never written
  uint8_t ownLines = 0;  // kCustom: the reader has read its own lines, the next one is not skipped
};

inline constexpr int kMaxRowValues = 4;

// Rows of a single field: StoreField puts the first value read into it by
// the field's rule (a value it does not keep as written named),
// LoadFieldWhenSet writes it while it is not 0.
template <FieldRule kRule, auto Field>
void StoreField(MemberRecord<Field>* object, const int* values, int got) {
  if (got <= 0) return;
  if constexpr (kRule == FieldRule::kAmount) {
    StoreAmountNoted(object->*Field, values[0]);
  } else {
    StoreCodeNoted(object->*Field, values[0]);
  }
}

template <auto Field>
int LoadFieldWhenSet(const MemberRecord<Field>* object, int* values) {
  values[0] = object->*Field;
  return int{object->*Field != 0};
}

// Clamped to the int range, so that no later arithmetic overflows.
inline int ReadNumberRest(CDataFile* reader) {
  const char* rest = reader->ReadLine();
  return rest ? static_cast<int>(ParseNumberIn(rest, -2147483647, 2147483647)) : 0;
}

// Up to count numbers from the rest of the line, each held to the int range
// (the field that takes it holds it to its own); the number read.
inline int ReadValues(CDataFile* reader, int count, int* values) {
  const char* rest = reader->ReadLine();
  int got = 0;
  while (rest && got < count) {
    int64_t value = 0;
    if (!ParseBoundedNumber(rest, INT32_MIN, INT32_MAX, &value, &rest)) break;
    values[got++] = static_cast<int>(value);
  }
  return got;
}

template <class T>
const Row<T>* FindRow(const Row<T>* rows, size_t count, const char* keyword) {
  for (size_t i = 0; i < count; ++i)
    if (strcmp(rows[i].keyword, keyword) == 0) return &rows[i];
  return nullptr;
}

template <class T>
int ReadRow(const Row<T>& row, ListLoad* load, T* object) {
  int values[kMaxRowValues] = {};
  switch (row.form) {
    case Form::kFlag:
      *row.byte(object) |= row.mask;
      return 1;
    case Form::kSetByte:
      *row.byte(object) = row.mask;
      return 1;
    case Form::kNumber:
      values[0] = ReadNumberRest(load->reader);
      row.store(object, values, 1);
      return 1;
    case Form::kValues:
      row.store(object, values, ReadValues(load->reader, row.count, values));
      return 1;
    case Form::kCustom:
      return row.read(load, object);
  }
  return 0;
}

template <class T>
void WriteRow(FILE* file, const Row<T>& row, const T* object) {
  int values[kMaxRowValues] = {};
  uint8_t* byte = row.byte ? row.byte(const_cast<T*>(object)) : nullptr;
  switch (row.form) {
    case Form::kFlag:
      if (row.written && (*byte & row.mask)) fprintf(file, "%s\n", row.keyword);
      return;
    case Form::kSetByte:
      if (row.written && *byte == row.mask) fprintf(file, "%s\n", row.keyword);
      return;
    case Form::kNumber:
    case Form::kValues:
      if (!row.load || !row.load(object, values)) return;
      fputs(row.keyword, file);
      for (int i = 0; i < (row.form == Form::kNumber ? 1 : row.count); ++i) fprintf(file, " %d", values[i]);
      fputs("\n", file);
      return;
    case Form::kCustom:
      if (row.write) row.write(file, object);
      return;
  }
}

template <class T, size_t N>
void WriteRows(FILE* file, const Row<T> (&rows)[N], const T* object) {
  for (const Row<T>& row : rows) WriteRow(file, row, object);
}

// IDs are 16-bit: a counter set beyond them only gives IDs that are refused.
inline constexpr int kMaxObjectID = 65535;
inline int ClampAutoID(int value) { return value < 0 ? 0 : value > kMaxObjectID + 1 ? kMaxObjectID + 1 : value; }

// The ID of an object line: 0 takes the automatic counter, which always
// moves above every ID read (and stops past the last 16-bit ID, however
// far past it the ID read lies).
inline int TakeID(ListLoad* load, int id) {
  if (id == 0 && load->autoID > kMaxObjectID) return load->autoID;
  if (id == 0) return load->autoID++;
  if (id >= load->autoID) load->autoID = id > kMaxObjectID ? kMaxObjectID + 1 : id + 1;
  return id;
}

// One section, after its list line, up to END or the end of the file. A
// kind supplies: Object, kObjectKeyword, kName, kRows, ReadObject (the
// object line into a new object; null fails the load), SetID and Special
// (whether it took the keyword as one of its own outside the table).
template <class Kind>
int LoadSection(ListLoad* load, CVPList* list) {
  using T = typename Kind::Object;
  CDataFile* reader = load->reader;
  T* current = nullptr;
  std::unique_ptr<T> unstored;  // an object whose ID lies outside the list
  while (const char* keyword = reader->NextKeyword()) {
    if (strcmp(keyword, "END") == 0) return 1;
    int ok = 1;
    int skip = 1;
    if (strcmp(keyword, "AUTOID:") == 0) {
      load->autoID = ClampAutoID(ReadNumberRest(reader));
    } else if (strcmp(keyword, Kind::kObjectKeyword) == 0) {
      int id = 0;
      std::unique_ptr<T> object = Kind::ReadObject(load, &id);
      if (!object) return 0;
      id = TakeID(load, id);
      Kind::SetID(object.get(), FitCode<uint16_t>(id));
      unstored.reset();
      current = object.get();
      if (id < 1 || id > list->GetSize() || id > kMaxObjectID) {
        TDPrintLine("ERROR (LoadObjectList): Could not load %s %d", Kind::kName, id);
        NoteHere(std::to_string(id) + " is past the range of the list's IDs (1 to " +
                 std::to_string(std::min(list->GetSize(), kMaxObjectID)) + ")");
        if (load->strict) return 0;
        unstored = std::move(object);
      } else {
        delete static_cast<T*>(list->Get(id));
        list->Set(id, object.release());
      }
    } else if (Kind::Special(load, keyword, &current)) {
      ok = 1;
    } else if (const Row<T>* row = FindRow(Kind::kRows, std::size(Kind::kRows), keyword)) {
      if (!current) {
        ok = !row->needsObject;
      } else {
        ok = ReadRow(*row, load, current);
        skip = !row->ownLines;
      }
    } else if (load->strict) {
      TDPrintLine("ERROR (LoadObjectList): Unknown line in a saved %s list: %s", Kind::kName, keyword);
      return 0;
    } else {
      reader->NotePassedOver(keyword);
    }
    if (!ok) return 0;
    if (skip) reader->SkipLine();
  }
  return 1;
}

// Every object of the list, in position order: its line, then its rows.
template <class Kind>
void SaveSection(FILE* file, const CVPList* list) {
  using T = typename Kind::Object;
  for (int index = 0; index < list->GetSize(); ++index) {
    if (const T* object = static_cast<const T*>(list->GetAt(index))) {
      Kind::WriteObject(file, object);
      WriteRows(file, Kind::kRows, object);
    }
  }
}

// The kinds, one file each.
int LoadCreatureSection(ListLoad* load, CVPList* list);
int LoadLocationSection(ListLoad* load, CVPList* list);
int LoadVehicleSection(ListLoad* load, CVPList* list);
int LoadItemSection(ListLoad* load, CVPList* list);
void SaveCreatureSection(FILE* file, const CVPList* list);
void SaveVehicleSection(FILE* file, const CVPList* list);
void SaveItemSection(FILE* file, const CVPList* list);

}  // namespace object_list
