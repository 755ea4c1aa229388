// What a reader cannot read of an author's line is named on standard error
// with the file and line it came from ("tarquell: DATA1/scenario.dat line 4:
// PARTTY passed over"), so that the author can find it. The line costs only
// itself, by its reader's own rule for it (left out, or the field's default),
// and the game's own texts stay as they are. `where` is a cursor's or a data
// file's Where().
#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>

#include "framework/utilities/checked_numbers.h"

// Any message of the kind.
void NoteUnreadLine(const std::string& where, const std::string& what);
// How many messages of the kind were given so far: a reader that refuses a
// line for a reason of its own names the line only when nothing named it.
int UnreadLineNotes();
// A keyword no reader of the file knows: "<keyword> passed over".
void NoteUnknownKeyword(const std::string& where, const char* keyword);
// The same for the first word of a line of a reader that reads its words
// itself: a "#" comment and the header line are no keyword and pass unnamed.
void NoteUnknownFirstWord(const std::string& where, const char* word);
// A word that is no word of its field: "<word> is no <field>".
void NoteUnknownWord(const std::string& where, const char* word, const char* field);
// A number the field cannot hold: "<value> is past the range of <field>".
void NotePastField(const std::string& where, int64_t value, const char* field);
// After a scan of a line's values stopped at got of the wanted numbers: names
// the value there that is no number ("<word> is not a number"), or the line
// as too short for its entry ("<keyword> line too short: <got> of <wanted>
// values"). Nothing when got reached wanted.
void NoteNumbersUnread(const std::string& where, const char* keyword, const char* values, int got, int wanted);
// The same for a single number that did not read where the cursor's text
// stands (here: the unread rest of the file): a word on the line, or the
// line's end.
void NoteNumberUnread(const std::string& where, const char* keyword, const char* here);

// The place a reader stands in, for the code that reads a value without
// knowing its file (the word tables of the codes): while one is alive, the
// latest made gives Where. A CDataFile is one while it has a file open.
class CReadingPlace {
 public:
  explicit CReadingPlace(std::function<std::string()> where);
  ~CReadingPlace();
  CReadingPlace(const CReadingPlace&) = delete;
  CReadingPlace& operator=(const CReadingPlace&) = delete;

  // The latest place's Where; empty when none is alive.
  static std::string Current();

 private:
  std::function<std::string()> where_;
};
// The Where of a section's head line ("name: ..."), for a reader that found
// it with FindSection; the file's position is kept. Empty when there is none.
class CTextCursor;
std::string SectionWhere(CTextCursor* file, const char* name);
// Any message of the kind at the current place (nothing when there is none).
void NoteHere(const std::string& what);
// Where a scan of a line's numbers stopped at got of its fields, named at
// the current place: a word where a number stands ("<word> is not a
// number"), a number its field cannot name ("<n> is past the range of a
// code"), or, with fewer than wanted read, the line's end ("<keyword> line
// too short: <got> of <wanted> values").
void NoteScanStop(const char* keyword, const char* text, int got, int wanted);
// A number where a cursor stands as it reads one ("%d"), a failed read
// named at the cursor's place as NoteNumberUnread says. 1 / 0.
class CTextCursor;
int ReadNumberNoted(CTextCursor* file, int64_t* value);
// A number its field does not keep as written, at the current place: "<n> is
// past the range of its field".
void NotePastFieldHere(int64_t value);
// Whether a value enters a scan's field as written: an amount within the
// field's range, a code within its width read either way, a bare field
// within its own type. A name past its field stops the scan, which names it.
template <typename Field>
constexpr bool EntersAsWritten(Field field, int64_t value) {
  if constexpr (requires { field.field; }) {
    using T = std::remove_pointer_t<decltype(field.field)>;
    if constexpr (std::is_same_v<Field, AmountField<T>>) return ClampTo<T>(value) == value;
    if constexpr (std::is_same_v<Field, CodeField<T>>) return FitsField<T>(value);
    return true;
  } else {
    return ClampTo<std::remove_pointer_t<Field>>(value) == value;
  }
}
// Whether a value a scan just stored shows by itself that it entered as
// written: an amount, a wide code or a bare field off both edges of its type
// (a value past its range is held at an edge), and a name (one past its field
// stops the scan). A byte code keeps the low byte of anything, so it never
// shows it.
template <typename Field>
constexpr bool StoredAsWritten(Field field) {
  if constexpr (requires { field.field; }) {
    using T = std::remove_pointer_t<decltype(field.field)>;
    if constexpr (std::is_same_v<Field, NameField<T>>) return true;
    if constexpr (std::is_same_v<Field, CodeField<T>> && sizeof(T) == 1) return false;
    return *field.field != std::numeric_limits<T>::min() && *field.field != std::numeric_limits<T>::max();
  } else {
    using T = std::remove_pointer_t<Field>;
    return *field != std::numeric_limits<T>::min() && *field != std::numeric_limits<T>::max();
  }
}
// The field a scan's argument stores into.
template <typename Field>
constexpr const void* StoredField(Field field) {
  if constexpr (requires { field.field; })
    return field.field;
  else
    return field;
}
// Of the first got numbers of text, each its field does not keep as written
// is named at the current place (it entered the field by its rule). Called
// right after the scan that filled the fields: when every stored value shows
// it entered as written (and no field is given twice), the text is not read
// again.
template <typename... Fields>
void NotePastFields(const char* text, int got, Fields... fields) {
  const void* stored[sizeof...(fields) + 1] = {StoredField(fields)...};
  bool distinct = true;
  for (size_t i = 0; i < sizeof...(fields); ++i)
    for (size_t j = 0; j < i; ++j) distinct = distinct && stored[i] != stored[j];
  int index = 0;
  if (distinct && (... && (index++ >= got || StoredAsWritten(fields)))) return;
  index = 0;
  const char* cursor = text;
  auto one = [&](auto field) {
    int64_t value = 0;
    if (index++ >= got || !ParseBoundedNumber(cursor, INT64_MIN, INT64_MAX, &value, &cursor)) return;
    if (!EntersAsWritten(field, value)) NotePastFieldHere(value);
  };
  (one(fields), ...);
}
// field = value by the amount rule or the code rule, a value the field does
// not keep as written named at the current place; gives the value stored.
template <typename T>
T StoreAmountNoted(T& field, int64_t value) {
  if (ClampTo<T>(value) != value) NotePastFieldHere(value);
  return StoreAmount(field, value);
}
template <typename T>
T StoreCodeNoted(T& field, int64_t value) {
  if (!FitsField<T>(value)) NotePastFieldHere(value);
  return StoreCode(field, value);
}
// FitName, a number that names nothing in its field named at the current
// place.
template <typename T>
int FitNameNoted(int64_t value, T* out) {
  if (FitName(value, out)) return 1;
  NotePastFieldHere(value);
  return 0;
}
// ScanFields (or ScanFieldsFrom) whose stop its reader names itself: only
// each number its field does not keep as written is named.
template <typename... Fields>
int ScanNotingPast(const char* text, Fields... fields) {
  const int got = ScanFields(text, fields...);
  NotePastFields(text, got, fields...);
  return got;
}
template <typename... Fields>
int ScanNotingPastFrom(const char** cursor, Fields... fields) {
  const char* start = *cursor;
  const int got = ScanFieldsFrom(cursor, fields...);
  NotePastFields(start, got, fields...);
  return got;
}
// ScanFields over a rest of a line that holds numbers alone, what stops it
// short named as NoteScanStop says, and each number its field does not keep
// as written as NotePastFields says; wanted is the count the entry needs.
template <typename... Fields>
int ScanNoted(const char* keyword, const char* text, int wanted, Fields... fields) {
  const int got = ScanFields(text, fields...);
  NotePastFields(text, got, fields...);
  if (got < static_cast<int>(sizeof...(fields))) NoteScanStop(keyword, text, got, wanted);
  return got;
}
// A word of a list of numbers that is not one number whole ("<word> is not a
// number"), at the current place; nothing for a number.
void NoteUnlessNumber(const char* word);
// The same from *cursor on, as ScanFieldsFrom moves it.
template <typename... Fields>
int ScanNotedFrom(const char* keyword, const char** cursor, int wanted, Fields... fields) {
  const char* start = *cursor;
  const int got = ScanFieldsFrom(cursor, fields...);
  NotePastFields(start, got, fields...);
  if (got < static_cast<int>(sizeof...(fields))) NoteScanStop(keyword, start, got, wanted);
  return got;
}
// A word that is no word of its field, at the current place (nothing when no
// reader stands anywhere: a script's or a typed word, which its reader names).
void NoteUnknownWordHere(const char* word, const char* field = nullptr);
