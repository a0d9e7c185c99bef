/*
 * Picks the backend the input code reads: the replacement when one is set, else the system's.
 */
#include "input/input_backend.h"

namespace {

InputBackend* gReplacement = nullptr;

}  // namespace

InputBackend& CurrentInputBackend() { return gReplacement ? *gReplacement : SystemInputBackend(); }

void SetInputBackend(InputBackend* backend) { gReplacement = backend; }
