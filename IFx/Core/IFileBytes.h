#pragma once

#include <cstdint>

#include "IFx/Core/IStateChunk.h"

// Whole-file reads and writes for the macOS build's preset files and source dumps.
//
// [UI thread] These block on the file system: never call them under the plug-in lock.

// Reads the whole file at `path` into `out` (emptied first). False for a null path, a file
// that cannot be opened or read, one longer than `maxBytes` (it is not read further), or when
// the chunk cannot grow; `out` is then empty.
bool ReadFileBytes(const char* path, int32_t maxBytes, IStateChunk& out);

// Creates (or truncates) the file at `path` with fopen `mode` ("wb" or "w") and writes the
// `count` bytes in one write. True only when the write, the flush and the close all succeeded.
// Otherwise the file, when it is a regular file, is removed: no partial file is left behind
// (a device or other special file is never removed). False too for a null path or mode.
bool WriteFileBytes(const char* path, const char* mode, const void* bytes, int32_t count);
