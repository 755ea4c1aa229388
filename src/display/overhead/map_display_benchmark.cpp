// CMDisplay's console benchmark of the drawing passes.
#include <cstdio>

#include "display/overhead/map_display.h"
#include "framework/app_shell.h"
#include "framework/text/text_console.h"

namespace {

// Pairs a menu number with the member function it times, so that passes sharing the int()
// signature run through one loop. Choice 5 needs setup and cleanup and is handled apart.
struct Pass {
  int choice;
  int (CMDisplay::*run)();
};
constexpr Pass kPasses[] = {{1, &CMDisplay::CreateSTMap},
                            {2, &CMDisplay::CreateSFMap},
                            {3, &CMDisplay::DisplayAll},
                            {4, &CMDisplay::RenderFSBuffer}};

}  // namespace

// Repeats the menu until the choice is 0 or cannot be read, then returns 1.
int CMDisplay::UIBenchmark() {
  for (;;) {
    TDPrintLine("*** CMDisplay Benchmarks ***");
    TDPrintLine("1) CreateSTMap");
    TDPrintLine("2) CreateSFMap");
    TDPrintLine("3) Display");
    TDPrintLine("4) FS buffer");
    TDPrintLine("5) FSB display test");
    TDPrint("Choice: ");
    int choice = 0;
    if (!TDInputInt(&choice) || choice == 0) return 1;
    TDPrint("Iterations: ");
    // Starts at 0, and a count of 0 or below runs no pass, though both times are still printed.
    int iterations = 0;
    TDInputInt(&iterations);

    char start[64], end[64];
    FormatLocalTime(start, sizeof start);
    for (const Pass& pass : kPasses)
      if (pass.choice == choice)
        for (int i = 0; i < iterations; ++i) (this->*pass.run)();
    // Animation is off and the buffer is rendered once before the loop, so the repeats measure the
    // blit alone. The caller's animation state and buffer mode are put back on failure too.
    if (choice == 5) {
      int animate = animation_.IsOn(), mode = fsbMode_;
      animation_.SetOn(0);
      if (!SetFSBMode(1)) {
        TDPrintLine("ERROR (UIBenchmark): SetFSBMode failed");
      } else if (!RenderFSBuffer()) {
        TDPrintLine("ERROR (UIBenchmark): RenderFSBuffer failed");
      } else {
        for (int i = 0; i < iterations; ++i) DisplayFSBuffer();
      }
      animation_.SetOn(animate);
      SetFSBMode(mode);
    }
    FormatLocalTime(end, sizeof end);
    TDPrintLine("Start time: %s", start);
    TDPrintLine("End time: %s", end);
  }
}
