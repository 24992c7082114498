#pragma once

#include <cstdint>

// Small text helpers of the macOS build's framework: MIDI status names, SysEx bytes as
// hexadecimal text and the white-space test. Nothing in this plug-in calls them.
//
// [any thread] No allocation.

// The name of a MIDI status (the status byte shifted right by 4): 0 "none", 8 "noteoff",
// 9 "noteon", 10 "aftertouch", 11 "controlchange", 12 "programchange", 13 "channelaftertouch",
// 14 "pitchwheel"; "unknown" for every other index, negative ones included.
const char* MidiStatusName(int32_t statusIndex);

// Writes the first n = min(size / 3, length) bytes of `data` into `out` as "%02X" each,
// separated by single spaces and zero-terminated (3n bytes in all), and returns `out`. The
// empty text when n is 0 or there is no data; nothing at all is written for a size of 0 or
// less (there is no room for the terminator), nor for a null `out`.
char* SysExToHex(char* out, int32_t size, const uint8_t* data, int32_t length);

// True for tab (9), line feed (10), carriage return (13) and space (32) only.
bool IsSpaceChar(int c);
