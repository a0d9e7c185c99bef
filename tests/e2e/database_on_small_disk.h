// A game whose database cannot be saved for want of room: the game is copied onto a small file
// system of its own, whose free inodes or free space the test then takes away.
#pragma once

#include <string>

#include "support/game_folder.h"
#include "support/small_file_system.h"

// What the program reports when the database file at `path` cannot be saved.
std::string UnsavedText(const std::string& path);

// A hundred pairs, as the database file holds them.
std::string HundredPairs();

// The copy is in the folder "small" of `outer`, its database file holding HundredPairs(); its
// script sets a pair far bigger than the free space the test leaves, then runs `scriptEnd`.
// The logs stay in `outer`, where there is room.
struct GameOnSmallDisk {
  explicit GameOnSmallDisk(const GameFolder& outer, const std::string& scriptEnd = "");
  SmallFileSystem disk;
};
