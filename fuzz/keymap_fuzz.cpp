// The bytes are read as keymap.dat of data set 1. A key map that loads must
// split: every definition lands in exactly one of the two lists, in its
// order, with a command id of the table, and a lookup of its own key and
// modifiers finds a definition of that key.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "fuzz_support.h"

#include "framework/text/text_input.h"
#include "platform/key_codes.h"
#include "platform/window_events.h"
#include "ui/keymap.h"

namespace {

void CheckList(const CKeyDefList* list) {
  if (!list) return;
  if (list->GetSize() < 1 || list->CountUsed() != list->GetSize()) abort();
  for (int position = 1; position <= list->GetSize(); ++position) {
    const CKeyDef* def = list->Get(position);
    if (def->command > kKeyCommandCount) abort();
    CTextInput input(nullptr);
    if (def->modifiers & kKeyModShift) input.HandleMessage(WM_KEYDOWN, VK_SHIFT);
    if (def->modifiers & kKeyModCtrl) input.HandleMessage(WM_KEYDOWN, VK_CONTROL);
    const CKeyDef* found = FindKeyDef(list, def->key, &input);
    if (!found || found->key != def->key) abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  FuzzEnterDataSet("keymap_fuzz");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  FuzzWriteFile("DATA1/keymap.dat", data, size);
  KeyDefListPtr loaded = LoadScenarioKeymap(1);
  if (!loaded) return 0;
  int defs = loaded->CountUsed();
  for (int position = 1; position <= loaded->GetSize(); ++position) {
    const CKeyDef* def = loaded->Get(position);
    if (def && def->command > kKeyCommandCount) abort();
  }
  KeyDefListPtr unused, overrides;
  if (!CreateKMLists(loaded.get(), &unused, &overrides)) abort();  // the loader takes only keys of the table
  if (loaded->CountUsed() != 0) abort();
  int split = (unused ? unused->CountUsed() : 0) + (overrides ? overrides->CountUsed() : 0);
  if (split != defs) abort();
  CheckList(unused.get());
  CheckList(overrides.get());
  return 0;
}
