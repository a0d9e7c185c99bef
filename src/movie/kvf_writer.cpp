/*
 * Writes a KVF movie through the single global writer state. BeginKvfWrite opens the file and
 * writes the header. Each frame call appends one length-prefixed JPEG record and counts it.
 * FinishKvfWrite checks the count and closes the file. Every error path ends in FatalError or
 * KvfWriteFailed.
 */
#include "movie/kvf_writer.h"

#include <cstdlib>

#include "graphics/bitmap.h"
#include "host/fatal.h"
#include "host/message_name.h"
#include "movie/kvf_format.h"
#include "platform/win32/files.h"

// Zero-initialised, so the writer starts idle with a null file.
KvfWriterState gKvfWriter{};

namespace {

// Both frame writers refuse to write while idle or beyond the announced count.
void CheckFrameExpected() {
  // This refuses a frame before BeginKvfWrite, and also one past the count: with frameCount 3, the
  // fourth call stops here.
  if (gKvfWriter.file == nullptr || gKvfWriter.framesWritten == gKvfWriter.frameCount) {
    FatalError("内部エラー");
  }
}

// A JPEG stream longer than a record's length field can hold cannot be stored.
uint32_t FrameLength(int64_t length) {
  // The -1 of a failed encode is caught by the same check as a length beyond what 32 bits hold.
  if (length < 0 || length > static_cast<int64_t>(UINT32_MAX)) KvfWriteFailed();
  return static_cast<uint32_t>(length);
}

}  // namespace

void KvfWriteFailed() { FatalError("KVFファイルの書き込みに失敗しました。"); }

void BeginKvfWrite(const char* path, int32_t width, int32_t height, double fps, int32_t frameCount,
                   int32_t jpegQuality) {
  if (gKvfWriter.file != nullptr) {
    FatalError("kvf動画書き込みは複数同時には実行できません。");
  }
  FILE* file = FileOpen(path, "wb");
  if (file == nullptr) FatalError("KVFファイルの書き込み先を開けませんでした。");
  gKvfWriter = KvfWriterState{file, width, height, fps, frameCount, jpegQuality, 0};
  uint8_t header[kKvfHeaderSize];
  // headerSize is the header's own 28 bytes, so the first frame record follows it directly.
  EncodeKvfHeader(KvfHeader{kKvfHeaderSize, width, height, fps, frameCount}, header);
  if (std::fwrite(header, 1, sizeof header, file) != sizeof header) KvfWriteFailed();
}

void WriteKvfFrameFromBitmap(const Bitmap& bitmap) {
  CheckFrameExpected();
  if (bitmap.width != gKvfWriter.width || bitmap.height != gKvfWriter.height) {
    FatalError("KVFに変換しようとしている画像にサイズが違うものが混じっています");
  }
  FILE* file = gKvfWriter.file;
  long lengthAt = std::ftell(file);
  // A zero length is written first, because the JPEG's length is known only after encoding. Its
  // position is kept so it can be patched afterwards.
  if (lengthAt < 0 || !WriteKvfUint32(file, 0)) KvfWriteFailed();
  // A frame that cannot be encoded or written counts as a length of -1.
  uint32_t length = FrameLength(bitmap.WriteJpegFrame(file, gKvfWriter.jpegQuality));
  // After the patch the position sits just past the length field, and seeking forward by length
  // brings it back to the end. A length field at 28 with 5000 bytes of JPEG ends at 5032.
  if (std::fseek(file, lengthAt, SEEK_SET) != 0 || !WriteKvfUint32(file, length) ||
      std::fseek(file, static_cast<long>(length), SEEK_CUR) != 0) {
    KvfWriteFailed();
  }
  ++gKvfWriter.framesWritten;
}

void WriteKvfFrameFromJpegFile(const char* path) {
  CheckFrameExpected();
  FILE* source = FileOpen(path, "rb");
  int64_t size = source ? FileLength(path) : -1;
  if (source == nullptr || size < 0) {
    if (source) std::fclose(source);
    FatalError("ファイル\"%s\"を開けませんでした。", FileNameForMessage(path).text);
  }
  uint32_t length = FrameLength(size);
  // One allocation of at least a byte, so that an empty file needs no special case.
  auto* bytes = static_cast<char*>(std::malloc(length ? length : 1));
  if (bytes == nullptr) FatalError("メモリが足りません。");
  bool copied = std::fread(bytes, 1, length, source) == length;
  std::fclose(source);
  if (!copied) FatalError("ファイル\"%s\"を開けませんでした。", FileNameForMessage(path).text);
  // The record is the length followed by the file's bytes unchanged, so the JPEG is neither
  // checked nor re-encoded.
  bool written = WriteKvfUint32(gKvfWriter.file, length) &&
                 std::fwrite(bytes, 1, length, gKvfWriter.file) == length;
  std::free(bytes);
  if (!written) KvfWriteFailed();
  ++gKvfWriter.framesWritten;
}

void FinishKvfWrite() {
  if (gKvfWriter.file == nullptr) return;
  if (gKvfWriter.framesWritten != gKvfWriter.frameCount) FatalError("内部エラー");
  FILE* file = gKvfWriter.file;
  // The file is detached before the close, so the writer is idle even when the close reports a
  // failed flush.
  gKvfWriter.file = nullptr;
  if (std::fclose(file) != 0) KvfWriteFailed();
}
