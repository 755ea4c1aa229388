// What the engine expects of the operating system: one message queue, windows,
// timers, a retained framebuffer with text drawing, a caret, the clipboard,
// wave output, dynamic libraries and file names. Two backends stand behind it
// (a real SDL2 window, and a headless one with a key script and a virtual
// clock); nothing outside src/platform sees which one runs.
//
// Message numbers, virtual-key codes and colour values are the Windows ones,
// because data files and key maps store them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/audio.h"
#include "platform/bitmap_reader.h"
#include "platform/clipboard.h"
#include "platform/colours.h"
#include "platform/directory_lock.h"
#include "platform/file_replace.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/framebuffer.h"
#include "platform/key_codes.h"
#include "platform/libraries.h"
#include "platform/message_box.h"
#include "platform/startup.h"
#include "platform/system_errors.h"
#include "platform/timers.h"
#include "platform/transcript.h"
#include "platform/window_events.h"

