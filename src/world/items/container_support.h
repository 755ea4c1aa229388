// What the container menu's choices share: the numbered list of a
// container's contents and the choice of one of them.
#pragma once

class CGame;
struct CGItem;
struct CIContainer;

// Paging off, "0: None" and the contents numbered from 1, the prompt (with
// paging back on when resume is set) and a number. The chosen item and its
// 0-based position, or none for an empty answer, 0 or a number without an item.
CGItem* ChooseContainerItem(CGame* game, CIContainer* container, const char* prompt, int resume, int* position);
// The number of items in the container.
int CountContainerItems(const CIContainer* container);
