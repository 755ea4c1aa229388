// The parts the object-definition loader's files share (objdefs_*.cpp only):
// the bounded value reads straight from the file, the state of one section
// load, and each kind's section: its entry line and its keyword table.
//
// A keyword row names its word, its reader and whether a line that finds no
// current record (no entry yet, or for POWER- lines no power yet) ends the
// load instead of being ignored; the loop in objdefs_file.cpp applies that
// rule, and skips every word that no row of the kind names.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <type_traits>

#include "framework/files/text_cursor.h"
#include "framework/utilities/member_pointer.h"
#include "gamedata/definitions/definitions.h"

class CVPList;

// Words, quoted texts and names of the file: at most 511 characters; what
// goes beyond is passed over.
inline constexpr int kObjDefWordSize = 512;

// Reads values straight from the file as one scanf form does: blanks and
// line ends before a value are passed over, and after the first read that
// fails the rest of the form fails too. NextForm starts a new form. A
// number is read whole and held to its field's width and sign; a byte field
// keeps the low byte of the whole value, and a signed 16-bit field its low
// 16 bits (the files write -1 as 65535).
class ObjDefFields {
 public:
  explicit ObjDefFields(CTextCursor* file) : file_(file) {}

  void NextForm() { failed_ = 0; }
  int U16(uint16_t* out);  // "%hu"
  int U8(uint8_t* out);    // "%hu" into a byte amount, held to 0..255
  int Code8(uint8_t* out); // "%hu" into a byte code, the low byte kept
  int S16(int16_t* out);   // "%hu" into a signed field, held to its range
  int U32(uint32_t* out);  // "%hu" into a wider field
  int Int(int32_t* out);   // "%d"
  int Float(float* out);   // "%f"
  // "%s" into a buffer of kObjDefWordSize.
  int Word(char* out);
  // "\"%[^\"]\"" after blanks and line ends, or with blankFirst after at
  // least one blank ("%*[ ]\""). *out gets a heap copy, null for "<NULL>".
  int Quoted(char** out, int blankFirst);
  // A word of the same line (up to a blank or the line end), after at least
  // one blank, or with blankOptional after any blanks. Outside the form.
  int LineWord(char* out, int blankOptional = 0);
  // The rest of the line up to a semicolon, which is consumed. Outside the form.
  int ToSemicolon(char* out);

 private:
  int Fails() const { return failed_ || !file_; }
  int Fail() {
    failed_ = 1;
    return 0;
  }
  // A number where the form stands; what is no number, or a line's end, is named.
  int Number(int64_t* value);
  template <class T>
  int Held(T* out);
  // A failed read leaves the value where it stands, so the next form reads
  // it again: each place is named once.
  void NoteUnread(size_t start);

  CTextCursor* file_;
  int failed_ = 0;
  size_t notedAt_ = SIZE_MAX;  // where the last value named stood
};

// The records later lines of a section refer to.
struct ObjDefState {
  void* entry = nullptr;             // made by the last entry line of the kind
  CGCreaturePower* power = nullptr;  // made by the last creature "POWER:" line
  CGNPCOffer* offer = nullptr;       // made by the last "OFFER:" line
};

// Results of a keyword reader.
inline constexpr int kObjDefFail = 0;      // ends the load (a record could not be made)
inline constexpr int kObjDefDone = 1;      // read (or refused with its own message)
inline constexpr int kObjDefNoTarget = 2;  // no current record for the line

using ObjDefReader = int (*)(ObjDefFields& in, ObjDefState& state);

struct ObjDefKeyword {
  const char* word;
  ObjDefReader read;
  int endsLoadWithoutTarget;
};

struct ObjDefSection {
  char kind;         // the entry keyword's letter
  const char* name;  // "creature def", in the out-of-range message
  // Makes a record and reads the entry line into it; null when memory ran out.
  void* (*readEntry)(ObjDefFields& in, uint16_t* id);
  void (*freeEntry)(void* entry);
  void (*freeList)(CVPList* list);
  const ObjDefKeyword* keywords;
  size_t keywordCount;
};

// A kind's section; the load deletes the entries it drops as Def records.
template <class Def, size_t N>
constexpr ObjDefSection MakeObjDefSection(char kind, const char* name, void* (*readEntry)(ObjDefFields&, uint16_t*),
                                          void (*freeList)(CVPList*), const ObjDefKeyword (&keywords)[N]) {
  return {kind, name, readEntry, [](void* entry) { delete static_cast<Def*>(entry); }, freeList, keywords, N};
}

extern const ObjDefSection kCreatureSection;
extern const ObjDefSection kNPCSection;
extern const ObjDefSection kLocationSection;
extern const ObjDefSection kVehicleSection;
extern const ObjDefSection kItemSection;

// ---- Readers for the keyword tables -------------------------------------------

// The record a field belongs to: the current entry, or the current power or
// offer for their fields.
template <class Record>
Record* CurrentRecord(ObjDefState& state) {
  return static_cast<Record*>(state.entry);
}
template <>
inline CGCreaturePower* CurrentRecord<CGCreaturePower>(ObjDefState& state) {
  return state.power;
}
template <>
inline CGNPCOffer* CurrentRecord<CGNPCOffer>(ObjDefState& state) {
  return state.offer;
}

inline void ReadValue(ObjDefFields& in, uint16_t& field) { in.U16(&field); }
inline void ReadValue(ObjDefFields& in, uint8_t& field) { in.U8(&field); }  // a byte amount
inline void ReadValue(ObjDefFields& in, int16_t& field) { in.S16(&field); }
inline void ReadValue(ObjDefFields& in, uint32_t& field) { in.U32(&field); }
inline void ReadValue(ObjDefFields& in, int32_t& field) { in.Int(&field); }
template <class T, size_t N>
void ReadValue(ObjDefFields& in, T (&fields)[N]) {
  for (T& field : fields) ReadValue(in, field);
}

// Numbers into the fields, in order, all of one record.
template <auto First, auto... Rest>
int ReadNumbers(ObjDefFields& in, ObjDefState& state) {
  using Record = MemberRecord<First>;
  Record* record = CurrentRecord<Record>(state);
  if (!record) return kObjDefNoTarget;
  ReadValue(in, record->*First);
  (ReadValue(in, record->*Rest), ...);
  return kObjDefDone;
}

// Byte codes (a TYPE value, a wind use, an ammunition type) into the
// fields, in order: each keeps the low byte of its number.
template <auto First, auto... Rest>
int ReadByteCodes(ObjDefFields& in, ObjDefState& state) {
  using Record = MemberRecord<First>;
  Record* record = CurrentRecord<Record>(state);
  if (!record) return kObjDefNoTarget;
  auto one = [&in](auto& field) {
    if constexpr (std::is_array_v<std::remove_reference_t<decltype(field)>>) {
      for (uint8_t& code : field) in.Code8(&code);
    } else {
      in.Code8(&field);
    }
  };
  one(record->*First);
  (one(record->*Rest), ...);
  return kObjDefDone;
}

// A word turned into its code by a keyword table (Parse*).
template <auto Member, int (*Parse)(const char*)>
int ReadCode(ObjDefFields& in, ObjDefState& state) {
  using Record = MemberRecord<Member>;
  Record* record = CurrentRecord<Record>(state);
  if (!record) return kObjDefNoTarget;
  char word[kObjDefWordSize];
  if (in.Word(word)) record->*Member = static_cast<std::remove_reference_t<decltype(record->*Member)>>(Parse(word));
  return kObjDefDone;
}

// Replaces an owned text.
inline void ReplaceText(char** field, char* text) {
  free(*field);
  *field = text;
}

// A quoted text into an owned text field.
template <auto Member>
int ReadText(ObjDefFields& in, ObjDefState& state) {
  using Record = MemberRecord<Member>;
  Record* record = CurrentRecord<Record>(state);
  if (!record) return kObjDefNoTarget;
  char* text = nullptr;
  if (in.Quoted(&text, 1)) ReplaceText(&(record->*Member), text);
  return kObjDefDone;
}

// Bits set in a flag field (or a field set to the value) by a bare keyword.
template <auto Member, int Bits>
int SetBits(ObjDefFields&, ObjDefState& state) {
  using Record = MemberRecord<Member>;
  Record* record = CurrentRecord<Record>(state);
  if (!record) return kObjDefNoTarget;
  record->*Member |= Bits;
  return kObjDefDone;
}

// The two head fields every kind but the NPC reads by keyword.
template <class Def>
int ReadLook(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  char* text = nullptr;
  if (in.Quoted(&text, 1)) ReplaceText(&def->head.look, text);
  return kObjDefDone;
}
template <class Def>
int ReadViewTile(ObjDefFields& in, ObjDefState& state) {
  Def* def = CurrentRecord<Def>(state);
  if (!def) return kObjDefNoTarget;
  in.U16(&def->head.viewTile);
  return kObjDefDone;
}

// The entry line's quoted name: the ID, then the name (a form of its own
// with the fields after it).
inline void ReadIDAndName(ObjDefFields& in, CGDef& head) {
  in.U16(&head.id);
  char* name = nullptr;
  if (in.Quoted(&name, 0)) ReplaceText(&head.name, name);
}
