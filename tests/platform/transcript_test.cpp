// The transcript's capture: what is printed while a sink is set goes into
// the sink, and the transcript goes on as if nothing had been printed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/transcript.h"
#include "support/temp_dir.h"

namespace {

void Print(int source, const std::string& text) { plat::TranscriptText(source, text.data(), static_cast<int>(text.size())); }

std::string ReadAll(const std::string& path) {
  std::string bytes;
  if (FILE* file = std::fopen(path.c_str(), "rb")) {
    char buffer[256];
    for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, got);
    std::fclose(file);
  }
  return bytes;
}

TEST(TranscriptTest, ACaptureTakesWhatIsPrintedAndLeavesTheUnfinishedLinesWaiting) {
  TempDir dir;
  const std::string path = dir.Native("transcript.txt");
  ASSERT_TRUE(plat::TranscriptOpen(path.c_str()));
  Print(1, "Before");
  plat::TranscriptLineEnd(1);
  Print(1, "CMD: ");  // the prompt, its line still open
  std::vector<std::string> sink;
  plat::TranscriptCapture(&sink);
  Print(2, "H.P.= 30");
  plat::TranscriptLineEnd(2);
  Print(1, "Saving map 1");
  plat::TranscriptLineEnd(1);
  Print(2, "left open");
  plat::TranscriptCapture(nullptr);
  Print(1, "NORTH");
  plat::TranscriptLineEnd(1);
  ASSERT_TRUE(plat::TranscriptClose());
  EXPECT_EQ(ReadAll(path), "Before\nCMD: NORTH\n");
  EXPECT_EQ(sink, (std::vector<std::string>{"H.P.= 30", "Saving map 1", "left open"}));
}

}  // namespace
