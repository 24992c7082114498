#include "IFx/Core/IFileBytes.h"

#include <sys/stat.h>

#include <cstdio>

namespace {
constexpr int32_t kReadBlockBytes = 16384;
}  // namespace

bool ReadFileBytes(const char* path, int32_t maxBytes, IStateChunk& out)
{
  out.Clear();
  if (!path || !path[0] || maxBytes < 0) return false;
  std::FILE* f = std::fopen(path, "rb");
  if (!f) return false;
  // Read block by block rather than trusting a size reported up front: the file may be a pipe
  // or change while we read. The limit keeps a huge file from being taken into memory.
  static_assert(kReadBlockBytes > 0, "blocks hold bytes");
  uint8_t block[kReadBlockBytes];
  bool ok = true;
  for (;;)
  {
    const size_t n = std::fread(block, 1, sizeof(block), f);
    if (n > 0 && (int64_t{out.Size()} + static_cast<int64_t>(n) > maxBytes ||
                  !out.PutBytes(block, static_cast<int32_t>(n))))
    {
      ok = false;
      break;
    }
    if (n < sizeof(block))
    {
      ok = !std::ferror(f);
      break;
    }
  }
  std::fclose(f);
  if (!ok) out.Clear();
  return ok;
}

bool WriteFileBytes(const char* path, const char* mode, const void* bytes, int32_t count)
{
  if (!path || !path[0] || !mode || count < 0 || (count > 0 && !bytes)) return false;
  std::FILE* f = std::fopen(path, mode);
  if (!f) return false;
  struct stat info = {};
  const bool regular = fstat(fileno(f), &info) == 0 && S_ISREG(info.st_mode);
  bool ok = count == 0 ||
            std::fwrite(bytes, 1, static_cast<size_t>(count), f) == static_cast<size_t>(count);
  // The data may still sit in the stream's buffer: the flush and the close report whether it
  // reached the file (a full disk or a file-size limit shows here).
  ok = std::fflush(f) == 0 && ok;
  ok = std::fclose(f) == 0 && ok;
  if (!ok && regular) std::remove(path);
  return ok;
}
