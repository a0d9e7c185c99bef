// Tests of the real program on a private X server without core fonts (its own "fixed" only)
// unless the test asks for them, managed by openbox (the parameter true) or by nothing, with a
// client of it that acts as the player and the other programs would. Skipped where Xvfb, or openbox
// for its cases, is not installed.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>

#include <memory>
#include <string>
#include <vector>

#include "support/game_folder.h"
#include "support/temp_dir.h"
#include "support/window_manager.h"
#include "support/x_client.h"
#include "support/xvfb_server.h"

class DesktopTest : public testing::TestWithParam<bool> {
 protected:
  void SetUp() override;
  // Starts the game on the server, its GL Mesa's software driver, in `subfolder` of the game
  // folder where one is given, with the extra environment settings `env` (as RunOptions::env).
  pid_t Start(const GameFolder& game, const std::string& subfolder = "",
              const std::vector<std::string>& env = {}) const;

  // Set by a test's constructor, before SetUp starts the server.
  CoreFonts coreFonts_ = CoreFonts::kBuiltInOnly;
  TempDir screenFolder_;
  std::unique_ptr<XvfbServer> server_;
  std::unique_ptr<WindowManager> manager_;
  std::unique_ptr<XClient> client_;
};

// Names the cases of INSTANTIATE_TEST_SUITE_P by their window manager.
std::string WindowManagerName(const testing::TestParamInfo<bool>& info);
