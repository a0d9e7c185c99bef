// The images of the current folder that the movie builders turn into frames.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

// Names of the regular files in the current folder ending in "." and one of the lower-case
// extensions, ignoring ASCII case (as the file system's "*.jpg" matches), sorted by unsigned
// byte order.
std::vector<std::string> ListFolderImages(std::initializer_list<const char*> extensions);
