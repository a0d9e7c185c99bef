/*
 * Gives each parameterised case a 640×480 Xvfb display, an openbox manager when the parameter is
 * true, and a client connection, then starts the game on that display with X-related settings.
 */
#include "support/desktop_test.h"

void DesktopTest::SetUp() {
  if (!XvfbInstalled()) GTEST_SKIP() << "Xvfb is not installed";
  if (GetParam() && !OpenboxInstalled()) GTEST_SKIP() << "openbox is not installed";
  // coreFonts_ is read here, so a test must set it in its constructor.
  server_ = std::make_unique<XvfbServer>(screenFolder_.Path(), 640, 480, coreFonts_);
  ASSERT_FALSE(server_->Display().empty()) << "Xvfb did not start";
  if (GetParam()) {
    manager_ = std::make_unique<WindowManager>(server_->Display(), screenFolder_.Path());
    // Problem() explains why the manager did not start.
    ASSERT_TRUE(manager_->Running()) << manager_->Problem();
  }
  client_ = std::make_unique<XClient>(server_->Display());
  ASSERT_TRUE(client_->Connected());
}

pid_t DesktopTest::Start(const GameFolder& game, const std::string& subfolder,
                         const std::vector<std::string>& env) const {
  RunOptions options;
  options.subfolder = subfolder;
  options.env = {"SDL_VIDEODRIVER=x11", "DISPLAY=" + server_->Display(), "LIBGL_ALWAYS_SOFTWARE=1"};
  // The test's settings come after the defaults, and GameFolder::Start lets a later NAME= replace
  // an earlier one, so a test can override DISPLAY or the driver.
  options.env.insert(options.env.end(), env.begin(), env.end());
  return game.Start(options);
}

std::string WindowManagerName(const testing::TestParamInfo<bool>& info) {
  return info.param ? "Openbox" : "NoWindowManager";
}
