#include "platform/win32/com.h"

#include <cstring>

#include "platform/dshow.h"
#include "platform/xaudio2.h"

namespace {
// Per thread, so each thread has to initialise COM for itself.
thread_local int gComInitCount = 0;
}

// The first call on a thread returns S_OK, and later ones return S_FALSE while still counting.
HRESULT CoInitializeEx(void*, DWORD) { return gComInitCount++ == 0 ? S_OK : S_FALSE; }

void CoUninitialize() {
  // Never goes below zero, so extra calls are harmless.
  if (gComInitCount > 0) --gComInitCount;
}

// Compares raw bytes; the four fields have no padding between them.
bool operator==(const GUID& a, const GUID& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

namespace {

struct ComClass {
  const GUID* clsid;
  HRESULT (*create)(REFIID iid, void** object);
};
const ComClass kComClasses[] = {
    {&CLSID_XAudio2, CreateXAudio2Object},
    {&CLSID_FilterGraph, CreateFilterGraphObject},
};

}  // namespace

// Looks up clsid in kComClasses and hands iid to that class's creator.
HRESULT CoCreateInstance(REFCLSID clsid, void* outer, DWORD, REFIID iid, void** object) {
  if (object == nullptr) return E_INVALIDARG;
  *object = nullptr;
  if (gComInitCount == 0) return CO_E_NOTINITIALIZED;
  // Aggregation is refused.
  if (outer != nullptr) return E_INVALIDARG;
  for (const ComClass& c : kComClasses) {
    if (*c.clsid == clsid) return c.create(iid, object);
  }
  // Any clsid not in the table is reported as unregistered.
  return REGDB_E_CLASSNOTREG;
}
