#include "input/mouse_mapping.h"

#include <gtest/gtest.h>

namespace {

TEST(MouseMapping, WindowIsOneToOne) {
  const PictureGeometry window{false, 640, 480, 1920, 1080, 1440, 1080};
  const POINT p = ClientToGame(window, {-7, 900});
  EXPECT_EQ(p.x, -7);
  EXPECT_EQ(p.y, 900);
  const POINT q = GameToClient(window, {5, 6});
  EXPECT_EQ(q.x, 5);
  EXPECT_EQ(q.y, 6);
}

TEST(MouseMapping, FullScreenLetterbox) {
  struct Row {
    PictureGeometry picture;
    POINT client, game;
  };
  const Row rows[] = {
      // 640x480 on 1920x1080: 240 pixels of margin left and right
      {{true, 640, 480, 1920, 1080, 1440, 1080}, {237, 0}, {-1, 0}},
      {{true, 640, 480, 1920, 1080, 1440, 1080}, {238, 1079}, {0, 479}},
      {{true, 640, 480, 1920, 1080, 1440, 1080}, {1680, 1080}, {640, 480}},
      {{true, 640, 480, 1920, 1080, 1440, 1080}, {0, -3}, {-106, -1}},
      // 1280x720 on 1920x1200: 60 lines of margin above and below
      {{true, 1280, 720, 1920, 1200, 1920, 1080}, {960, 59}, {640, 0}},
      {{true, 1280, 720, 1920, 1200, 1920, 1080}, {960, 1139}, {640, 719}},
      // odd spare width: 1366x768 display, 800x450 game, 1365x768 picture
      {{true, 800, 450, 1366, 768, 1365, 768}, {1365, 767}, {800, 449}},
      // a cursor far off the picture does not overflow
      {{true, 65535, 65535, 1920, 1080, 1, 1}, {2000000000, 0}, {2147483647, -35323365}},
  };
  for (const Row& row : rows) {
    const POINT game = ClientToGame(row.picture, row.client);
    EXPECT_EQ(game.x, row.game.x) << row.client.x << "," << row.client.y;
    EXPECT_EQ(game.y, row.game.y) << row.client.x << "," << row.client.y;
  }
}

TEST(MouseMapping, GameToFullScreenTruncatesBothWays) {
  const PictureGeometry picture{true, 640, 480, 1920, 1080, 1440, 1080};
  const POINT client = GameToClient(picture, {1, 0});
  EXPECT_EQ(client.x, 242);
  EXPECT_EQ(client.y, 0);
  const POINT back = ClientToGame(picture, client);
  EXPECT_EQ(back.x, 0);
  EXPECT_EQ(back.y, 0);
}

}  // namespace
