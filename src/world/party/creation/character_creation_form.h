// The full-screen creation form that the traditional and the enhanced
// interfaces fill in: where each entry stands and how the points left and
// an entry's value are drawn.
#pragma once

class CGame;
class CTextDisplay;

struct CCFormLayout {
  int pointsRow = 0, pointsColumn = 0;
  int attributeRows[6] = {};  // entry order
  int attributeColumn = 0;    // where the typed value goes
  int genderRow = 0, raceRow = 0, classRow = 0, nameRow = 0;
  int detailColumn = 0;  // where gender, race, class and name go
  int acceptRow = 0, acceptColumn = 0;
};

// Clears the display and draws the form with the race and class lists; 0
// (nothing drawn) without the race or the class list.
int DrawCCForm(CGame* game, CTextDisplay* display, CCFormLayout* layout);
// How the points left fill their field: the enhanced form pads the value
// ("%-5.2d"), the traditional form writes it bare ("%.2d") over the blanked
// field.
enum class CCPointsField { kPadded, kBare };
// The points left in their five-character field with swapped colours.
void DrawCCPoints(CTextDisplay* display, const CCFormLayout& layout, int points, CCPointsField field);
// Five blanks at the entry, then the text, the cursor left after it.
void DrawCCEntry(CTextDisplay* display, int row, int column, const char* text);
