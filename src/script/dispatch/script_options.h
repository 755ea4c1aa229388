// The options of the game commands: each command has one table whose rows
// name an option word, the handler that takes it (or the field it sets) and
// how many values follow it, and ReadScriptOptions walks a statement's
// arguments against that table from left to right.
//
// The rules every command shares stand here once: a word no row names is
// refused with "SCRIPT ERROR (<command>): Invalid option: <word>", and an
// option whose values are not all there with "SCRIPT ERROR (<command>
// <option>): Argument underrun", both through the error path. A table may
// end in a row for the words no other row names: the values the command
// takes among its options, or, for a command whose words are text, any
// word at all.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>
#include <type_traits>

#include "framework/utilities/member_pointer.h"
#include "script/dispatch/script_call.h"

// What a handler gives back; ReadScriptOptions gives back the one that
// ended the walk.
inline constexpr int kOptionFailed = 0;  // the error path was taken
inline constexpr int kOptionNext = 1;    // the next word is read; also: every word was read
inline constexpr int kOptionStop = 2;    // no more words are read; the command goes on with what it has
inline constexpr int kOptionDone = 3;    // the statement ends here with success

// One option as its handler meets it: where its word stands, and its values
// after it, which are known to be there.
class CScriptOption {
 public:
  CScriptOption(CScriptCall& call_, const char* word_, int index_) : call(call_), word(word_), index(index_) {}

  CScriptCall& call;
  const char* word;  // the option as its messages name it
  int index;         // the index of the option's word
  // Values the handler took beyond its row's count, for a list that runs up
  // to the next option (below 0 when it took fewer); the walk goes on after
  // the last value taken.
  int extra = 0;

  int At(int value) const { return index + 1 + value; }  // the index of a value
  const char* Text(int value) const { return call.Text(At(value)); }
  int32_t Int(int value) const { return call.Int(At(value)); }
  uint16_t UShort(int value) const { return call.UShort(At(value)); }
  int16_t Short(int value) const { return call.Short(At(value)); }
  uint8_t Byte(int value) const { return call.Byte(At(value)); }
  int16_t ShortAmount(int value) const { return call.ShortAmount(At(value)); }
  uint8_t ByteAmount(int value) const { return call.ByteAmount(At(value)); }
  // A value that names something, as CScriptCall::Names and Name (the
  // refusal names the option).
  template <typename T>
  int Names(int value, T* out) const {
    return call.Names(At(value), out);
  }
  template <typename T>
  int Name(int value, T* out, const char* what) const {
    return Names(value, out) ? 1 : call.RefuseNameOption(word, At(value), what);
  }
};

// The word of a last row for the words no other row names: every word that
// is no option (does not begin with "-"; an unknown option is still
// refused), or every word at all.
inline constexpr const char* kScriptValueWords = nullptr;
inline constexpr char kScriptAnyWord[] = "-*";

inline int IsScriptOptionWord(const char* word) { return word && word[0] == '-'; }

template <class State>
struct ScriptOptionRow {
  const char* word;  // or, in a last row, kScriptValueWords or kScriptAnyWord
  // Null: the option is known and its values are passed over.
  int (*take)(State& state, CScriptOption& option);
  int values;  // how many values must follow the word
  // What the option needs before its values are looked at; when it gives
  // 0 the statement ends there with success. Null: nothing.
  int (*ready)(const State& state) = nullptr;
  // The option the underrun message names, when not this one.
  const char* underrunWord = nullptr;
};

template <class State>
using ScriptOptionTable = std::span<const ScriptOptionRow<State>>;

// The row that names the word, else the last row that takes it, or null.
template <class State>
const ScriptOptionRow<State>* FindScriptOption(std::type_identity_t<ScriptOptionTable<State>> rows, const char* word) {
  for (const ScriptOptionRow<State>& row : rows) {
    if (row.word == kScriptAnyWord) return &row;
    if (row.word == kScriptValueWords) return IsScriptOptionWord(word) ? nullptr : &row;
    if (strcmp(word, row.word) == 0) return &row;
  }
  return nullptr;
}

// Where a walk reads: the arguments from first up to end (the statement's
// end when end is below 0 or beyond it). scope: the word a command's option
// messages stand under after its own name, for a command whose options
// belong to one of its forms ("SCRIPT ERROR (MakeMapObj Item): Invalid
// option: -X", "SCRIPT ERROR (MakeMapObj Item -Q): Argument underrun");
// none for most.
struct ScriptOptionSpan {
  int first = 0;
  int end = -1;
  const char* scope = nullptr;
};

// The walk's two refusals, both through the error path (0): a word that is
// no option of the command, and an option whose values are not all there.
int RefuseScriptOption(CScriptCall& call, const char* scope, const char* word);
int ScriptOptionUnderrun(CScriptCall& call, const char* scope, const char* option);

// Reads the words of the span, each by its row: kOptionNext when all were
// read, else the result that stopped the walk (kOptionFailed after the
// error path).
template <class State>
int ReadScriptOptions(CScriptCall& call, std::type_identity_t<ScriptOptionTable<State>> rows, State& state,
                      const ScriptOptionSpan& span) {
  const int end = span.end < 0 || span.end > call.Count() ? call.Count() : span.end;
  for (int index = span.first; index < end; ++index) {
    const char* word = call.Text(index);
    const ScriptOptionRow<State>* row = FindScriptOption<State>(rows, word);
    if (!row) return RefuseScriptOption(call, span.scope, word);
    // A row of its own names the option by its word, a last row by the word written.
    const char* name = row->word && row->word != kScriptAnyWord ? row->word : word;
    if (row->ready && !row->ready(state)) return kOptionDone;
    if (index + row->values >= end)
      return ScriptOptionUnderrun(call, span.scope, row->underrunWord ? row->underrunWord : name);
    CScriptOption option(call, name, index);
    const int result = row->take ? row->take(state, option) : kOptionNext;
    if (result != kOptionNext) return result;
    index += row->values + option.extra;
  }
  return kOptionNext;
}

// The words from first to the statement's end.
template <class State>
int ReadScriptOptions(CScriptCall& call, std::type_identity_t<ScriptOptionTable<State>> rows, State& state,
                      int first = 0) {
  return ReadScriptOptions(call, rows, state, ScriptOptionSpan{first});
}

template <auto Member>
using ScriptOptionState = MemberRecord<Member>;

// ---- Commands that read their options twice -----------------------------------

// The Create commands read their options twice: first what makes the object
// (its copy source, its size, the flags), then, with the object stored and
// its revert entry made, what sets its values. A value option's row is this
// wrapper with a count of 0: on the first pass (the object, state.*Made, not
// made yet) its values are passed over uncounted; on the second they are
// counted and Take reads them. So a value missing is refused where it is
// read, and leaves the object in its set with what was set before it.
template <auto Made, int Values, auto Take>
int SecondPassOption(ScriptOptionState<Made>& state, CScriptOption& option) {
  const int left = option.call.Count() - option.index - 1;
  if (!(state.*Made)) {
    option.extra = Values < left ? Values : left;
    return kOptionNext;
  }
  if (left < Values) return ScriptOptionUnderrun(option.call, nullptr, option.word);
  option.extra = Values;
  return Take(state, option);
}

// ---- Rows that only store what they read -------------------------------------

// The option's presence: the field becomes Value.
template <auto Member, auto Value = 1>
int SetOptionFlag(ScriptOptionState<Member>& state, CScriptOption&) {
  state.*Member = Value;
  return kOptionNext;
}

// Each time the option is written the field turns round (-NOT).
template <auto Member>
int ToggleOptionFlag(ScriptOptionState<Member>& state, CScriptOption&) {
  state.*Member = !(state.*Member);
  return kOptionNext;
}

// The same for a command whose one state is the flag itself.
inline int RaiseScriptFlag(int& flag, CScriptOption&) {
  flag = 1;
  return kOptionNext;
}
inline int ToggleScriptFlag(int& flag, CScriptOption&) {
  flag = !flag;
  return kOptionNext;
}

// Its value read as an amount, held to the field's range.
template <auto Member>
int SetOptionNumber(ScriptOptionState<Member>& state, CScriptOption& option) {
  using Field = MemberField<Member>;
  state.*Member = FitAmount<Field>(option.Int(0));
  return kOptionNext;
}
// Its value read as a code (a mode, a group, a tag, a kind's bits), keeping
// its bits.
template <auto Member>
int SetOptionCode(ScriptOptionState<Member>& state, CScriptOption& option) {
  using Field = MemberField<Member>;
  state.*Member = FitCode<Field>(option.Int(0));
  return kOptionNext;
}

// Its value read as a number that names something (an ID, a slot): refused
// with "Invalid <what> <text>" when it fits the field neither way. The
// words the refusals most often name:
inline constexpr char kNamedID[] = "ID";
inline constexpr char kNamedTile[] = "tile";
inline constexpr char kNamedSound[] = "sound";
inline constexpr char kNamedGroup[] = "group";
inline constexpr char kNamedType[] = "type";
template <auto Member, const char* What>
int SetOptionName(ScriptOptionState<Member>& state, CScriptOption& option) {
  return option.Name(0, &(state.*Member), What) ? kOptionNext : kOptionFailed;
}

// Its value as written.
template <auto Member>
int SetOptionText(ScriptOptionState<Member>& state, CScriptOption& option) {
  state.*Member = option.Text(0);
  return kOptionNext;
}

// Where its value stands, for a tag or a word the command reads later.
template <auto Member>
int SetOptionIndex(ScriptOptionState<Member>& state, CScriptOption& option) {
  state.*Member = option.At(0);
  return kOptionNext;
}
