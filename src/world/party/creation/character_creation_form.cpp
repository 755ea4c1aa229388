/*
 * Draws the creation form and records where its entries stand. DrawCCForm prints from top to
 * bottom and reads the cursor before each entry to fill the layout; DrawCCPoints and DrawCCEntry
 * later write at such positions, so the form has to be drawn before the layout is used. Part of
 * the output goes through the console calls and part straight to the display, so the display
 * passed in must be the current one.
 */
#include "world/party/creation/character_creation_form.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "framework/text/text_console.h"
#include "framework/text/text_display.h"
#include "world/game/game.h"
#include "world/party/creation/character_creation.h"

namespace {

// All six labels are 15 characters long, and the four below are 5 each; the value columns are
// computed from the first label of each group, so a new label must keep the length.
const char* const kAttributeLabels[6] = {"STRENGTH.......", "AGILITY........", "STAMINA........",
                                         "CHARISMA.......", "WISDOM.........", "INTELLIGENCE..."};
const char* const kDetailLabels[4] = {" M/F-", "RACE-", "TYPE-", "NAME-"};
const char kPointsText[] = "POINTS LEFT TO DISTRIBUTE :   ";
const char kAcceptText[] = "ACCEPT (Y/N)-";
constexpr int kFieldWidth = 5;

int Row(const CTextDisplay* display) {
  int16_t line = 0, column = 0;
  display->GetCursor(&line, &column);
  return line;
}

// The inner maximum keeps the upper bound from falling below 0 on a display without columns, since
// std::clamp needs ordered bounds.
int ColumnFor(const CTextDisplay* display, double fraction, const char* text) {
  return std::clamp(display->GetAlignedColumn(fraction, text), 0, std::max(0, display->GetColumns() - 1));
}

// A list headed by its title from the row at the column; the row after its last line.
int DrawList(CTextDisplay* display, int row, int column, const char* title, CVPIList* list) {
  display->SetCursor(row, column);
  // The margin makes every line of the list start at its column; it goes back to 0 afterwards so
  // that later output is not indented.
  display->SetMargin(column);
  TDPrintLineClipped("%s", title);
  PrintClassList(list);
  const int end = Row(display);
  display->SetMargin(0);
  return end;
}

}  // namespace

int DrawCCForm(CGame* game, CTextDisplay* display, CCFormLayout* layout) {
  if (!game || !display || !layout || !game->races || !game->classes) return 0;
  display->Clear();
  display->PrintAligned(0.5, "CHARACTER CREATION :", 1);
  TDNewLine();
  layout->pointsRow = Row(display);
  const int pointsText = ColumnFor(display, 0.5, kPointsText);
  // The text has 30 characters and ends in three blanks, so the value starts at offset 28, one
  // blank after the colon: text at column 25 puts it at column 53.
  layout->pointsColumn = pointsText + static_cast<int>(strlen(kPointsText)) - 2;
  display->PrintAligned(0.5, kPointsText, 1);
  TDNewLine();
  TDNewLine();

  // The labels stand at one margin that centres a label with its value.
  const int margin = ColumnFor(display, 0.5, "INTELLIGENCE...xxxxx");
  display->SetMargin(margin);
  for (int i = 0; i < 6; ++i) {
    // Read before the label is printed, because printing moves the cursor to the next line.
    layout->attributeRows[i] = Row(display);
    TDPrintLineClipped("%s", kAttributeLabels[i]);
  }
  layout->attributeColumn = margin + static_cast<int>(strlen(kAttributeLabels[0]));
  TDNewLine();
  int* detailRows[4] = {&layout->genderRow, &layout->raceRow, &layout->classRow, &layout->nameRow};
  for (int i = 0; i < 4; ++i) {
    *detailRows[i] = Row(display);
    TDPrintLineClipped("%s", kDetailLabels[i]);
  }
  layout->detailColumn = margin + static_cast<int>(strlen(kDetailLabels[0]));
  display->SetMargin(0);
  TDNewLine();
  layout->acceptRow = Row(display);
  layout->acceptColumn = ColumnFor(display, 0.5, kAcceptText) + static_cast<int>(strlen(kAcceptText));
  display->PrintAligned(0.5, kAcceptText, 1);
  TDNewLine();
  TDNewLine();

  const int listRow = Row(display);
  const int width = display->GetColumns();
  // Both lists start on the same row, at columns 20 and 60 of an 80-column display; the cursor
  // then goes below the longer one.
  const int racesEnd = DrawList(display, listRow, width / 4, "RACES:", game->races);
  const int classesEnd = DrawList(display, listRow, width * 3 / 4, "CLASSES:", game->classes);
  display->SetCursor(std::max(racesEnd, classesEnd), 0);
  return 1;
}

void DrawCCPoints(CTextDisplay* display, const CCFormLayout& layout, int points, CCPointsField field) {
  if (!display) return;
  char text[16];
  display->SetCursor(layout.pointsRow, layout.pointsColumn);
  display->SetAttribute(1);
  if (field == CCPointsField::kPadded) {
    // At least two digits, padded on the right to five: 7 gives "07   ", whose blanks cover an
    // older, longer value.
    snprintf(text, sizeof text, "%-5.2d", points);
  } else {
    // The bare number over a blanked field: a shorter value leaves no digit
    // of the last one behind.
    display->PrintClipped("     ", 0, kFieldWidth);
    display->SetCursor(layout.pointsRow, layout.pointsColumn);
    snprintf(text, sizeof text, "%.2d", points);
  }
  display->PrintClipped(text, 0, kFieldWidth);
  display->SetAttribute(1);
}

void DrawCCEntry(CTextDisplay* display, int row, int column, const char* text) {
  if (!display) return;
  display->SetCursor(row, column);
  display->PrintClipped("     ", 0, 0);
  // The blanks moved the cursor, so it is set back; null or empty text leaves the entry wiped.
  display->SetCursor(row, column);
  if (text && *text) display->PrintClipped(text, 0, 0);
}
