// Helpers for the record tests: console output captured (no text display is
// current, so it goes to standard output), definition lists built in code,
// and data files written into a fresh temporary working directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>

#include "framework/files/data_file.h"
#include "framework/data_file_dir.h"
#include "framework/utilities/utilities.h"
#include "framework/containers/vp_list.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "support/temp_dir.h"

template <class Body>
std::string CaptureOutput(Body&& body) {
  testing::internal::CaptureStdout();
  body();
  return testing::internal::GetCapturedStdout();
}

// An item definition list of the given size that frees its definitions.
class ItemDefs {
 public:
  explicit ItemDefs(int size) : list_(new CVPList) { list_->Init(size); }
  ~ItemDefs() { FreeItemDefList(list_); }
  ItemDefs(const ItemDefs&) = delete;
  ItemDefs& operator=(const ItemDefs&) = delete;

  CGItemDef* Add(uint16_t id, const char* name, uint16_t type = 0, int weight = 0, int16_t charges = 0) {
    CGItemDef* def = new CGItemDef;
    def->head.id = id;
    def->head.SetName(name);
    def->head.type = type;
    def->weight = weight;
    def->charges = charges;
    delete static_cast<CGItemDef*>(list_->GetAt(id - 1));
    list_->Set(id, def);
    return def;
  }
  CGItemDef* Get(uint16_t id) const { return static_cast<CGItemDef*>(list_->GetAt(id - 1)); }
  CVPList* List() const { return list_; }

 private:
  CVPList* list_;
};

// An item bound to a definition (null: unbound, with only its ID).
inline CGItem* MakeItem(uint16_t id, CGItemDef* def, int quantity, uint16_t defID = 0) {
  CGItem* item = new CGItem;
  item->id = id;
  item->quantity = quantity;
  if (def)
    item->SetDef(id, def);
  else
    item->defID = defID;
  return item;
}

// What the writer puts into a file opened "wb", as the program writes its files.
inline std::string WrittenBy(const char* path, const std::function<void(FILE*)>& write) {
  FILE* file = fopen(path, "wb");
  write(file);
  fclose(file);
  return ReadBytes(path);
}
