// The one check for counts read from files: a file states how many entries
// follow, and a reader sizes its list from that number. Every such count is
// checked against a limit before anything is allocated, so a short file
// cannot ask for gigabytes.
#pragma once

#include "framework/files/text_cursor.h"

// Lists whose entries are addressed by a 16-bit ID can use no more slots.
inline constexpr int kMaxIdListCount = 65535;

// 1 when count <= limit. A larger count prints
// "ERROR (<reader>): <keyword> count <count> is above the limit of <limit>"
// on the console, names the count where a reader stands (read_notes.h),
// and gives 0. Negative counts within an int's range pass, for the readers
// that take one for none (CheckCountRange refuses them). One below an int's
// range, which a reader's cut to int would wrap into a large size, prints
// "ERROR (<reader>): <keyword> count <count> is out of range" and gives 0.
int CheckCountLimit(const char* reader, const char* keyword, long long count, long long limit);

// CheckCountLimit for a count that cannot be below low either (a list's
// size): one below it prints "ERROR (<reader>): <keyword> count <count> is
// below <low>" and is named where a reader stands, as one above the limit is.
int CheckCountRange(const char* reader, const char* keyword, long long count, long long low, long long limit);

// The same check, with the message written into out (cut to outSize - 1) for
// the readers that report their load errors somewhere else than the console.
int CheckCountLimitInto(const char* reader, const char* keyword, long long count, long long limit, char* out,
                        int outSize);

// Reads a count (whole, held to 64 bits, so that a long number is not wrapped
// into a small one) and checks it as CheckCountRange does from 0; *out gets
// it only when it fits.
// 0 without a message when no number could be read.
int ReadCountLimited(CTextCursor* file, const char* reader, const char* keyword, int limit, int* out);
