/*
 * Implements the vorbisfile data-source callbacks over an OggSource window: a whole file passes
 * straight to stdio, while a window clamps reads to its remaining bytes and keeps its own
 * position, seeking the file to start plus that position.
 */
#include "audio/ogg_source.h"

#include "platform/win32/files.h"

namespace {
bool WholeFile(const OggSource* s) { return s->start == 0 && s->size == 0; }
}  // namespace

size_t OggSourceRead(void* destination, size_t itemSize, size_t count, void* source) {
  auto* s = static_cast<OggSource*>(source);
  if (WholeFile(s)) return std::fread(destination, itemSize, count, s->file);
  if (itemSize == 0) return 0;
  int64_t remaining = s->size - s->position;
  if (remaining <= 0) return 0;
  // Only whole items: 10 bytes left with itemSize 4 reads 2 items, leaving the last 2 bytes
  // unread.
  if (itemSize * count > static_cast<uint64_t>(remaining)) count = remaining / itemSize;
  if (count == 0) return 0;
  size_t n = std::fread(destination, itemSize, count, s->file);
  s->position += static_cast<int64_t>(n * itemSize);
  return n;
}

int OggSourceSeek(void* source, ogg_int64_t offset, int origin) {
  auto* s = static_cast<OggSource*>(source);
  if (WholeFile(s)) return fseeko(s->file, offset, origin) == 0 ? 0 : -1;
  int64_t base;
  switch (origin) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = s->position;
      break;
    case SEEK_END:
      base = s->size;
      break;
    default:
      return -1;
  }
  // Bounds the offset first so base + offset cannot overflow int64.
  if (offset < -s->size || offset > s->size) return -1;
  int64_t target = base + offset;
  if (target < 0 || target > s->size) return -1;
  // On a failed seek the position stays as it was.
  if (!FileSeek(s->file, static_cast<uint64_t>(s->start + target))) return -1;
  s->position = target;
  return 0;
}

int OggSourceClose(void* source) {
  auto* s = static_cast<OggSource*>(source);
  int result = std::fclose(s->file);
  // Null marks the source closed; OggStreaming::CloseDecoder checks it before clearing the
  // decoder.
  s->file = nullptr;
  return result;
}

long OggSourceTell(void* source) {
  auto* s = static_cast<OggSource*>(source);
  if (WholeFile(s)) return static_cast<long>(ftello(s->file));
  return static_cast<long>(s->position);
}

const ov_callbacks kOggSourceCallbacks = {OggSourceRead, OggSourceSeek, OggSourceClose,
                                          OggSourceTell};
