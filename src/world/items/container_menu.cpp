// The container menu: one key a choice, in a loop until RETURN or a key
// that is no choice. Each choice's own result is not looked at.
#include "framework/containers/linked_lists.h"
#include "framework/text/text_console.h"
#include "gamedata/character/container.h"
#include "gamedata/objects/objects.h"
#include "world/game/game.h"
#include "world/items/container_support.h"

// The player counts from 1 and the list from 0: an answer of 3 fetches entry 2 and sets *position
// to 2. On no choice or a number past the end the result is null and *position keeps its value.
// The container must not be null.
CGItem* ChooseContainerItem(CGame* game, CIContainer* container, const char* prompt, int resume, int* position) {
  TDSetAutoPause(0);
  TDPrintLine("0: None");
  container->Display();
  TDPrint("%s", prompt);
  if (resume) game->ResumeTextPause();
  int n = 0;
  if (!TDInputInt(&n) || n < 1 || !container->items) return nullptr;
  CGItem* item = static_cast<CGItem*>(container->items->GetAt(n - 1));
  if (item && position) *position = n - 1;
  return item;
}

// Counted by walking the list at each call; a null container or one without a list counts as 0.
int CountContainerItems(const CIContainer* container) {
  int count = 0;
  if (container && container->items)
    for (const CVPNode* node = container->items->GetHead(); node; node = node->next) ++count;
  return count;
}

// Weights are scaled by a thousandth for display, so 2500 shows as 2.5. A capacity of 0 leaves the
// weight line out.
void CGame::ListContainerContent(CIContainer* container, int capacity) {
  if (!container) return;
  container->Display();
  if (capacity != 0) TDPrintLine("Weight: %g/%g", container->weight * 0.001, capacity * 0.001);
}

namespace {

enum class Choice { kCombine, kDestroy, kList, kMenu, kPut, kReorder, kSplit, kTake };

struct CMenuChoice {
  int key;
  const char* echo;
  Choice choice;
};

// A new choice needs an entry here, a line in PrintMenu and a case in UseContainer.
constexpr CMenuChoice kChoices[] = {
    {'C', "Combine", Choice::kCombine}, {'D', "Destroy", Choice::kDestroy}, {'L', "List", Choice::kList},
    {'M', "Menu", Choice::kMenu},       {'P', "Put", Choice::kPut},         {'R', "Reorder", Choice::kReorder},
    {'S', "Split", Choice::kSplit},     {'T', "Take", Choice::kTake},
};

// Take and Destroy are listed under the same options that FindChoice tests, so the menu shows no
// key that would be refused.
void PrintMenu(const CContainerOpts& options) {
  TDPrintLine("L: List content");
  TDPrintLine("P: Put in content");
  if (options.takeAllowed) TDPrintLine("T: Take from content");
  TDPrintLine("C: Combine items");
  TDPrintLine("S: Split items");
  TDPrintLine("R: Reorder item");
  if (options.destroyAllowed) TDPrintLine("D: Destroy item");
  TDPrintLine("M: Display menu");
  TDPrintLine("(<RETURN> to exit)");
}

// A choice the options forbid gives null just like an unknown key, so pressing it leaves the menu.
const CMenuChoice* FindChoice(int key, const CContainerOpts& options) {
  for (const CMenuChoice& entry : kChoices) {
    if (entry.key != key) continue;
    if (entry.choice == Choice::kTake && !options.takeAllowed) return nullptr;
    if (entry.choice == Choice::kDestroy && !options.destroyAllowed) return nullptr;
    return &entry;
  }
  return nullptr;
}

}  // namespace

// Returns 0 only for a missing container; leaving the menu gives 1, even when an action inside it
// failed.
int CGame::UseContainer(CIContainer* container, int capacity, int security, const CContainerOpts* options) {
  if (!container) {
    TDPrintLine("ERROR (UseContainer): Missing parameter");
    return 0;
  }
  // Without options the defaults of CContainerOpts apply.
  const CContainerOpts opts = options ? *options : CContainerOpts{};
  // The full menu is printed on the first pass and again after M; other passes show only the short
  // prompt.
  int showMenu = 1;
  for (;;) {
    TDSetAutoPause(0);
    if (showMenu) {
      PrintMenu(opts);
      TDPrint("Option? ");
    } else {
      TDPrint("Option (M for menu)? ");
    }
    // Cleared before the key is handled, so that the Menu choice can set it again for the next
    // pass.
    showMenu = 0;
    ResumeTextPause();
    const CMenuChoice* entry = FindChoice(TDGetKey(), opts);
    if (!entry) {
      TDNewLine();
      return 1;
    }
    TDPrintLine("%s", entry->echo);
    switch (entry->choice) {
      case Choice::kCombine: CombineContainerItem(container); break;
      case Choice::kDestroy: DestroyContainerItem(container, capacity); break;
      case Choice::kList: ListContainerContent(container, capacity); break;
      case Choice::kMenu: showMenu = 1; break;
      case Choice::kPut: PutInContainer(container, capacity, security); break;
      case Choice::kReorder: ReorderContainerItem(container); break;
      case Choice::kSplit: SplitContainerItem(container); break;
      case Choice::kTake: TakeFromContainer(container, capacity); break;
    }
  }
}
