// Points this test process's named objects at a folder of its own, before any is made.
#pragma once

#include <string>

// The folder's path with a trailing "/"; the same for the whole process.
const std::string& UsePrivateRuntimeDir();
