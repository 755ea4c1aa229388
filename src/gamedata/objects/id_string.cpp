/*
 * The new text is copied before the old is freed, so failure changes nothing.
 */
#include "gamedata/objects/id_string.h"

#include <cstdlib>

#include "framework/utilities/utilities.h"

CIDString::~CIDString() { free(text_); }

int CIDString::SetText(const char* text) {
  char* copy = nullptr;
  if (text && !(copy = AllocString(text))) return 0;
  free(text_);
  text_ = copy;
  return 1;
}
