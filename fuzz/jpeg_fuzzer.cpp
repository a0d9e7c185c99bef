// Arbitrary bytes as a JPEG image, decoded through the program's loader with its size cap and
// error handlers. The sink traps on a size outside the cap; allocations beyond the run's
// limit fail the run, so a header must not make the loader allocate for data that is not there.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  DecodeImageBytes(ImageKind::Jpeg, data, size);
  return 0;
}
