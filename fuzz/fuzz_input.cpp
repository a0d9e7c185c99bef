/*
 * Hands fuzzers their input as a read-only memory stream, or as a file in a temporary folder of
 * the process's own, made on the first PrivatePath call and removed with its contents when statics
 * are destroyed at exit. VectorSink keeps decoded pixels in one zeroed vector.
 */
#include "fuzz_input.h"

#include <stdlib.h>
#include <unistd.h>

#include <filesystem>

FILE* OpenBytes(const uint8_t* data, size_t size) {
  if (size == 0) return nullptr;
  return fmemopen(const_cast<uint8_t*>(data), size, "rb");
}

namespace {

class PrivateFolder {
 public:
  PrivateFolder() {
    std::string pattern = std::filesystem::temp_directory_path() / "halvrin-fuzz-XXXXXX";
    // mkdtemp replaces the X's in place and creates the folder.
    if (mkdtemp(pattern.data()) == nullptr) __builtin_trap();
    path_ = pattern;
  }
  ~PrivateFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace

std::string PrivatePath(const char* name) {
  static const PrivateFolder folder;
  return folder.path() + "/" + name;
}

void WriteBytes(const std::string& path, const uint8_t* data, size_t size) {
  FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
    __builtin_trap();
  }
}

bool VectorSink::Prepare(int32_t width, int32_t height) {
  // A size outside 1 to kMaxImageSide is a finding.
  if (width < 1 || height < 1 || width > kMaxImageSide || height > kMaxImageSide) __builtin_trap();
  // Products in size_t, so width times height times 4 cannot overflow int32.
  pixels_.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  width_ = width;
  return true;
}

uint8_t* VectorSink::Row(int32_t y) {
  return pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_) * 4;
}

void DecodeImageBytes(ImageKind kind, const uint8_t* data, size_t size) {
  FILE* stream = OpenBytes(data, size);
  if (stream == nullptr) return;
  VectorSink pixels;
  DecodeImage(kind, stream, pixels);
  std::fclose(stream);
}
