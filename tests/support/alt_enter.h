// The ways a player's fingers press Alt+Enter, sent through a test's X client: all at once, at
// human speed, Alt let go before Enter, with the right Alt.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "support/x_client.h"

using KeyEvent = std::pair<std::string, bool>;  // the key's X name, and down or up

struct Pressing {
  const char* name;
  std::vector<KeyEvent> events;
  int gapMs;  // between two events; a negative gap sends them all in one batch
};

extern const std::vector<Pressing> kAltEnterPressings;

void Send(XClient& client, const Pressing& pressing);
