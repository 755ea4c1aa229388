// CDualOut: one printf-style call per line that goes to a text display, to
// a copy file, or to both (the quick help uses it).
#pragma once

#include <cstdio>

#include "framework/files/atomic_file.h"

class CTextDisplay;

class CDualOut {
 public:
  CDualOut() = default;
  ~CDualOut();  // closes an open file
  CDualOut(const CDualOut&) = delete;
  CDualOut& operator=(const CDualOut&) = delete;

  int SetDisplay(CTextDisplay* display);  // not owned; null: no screen output. 1.
  // Opens the path for binary writing; 1 when the file is open, else 0.
  int OpenFile(const char* path);
  // Formats one line (at most 511 characters); it goes to the display with
  // word wrap and a line end, and to the file with one line feed, written
  // as it is. 0 without format, else the display's result (1 without display).
  int PrintLine(const char* format, ...) __attribute__((format(printf, 2, 3)));
  int NewLine();         // on both
  int DisplayNewLine();  // on the display only: 0 when that fails
  int FileNewLine();     // in the file only: 1
  // The close result (the file is in place only then); 0 when no file is open.
  int Close();

 private:
  CTextDisplay* display_ = nullptr;
  CAtomicFile output_;  // a file cut off half-way never replaces the old one
  FILE* file_ = nullptr;
};
