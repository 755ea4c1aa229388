// CMVDisplay's console benchmark: one frame drawn, or the whole view
// rendered, a given number of times.
#include "display/first_person/first_person_display.h"
#include "framework/app_shell.h"
#include "framework/text/text_console.h"
#include "framework/containers/vpi_list.h"
#include "framework/utilities/checked_numbers.h"

// Times drawing from a console menu, repeating until the choice is not 1 or 2 or cannot be read,
// then returns 1. Both choices draw into the image without calling Display, so putting it in the
// window is not timed.
int CMVDisplay::Benchmark() {
  for (;;) {
    TDPrintLine("*** CMVDisplay Benchmarks ***");
    TDPrintLine("1) Render frame");
    TDPrintLine("2) Full render");
    TDPrint("Choice: ");
    int choice = 0;
    if (!TDInputInt(&choice) || (choice != 1 && choice != 2)) return 1;
    int frameId = 0;
    if (choice == 1) {
      TDPrint("Frame? ");
      TDInputInt(&frameId);
    }
    TDPrint("Iterations? ");
    int iterations = 0;
    TDInputInt(&iterations);

    char start[64], end[64];
    FormatLocalTime(start, sizeof start);
    for (int i = 0; i < iterations; ++i) {
      // The single frame is placed as DrawAtDepth places depth 0, at the configured offset and
      // full size. Render draws the grids as they stand, since CreateSTMap is not called here.
      int drawn = choice == 1 ? renderer_.DrawVFrameByID(FitCode<uint16_t>(frameId), rOffsetX_, rOffsetY_,
                                                          1.0f, 1.0f)
                              : Render();
      // A failed draw ends the run early, yet both times are still printed and then cover fewer
      // iterations than asked.
      if (!drawn) {
        TDPrintLine("ERROR (Benchmark)");
        break;
      }
    }
    FormatLocalTime(end, sizeof end);
    TDPrintLine("Start time: %s", start);
    TDPrintLine("End time: %s", end);
  }
}
