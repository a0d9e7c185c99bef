// Movies over the whole game picture, behind Game.movie: KVF movies through the KVF decoder
// with their companion Ogg track, anything else through the system's player.
#pragma once

// Returns when the movie has ended, has been skipped (when skippable), or the window is
// being closed; the script then goes on in a frame begun afresh.
void PlayMovie(const char* name, bool skippable, float volume);

// The KVF player alone.
void PlayKvfMovie(const char* name, bool skippable, float volume);
// The system's player alone, for the file of that name in the "movie" folder beside the
// executable.
void PlaySystemMovie(const char* name, bool skippable, float volume);

// The picture's place on the screen from the window's state.
struct MovieScreen;
MovieScreen CurrentMovieScreen();
// Handles at most one waiting window message; false once the player quits.
bool HandleOneMessage();
