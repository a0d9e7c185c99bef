#include "services/share_channel.h"

#include <cstdio>
#include <cstring>

#include "platform/win32/filemapping.h"
#include "platform/win32/mutex.h"

SharedChannel gSharedChannel;

namespace {

// Both object names, or false when either would not fit.
bool FormatObjectNames(const char* name, char (&mappingName)[MAX_PATH],
                       char (&mutexName)[MAX_PATH]) {
  int mapping = std::snprintf(mappingName, sizeof mappingName, "%s_mem", name);
  int mutex = std::snprintf(mutexName, sizeof mutexName, "%s_mutex", name);
  return mapping >= 0 && mutex >= 0 && static_cast<size_t>(mutex) < sizeof mutexName &&
         static_cast<size_t>(mapping) < sizeof mappingName;
}

void CloseIfSet(HANDLE& handle) {
  if (handle != nullptr) CloseHandle(handle);
  handle = nullptr;
}

size_t ViewSize(const void* view) {
  MEMORY_BASIC_INFORMATION info{};
  return VirtualQuery(view, &info, sizeof info) == sizeof info ? info.RegionSize : 0;
}

// The mutex is opened by name for each access. When nobody holds it any more the access
// goes ahead unguarded: waiting on and releasing the missing mutex do nothing.
HANDLE LockChannel(const SharedChannel& channel) {
  HANDLE mutex = OpenMutexA(MUTEX_ALL_ACCESS, TRUE, channel.mutexName);
  if (mutex != nullptr) WaitForSingleObject(mutex, INFINITE);
  return mutex;
}

void UnlockChannel(HANDLE mutex) {
  if (mutex == nullptr) return;
  ReleaseMutex(mutex);
  CloseHandle(mutex);
}

}  // namespace

bool CreateSharedChannel(SharedChannel& channel, const char* name, int32_t size) {
  char mappingName[MAX_PATH], mutexName[MAX_PATH];
  if (!FormatObjectNames(name, mappingName, mutexName)) return false;
  channel.mapping = CreateFileMappingA(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                       static_cast<DWORD>(size), mappingName);
  if (channel.mapping == nullptr) return false;
  // A mutex still held from a channel made before would otherwise never be closed.
  CloseIfSet(channel.createdMutex);
  SECURITY_ATTRIBUTES inheritable{12, nullptr, TRUE};  // the length of the record on 32-bit Windows
  channel.createdMutex = CreateMutexA(&inheritable, TRUE, mutexName);
  ReleaseMutex(channel.createdMutex);
  std::memcpy(channel.mutexName, mutexName, sizeof mutexName);
  return true;
}

bool OpenSharedChannel(SharedChannel& channel, const char* name) {
  // The handle being replaced is unreachable afterwards; it is closed only after the new one
  // is open, so reopening a mapping this process alone holds still finds it.
  HANDLE previous = channel.mapping;
  channel.mapping = nullptr;
  char mappingName[MAX_PATH], mutexName[MAX_PATH];
  if (FormatObjectNames(name, mappingName, mutexName)) {
    channel.mapping = OpenFileMappingA(FILE_MAP_ALL_ACCESS, TRUE, mappingName);
  }
  CloseIfSet(previous);
  if (channel.mapping == nullptr) return false;
  std::memcpy(channel.mutexName, mutexName, sizeof mutexName);
  return true;
}

void DeleteSharedChannel(SharedChannel& channel) {
  CloseIfSet(channel.mapping);
  CloseIfSet(channel.createdMutex);
}

char* ReadSharedChannel(const SharedChannel& channel, size_t* length) {
  HANDLE mutex = LockChannel(channel);
  auto* view = static_cast<const char*>(MapViewOfFile(channel.mapping, FILE_MAP_READ, 0, 0, 0));
  size_t n = view != nullptr ? strnlen(view, ViewSize(view)) : 0;
  char* text = new char[n + 1];
  if (n > 0) std::memcpy(text, view, n);
  text[n] = '\0';
  if (view != nullptr) UnmapViewOfFile(view);
  UnlockChannel(mutex);
  *length = n;
  return text;
}

void WriteSharedChannel(const SharedChannel& channel, const char* text) {
  HANDLE mutex = LockChannel(channel);
  auto* view = static_cast<char*>(MapViewOfFile(channel.mapping, FILE_MAP_WRITE, 0, 0, 0));
  size_t room = view != nullptr ? ViewSize(view) : 0;
  if (room > 0) {
    size_t n = strnlen(text, room - 1);
    std::memcpy(view, text, n);
    view[n] = '\0';
  }
  if (view != nullptr) UnmapViewOfFile(view);
  UnlockChannel(mutex);
}

void ShareWriteLocked(const char* text) { WriteSharedChannel(gSharedChannel, text); }

void CloseSharedChannelAtExit() {
  if (gSharedChannel.mapping == nullptr) return;
  ShareWriteLocked("exit");
  CloseIfSet(gSharedChannel.createdMutex);
  CloseIfSet(gSharedChannel.mapping);
}
