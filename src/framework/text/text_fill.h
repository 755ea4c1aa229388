// Texts from data that name where values go ("Buy %s for %d? "): the values
// are written in, in order, by the program itself; the text is never handed
// to printf as a format, so a stray "%n" or a missing value cannot reach
// memory it should not.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

struct CTextValue {
  CTextValue(const char* value) : text(value ? value : ""), isText(true) {}  // NOLINT: implicit by design
  CTextValue(int64_t value) : number(value) {}                               // NOLINT
  CTextValue(int value) : number(value) {}                                   // NOLINT
  const char* text = "";
  int64_t number = 0;
  bool isText = false;
};

// Each "%s" or "%d" takes the next value (a text as text, a number as a
// decimal number, whichever letter stands); "%%" gives "%". Any other "%"
// and a "%s" or "%d" past the last value stay as written.
std::string FillTextValues(const char* text, std::initializer_list<CTextValue> values);
// The same for texts that take numbers only: each "%d" takes the next value,
// "%%" gives "%", and every other "%" (a "%s" too) stays as written.
std::string FillNumberValues(const char* text, std::initializer_list<int64_t> values);
