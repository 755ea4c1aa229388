/*
 * Holds one text at a time; null is stored as "" and still counts as held.
 */
#include "script/dispatch/script_args.h"

#include "framework/text/text_console.h"

const char* CStringObject::Alloc(const char* text) {
  if (held_) {
    TDPrintLine("ERROR (CStringObject::Alloc): Value already set");
    return nullptr;
  }
  text_ = text ? text : "";
  held_ = 1;
  return text_.c_str();
}
