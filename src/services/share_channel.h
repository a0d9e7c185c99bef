// The shared-memory channel: one string exchanged with other processes through a named file
// mapping, every access guarded by a named mutex.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win32/types.h"

struct SharedChannel {
  HANDLE mapping;       // null while the channel is closed
  HANDLE createdMutex;  // the mutex made by CreateSharedChannel, kept until the channel is deleted
  char mutexName[MAX_PATH];  // opened anew for every read and write
};

// This process's channel.
extern SharedChannel gSharedChannel;

// Creates the mapping "<name>_mem" of `size` bytes (read as unsigned), or joins it with its
// own size when it exists, and the mutex "<name>_mutex". False when the mapping cannot be
// made, also for a name whose object names would not fit MAX_PATH; the channel then stays
// closed.
bool CreateSharedChannel(SharedChannel& channel, const char* name, int32_t size);

// Attaches to the existing mapping "<name>_mem". On failure the channel is closed, even
// when it was open before; a mapping open before is let go either way.
bool OpenSharedChannel(SharedChannel& channel, const char* name);

// Closes the mapping and the created mutex; writes nothing. A closed channel is no error.
void DeleteSharedChannel(SharedChannel& channel);

// The string at the start of the mapping, up to its first NUL and never past the mapping's
// end, as a new NUL-terminated array (release with delete[]); empty when it cannot be mapped.
char* ReadSharedChannel(const SharedChannel& channel, size_t* length);

// Copies the text and its NUL to the start of the mapping; a text too long for the mapping
// is cut so that the mapping's last byte is its NUL.
void WriteSharedChannel(const SharedChannel& channel, const char* text);

// WriteSharedChannel on this process's channel.
void ShareWriteLocked(const char* text);

// The exit step: "exit" is written into an open channel before its handles are closed.
void CloseSharedChannelAtExit();
