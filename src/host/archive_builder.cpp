#include "host/archive_builder.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/fatal.h"
#include "host/message_name.h"
#include "platform/win32/files.h"

namespace {

constexpr size_t kMaxNameLength = 255;

// The build's own files: the archive it replaces and its temporary file, which lie inside
// the folder when the archive path is relative. Known by identity, since a name relative to
// the folder never has to match the archive path's spelling.
std::vector<FileIdentity> gOwnFiles;

// Written under another name and renamed at the end, so an interrupted build leaves the
// previous archive as it was.
std::string TemporaryPath(const char* archivePath) { return std::string(archivePath) + ".part"; }

void RememberOwnFiles(const char* archivePath) {
  gOwnFiles.clear();
  for (const std::string& path : {std::string(archivePath), TemporaryPath(archivePath)}) {
    FileIdentity identity;
    if (GetFileIdentity(path.c_str(), &identity)) gOwnFiles.push_back(identity);
  }
}

bool IsOwnFile(const char* name) {
  FileIdentity identity;
  if (gOwnFiles.empty() || !GetFileIdentity(name, &identity)) return false;
  return std::find(gOwnFiles.begin(), gOwnFiles.end(), identity) != gOwnFiles.end();
}

void WriteUint32(FILE* file, uint32_t value) {
  unsigned char b[4] = {static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
                        static_cast<unsigned char>(value >> 16),
                        static_cast<unsigned char>(value >> 24)};
  std::fwrite(b, 1, 4, file);
}

constexpr char kArchiveNotWritten[] = "ファイル\"%s\"を作成できませんでした。\n";
constexpr char kMemberNotRead[] = "ファイル\"%s\"を読み込めませんでした。";

// Ends the build: the unfinished file goes, so no partial archive is ever left.
[[noreturn]] void AbandonArchive(FILE* file, const std::string& tempPath, const char* format,
                                 const char* name) {
  if (file != nullptr) std::fclose(file);
  DeleteFileA(tempPath.c_str());
  FatalError(format, FileNameForMessage(name).text);
}

// Copies exactly `size` bytes of the member; anything else means it changed since listing.
bool CopyMember(FILE* archive, const std::string& name, uint32_t size) {
  if (FileLength(name.c_str()) != size) return false;
  FILE* member = FileOpen(name.c_str(), "rb");
  if (member == nullptr) return false;
  std::vector<char> buffer(1 << 16);
  uint32_t left = size;
  while (left > 0) {
    size_t chunk = left < buffer.size() ? left : buffer.size();
    if (std::fread(buffer.data(), 1, chunk, member) != chunk ||
        std::fwrite(buffer.data(), 1, chunk, archive) != chunk) {
      break;
    }
    left -= static_cast<uint32_t>(chunk);
  }
  std::fclose(member);
  return left == 0;
}

}  // namespace

void BuildArchive(const char* archivePath, const char* folder) {
  char previous[MAX_FULL_PATH];
  DWORD length = GetCurrentDirectoryA(sizeof previous, previous);
  if (length == 0 || length >= sizeof previous) {
    FatalError("現在のフォルダを取得できませんでした。");
  }
  if (!SetCurrentDirectoryA(folder)) {
    FatalError("指定したフォルダ\"%s\"に移動できませんでした。", FileNameForMessage(folder).text);
  }
  // What a killed build left behind is no member, and would be in the way of this one.
  DeleteFileA(TemporaryPath(archivePath).c_str());
  RememberOwnFiles(archivePath);
  gArchiveBuildList.clear();
  CollectArchiveFiles("");
  WriteArchive(archivePath);
  SetCurrentDirectoryA(previous);
}

void CollectArchiveFiles(const std::string& prefix) {
  WIN32_FIND_DATAA entry;
  HANDLE find = FindFirstFileA("*.*", &entry);
  if (find == INVALID_HANDLE_VALUE) return;
  do {
    const char* name = entry.cFileName;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) && IsOwnFile(name)) continue;
    std::string member = prefix + name;
    if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
      if (!SetCurrentDirectoryA(name)) FatalError("サブフォルダの処理でエラーが発生しました。");
      CollectArchiveFiles(member + "\\");
      if (!SetCurrentDirectoryA("..")) FatalError("サブフォルダの処理でエラーが発生しました。");
      continue;
    }
    // The index holds names of at most 255 bytes between double quotes, and 32-bit sizes.
    if (member.size() > kMaxNameLength || member.find('"') != std::string::npos) {
      FatalError("ファイル名\"%s\"はアーカイブに格納できません。",
                 FileNameForMessage(member.c_str()).text);
    }
    if (entry.nFileSizeHigh != 0) {
      FatalError("ファイル\"%s\"は大きすぎてアーカイブに格納できません。",
                 FileNameForMessage(member.c_str()).text);
    }
    gArchiveBuildList[member] = entry.nFileSizeLow;
  } while (FindNextFileA(find, &entry));
  FindClose(find);
}

void WriteArchive(const char* archivePath) {
  std::string tempPath = TemporaryPath(archivePath);
  FILE* archive = FileOpen(tempPath.c_str(), "wb");
  if (archive == nullptr) FatalError(kArchiveNotWritten, FileNameForMessage(archivePath).text);

  uint32_t dataOffset = 4 + 1;
  for (const auto& [name, size] : gArchiveBuildList) {
    dataOffset += static_cast<uint32_t>(name.size()) + 6;
  }
  WriteUint32(archive, dataOffset);
  for (const auto& [name, size] : gArchiveBuildList) {
    std::fputc('"', archive);
    std::fwrite(name.data(), 1, name.size(), archive);
    std::fputc('"', archive);
    WriteUint32(archive, size);
  }
  std::fputc('e', archive);

  for (const auto& [name, size] : gArchiveBuildList) {
    std::printf("ファイル\"%s\"を処理します。\n", FileNameForMessage(name.c_str()).text);
    bool copied = CopyMember(archive, name, size);
    // A full disk stops the copy too: that is the archive's failure, not the member's.
    if (std::ferror(archive)) AbandonArchive(archive, tempPath, kArchiveNotWritten, archivePath);
    if (!copied) AbandonArchive(archive, tempPath, kMemberNotRead, name.c_str());
  }
  bool written = std::ferror(archive) == 0;
  written = std::fclose(archive) == 0 && written;
  if (!written || !MoveFileExA(tempPath.c_str(), archivePath, MOVEFILE_REPLACE_EXISTING)) {
    AbandonArchive(nullptr, tempPath, kArchiveNotWritten, archivePath);
  }
}
