// Values written into a text from data, without printf.
#include "framework/text/text_fill.h"

namespace {

// Each "%d", and with texts also each "%s", takes the next value.
template <class Value, class Write>
std::string Fill(const char* text, std::initializer_list<Value> values, bool texts, Write write) {
  std::string out;
  if (!text) return out;
  const Value* next = values.begin();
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
    if ((at[1] == 'd' || (texts && at[1] == 's')) && next != values.end()) {
      write(out, *next);
      ++next;
      ++at;
      continue;
    }
    out += *at;
  }
  return out;
}

}  // namespace

std::string FillTextValues(const char* text, std::initializer_list<CTextValue> values) {
  return Fill(text, values, true, [](std::string& out, const CTextValue& value) {
    out += value.isText ? std::string(value.text) : std::to_string(value.number);
  });
}

std::string FillNumberValues(const char* text, std::initializer_list<int64_t> values) {
  return Fill(text, values, false, [](std::string& out, int64_t value) { out += std::to_string(value); });
}
