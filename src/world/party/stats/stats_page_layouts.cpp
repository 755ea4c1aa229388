// The two layouts of a character's full-screen stats page. Every line is cut
// at the display's right edge; the side columns are written by going back to
// the row they start on with the margin at their column.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/containers/vpi_list.h"
#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "gamedata/character/character.h"
#include "gamedata/character/inventory.h"
#include "gamedata/definitions/definitions.h"
#include "gamedata/objects/objects.h"
#include "gamedata/rules/rule_utilities.h"
#include "gamedata/tables/classes.h"
#include "world/game/game.h"
#include "world/items/equipment_names.h"
#include "world/party/stats/stats_pages.h"

namespace {

// Held-item filters of the page's item lists.
constexpr uint8_t kListWeapons = 6, kListArmour = 7, kListShields = 8, kListSpells = 10, kListOther = 18;

// The three attribute columns of a layout: where each stands (the first at
// the left margin) and its two lines.
struct CAttributeColumn {
  double fraction;
  const char* sample;
  struct {
    const char* format;
    int attribute;
  } lines[2];
};
using CAttributeColumns = CAttributeColumn[3];

const CAttributeColumns kClassicAttributes = {
    {0, "", {{"STRENGTH-%d", kAttrStrength}, {" AGILITY-%d", kAttrAgility}}},
    {0.5, " STAMINA-xx", {{" STAMINA-%d", kAttrStamina}, {"CHARISMA-%d", kAttrCharisma}}},
    {1, "WISDOM-xx", {{"WISDOM-%d", kAttrWisdom}, {"INTEL.-%d", kAttrIntelligence}}},
};
const CAttributeColumns kFullAttributes = {
    {0, "", {{"STRENGTH: %d", kAttrStrength}, {"  INTEL.: %d", kAttrIntelligence}}},
    {0.5, "AGILITY: xx", {{"AGILITY: %d", kAttrAgility}, {" WISDOM: %d", kAttrWisdom}}},
    {1, " STAMINA: xx", {{" STAMINA: %d", kAttrStamina}, {"CHARISMA: %d", kAttrCharisma}}},
};

// Writes the page on the full-screen display, which is current.
class CPageWriter {
 public:
  explicit CPageWriter(CTextDisplay* display) : display_(display) {}

  int Row() const {
    int16_t line = 0, column = 0;
    display_->GetCursor(&line, &column);
    return line;
  }
  // Goes to the row, with the margin at the column that places the sample
  // text at the fraction of the free width.
  void StartColumn(int row, double fraction, const char* sample) {
    const int column = std::clamp(display_->GetAlignedColumn(fraction, sample), 0, display_->GetColumns() - 1);
    display_->SetCursor(row, column);
    display_->SetMargin(column);
  }
  // Back to the left margin on the row.
  void EndColumn(int row) {
    display_->SetMargin(0);
    display_->SetCursor(row, 0);
  }
  // The text right-aligned on the current row, then the line end.
  // (After a blank when the row is already too full for it.)
  void LineEndAligned(const char* text) {
    if (display_->GetCursorColumn() < display_->GetAlignedColumn(1, text)) {
      display_->PrintAligned(1, text, 1);
      return;
    }
    TDPrint(" ");
    TDPrintLineClipped("%s", text);
  }
  // From the current row, then on below them.
  void AttributeColumns(const CGPC* pc, const CAttributeColumns& columns) {
    const int row = Row();
    for (const CAttributeColumn& column : columns) {
      if (column.fraction > 0) StartColumn(row, column.fraction, column.sample);
      for (const auto& line : column.lines) TDPrintLineClipped(line.format, pc->attributes[line.attribute]);
    }
    EndColumn(Row());
  }
  void ItemList(const char* title, const CGame* game, const CGPC* pc, uint8_t filter) {
    TDPrint("%s", title);
    // The listing ends its own line, also when it lists nothing.
    if (!pc->inventory || !pc->inventory->items) TDNewLine();
    else ListInventory(pc->inventory, 2, filter, game->invOrder);
  }

 private:
  CTextDisplay* display_;
};

const char* ClassName(const CGame* game, const CGPC* pc) {
  if (pc->classDef && pc->classDef->name) return pc->classDef->name;
  return GetClassDefName(game->classes, pc->classID);
}

int TypeQuantity(const CGPC* pc, uint16_t itemType) { return GetInventoryTypeQuantity(pc->inventory, itemType); }
int Quantity(const CGPC* pc, uint16_t defID) { return defID ? GetInventoryQuantity(pc->inventory, defID) : 0; }

const CGCreatureDef* BodyDef(const CGPC* pc) { return pc->body ? pc->body->def : nullptr; }

// A readied weapon or shield takes the other hand too.
const char* TwoHandedMark(const CGame* game, uint16_t defID) {
  return defID && IsTwoHanded(game->itemDefs, defID) ? " (2H)" : "";
}

}  // namespace

int CGame::StatsFSClassic(CGPC* pc) {
  if (!pc || !fullScreenText) return 0;
  CPageWriter page(fullScreenText);
  TDPrintLineClipped("%s", GetPCName(pc));
  TDPrintLineClipped("A level %d %s %s %s", pc->level, GetClassDefName(genders, pc->genderID),
                     GetClassDefName(races, pc->raceID), ClassName(this, pc));
  TDNewLine();
  const int equipmentRow = page.Row();
  TDPrintLineClipped("WEAPON: %s", GetReadiedItemName(this, kSlotWeapon, pc));
  TDPrintLineClipped("ARMOUR: %s", GetReadiedItemName(this, kSlotArmour, pc));
  TDPrintLineClipped(" SPELL: %s", GetReadiedItemName(this, kSlotSpell, pc));
  page.StartColumn(equipmentRow, 1, "TORCHES-xxxxx");
  TDPrintLineClipped("TORCHES-%d", TypeQuantity(pc, kItemTypeLight));
  TDPrintLineClipped("   KEYS-%d", TypeQuantity(pc, kItemTypeKey));
  TDPrintLineClipped("  TOOLS-%d", TypeQuantity(pc, kItemTypeTool));
  page.EndColumn(page.Row());
  TDNewLine();
  page.AttributeColumns(pc, kClassicAttributes);
  TDNewLine();
  page.ItemList("WEAPONS: ", this, pc, kListWeapons);
  page.ItemList("ARMOUR: ", this, pc, kListArmour);
  page.ItemList("SPELLS: ", this, pc, kListSpells);
  page.ItemList("ITEMS: ", this, pc, kListOther);
  fullScreenText->ScrollToOldest();
  return 1;
}

int CGame::StatsFSFull(CGPC* pc) {
  if (!pc || !fullScreenText) return 0;
  CPageWriter page(fullScreenText);
  const CGCreatureDef* def = BodyDef(pc);
  const int hp = pc->body ? pc->body->hp : 0;
  char text[kConsoleLineLimit];

  TDPrintLineClipped("%s", GetPCName(pc));
  TDPrint("%s %s %s", GetClassDefName(genders, pc->genderID), GetClassDefName(races, pc->raceID),
          ClassName(this, pc));
  snprintf(text, sizeof text, "LVL: %d  EXP: %d", pc->level, pc->experience);
  page.LineEndAligned(text);
  TDPrint("HP: %d/%d  CONDITION:", hp, def ? def->hpMax : 0);
  PrintCondition(pc->body, pc);
  // The weight goes at the right end of the last of the combat rows.
  const int showRange = def && (def->range > 1 || def->attackDelay != 0);
  const int showSP = pc->maxSpellPoints > 0;
  auto endCombatRow = [&](int last) {
    if (last && encumbrance) {
      snprintf(text, sizeof text, "WEIGHT: %d/%d", pc->carriedWeight / 1000, pc->weightCapacity / 1000);
      page.LineEndAligned(text);
    } else {
      TDNewLine();
    }
  };
  if (def) TDPrint("AC: %d  ATTACK: %d (%dd%d+%d)", def->ac, def->attackBonus, def->damageCount, def->damageSides,
                   def->damageBonus);
  endCombatRow(!showRange && !showSP);
  if (showRange) {
    TDPrint("RANGE: %d  DELAY: %d", def->range, def->attackDelay);
    endCombatRow(!showSP);
  }
  if (showSP) {
    TDPrint("SP: %d/%d", pc->spellPoints, pc->maxSpellPoints);
    endCombatRow(1);
  }
  TDNewLine();

  if (const CGVehicle* vehicle = pc->vehicle ? pc->vehicle : parkedVehicle) {
    TDPrint("VEHICLE: %s", vehicle->GetName() ? vehicle->GetName() : "");
    if (vehicle->def && vehicle->def->hpMax > 0) TDPrint("  HP: %d/%d", vehicle->hp, vehicle->def->hpMax);
    if (pc->vehicleAC >= 0) TDPrint("  AC: %d", pc->vehicleAC);
    if (vehicle->ammo) TDPrint("  AMMO: %s (%d)", GetItemDefName(this, vehicle->ammo), Quantity(pc, vehicle->ammo));
    TDNewLine();
  }
  const int equipmentRow = page.Row();
  TDPrintLineClipped("WEAPON: %s%s", GetReadiedItemName(this, kSlotWeapon, pc),
                     TwoHandedMark(this, pc->equipment.weapon));
  if (pc->equipment.ammo)
    TDPrintLineClipped("AMMO: %s (%d)", GetItemDefName(this, pc->equipment.ammo), Quantity(pc, pc->equipment.ammo));
  TDPrintLineClipped("ARMOUR: %s", GetReadiedItemName(this, kSlotArmour, pc));
  if (pc->equipment.shield) TDPrintLineClipped("SHIELD: %s", GetReadiedItemName(this, kSlotShield, pc));
  if (pc->equipment.spell) TDPrintLineClipped(" SPELL: %s", GetReadiedItemName(this, kSlotSpell, pc));
  const int leftEnd = page.Row();
  page.StartColumn(equipmentRow, 1, "TORCHES: xxxxx");
  TDPrintLineClipped("   GOLD: %d", TypeQuantity(pc, kItemTypeCurrency));
  TDPrintLineClipped("   FOOD: %d", TypeQuantity(pc, kItemTypeFood));
  TDPrintLineClipped("TORCHES: %d", TypeQuantity(pc, kItemTypeLight));
  page.EndColumn(std::max(leftEnd, page.Row()));

  page.AttributeColumns(pc, kFullAttributes);
  page.ItemList("WEAPONS: ", this, pc, kListWeapons);
  page.ItemList("ARMOUR: ", this, pc, kListArmour);
  if (pc->inventory && pc->inventory->FindTypeHeld(kItemTypeShield)) page.ItemList("SHIELDS: ", this, pc, kListShields);
  if (pc->inventory && pc->inventory->FindTypeHeld(kItemTypeSpell)) page.ItemList("SPELLS: ", this, pc, kListSpells);
  page.ItemList("ITEMS: ", this, pc, kListOther);
  fullScreenText->ScrollToOldest();
  return 1;
}
