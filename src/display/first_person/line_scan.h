// Line-local scanning for the map-set, tile-set and vector-set files. Each
// line is read whole and its fields are taken from it with the scanf-like
// steps below, so a value missing at a line's end never reaches into the next
// line, and every text field is cut to its buffer (the rest of it passed over).
#pragma once

#include <cstdint>
#include <string>

#include "framework/utilities/checked_numbers.h"

class CLineScan {
 public:
  explicit CLineScan(const char* text) : at_(text ? text : "") {}
  const char* Rest() const { return at_; }
  int AtEnd() const { return *at_ == 0; }
  int Peek() const { return static_cast<unsigned char>(*at_); }  // narrow: a character of a text
  void SkipOne() {
    if (*at_) ++at_;
  }

  // "%*[set]": at least one character of the set; gives the count passed over.
  int Skip(const char* set);
  // "%[^stops]": at least one character not in stops, cut to size - 1.
  int Take(const char* stops, char* out, int size);
  // "%s": white space passed over, then a word, cut to size - 1.
  int Word(char* out, int size);
  // "%c" (no white space passed over).
  int Char(char* out);
  // "%hu", "%hd", "%d" of a code (a tile's value, a header word): white space
  // passed over, an optional sign, digits read whole; the value enters the
  // field by the code rule (a 32-bit field is held to its range).
  int UShort(uint16_t* out) { return Fit(out); }
  int Short(int16_t* out) { return Fit(out); }
  int Int(int* out) { return Fit(out); }
  template <typename T>
  int Fit(T* out) {
    long long value = 0;
    if (!Number(&value)) return 0;
    StoreCode(*out, value);
    return 1;
  }

  // A number that names something (an ID, a position, a facing): kRead with
  // *out its bits when it fits the field, kRefused with *out untouched when
  // it fits neither way (it is passed over; RefusedText() gives it for the
  // message), kNone when no number stands there.
  enum class [[nodiscard]] Named { kNone, kRead, kRefused };
  template <typename T>
  Named Name(T* out) {
    const char* before = at_;
    long long value = 0;
    if (!Number(&value)) return Named::kNone;
    if (FitName(value, out)) return Named::kRead;
    while (*before == ' ' || *before == '\t') ++before;
    refused_.assign(before, at_);
    return Named::kRefused;
  }
  const char* RefusedText() const { return refused_.c_str(); }

 private:
  int Number(long long* out);
  const char* at_;
  std::string refused_;
};

// The blank- or tab-separated words of a text, one at a time, each as long as
// it is; one word may be put back to be read again.
class CLineWords {
 public:
  explicit CLineWords(const char* text) : at_(text ? text : "") {}
  bool Next(std::string* word) {
    if (held_) {
      held_ = false;
      *word = heldWord_;
      return true;
    }
    while (*at_ == ' ' || *at_ == '\t') ++at_;
    if (!*at_) return false;
    const char* start = at_;
    while (*at_ && *at_ != ' ' && *at_ != '\t') ++at_;
    word->assign(start, at_);
    return true;
  }
  void PutBack(const std::string& word) {
    held_ = true;
    heldWord_ = word;
  }

 private:
  const char* at_;
  bool held_ = false;
  std::string heldWord_;
};
