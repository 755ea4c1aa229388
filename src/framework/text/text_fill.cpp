// Values written into a text from data, without printf.
#include "framework/text/text_fill.h"

std::string FillTextValues(const char* text, std::initializer_list<CTextValue> values) {
  std::string out;
  if (!text) return out;
  const CTextValue* next = values.begin();
  for (const char* at = text; *at; ++at) {
    if (at[0] != '%') {
      out += *at;
      continue;
    }
    if (at[1] == '%') {
      out += '%';
      ++at;
      continue;
    }
    if ((at[1] == 's' || at[1] == 'd') && next != values.end()) {
      out += next->isText ? std::string(next->text) : std::to_string(next->number);
      ++next;
      ++at;
      continue;
    }
    out += *at;
  }
  return out;
}
