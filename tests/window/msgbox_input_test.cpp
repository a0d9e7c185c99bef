/*
 * Tests BoxInput, which turns key and left-button events on a message box into the box's answer.
 * FirstAnswer replays a list of steps and returns the first answer, which only a key release or a
 * button release can give. The table checks keys and clicks against each button set. A second test
 * follows the hovered and held buttons as the pointer moves.
 */
#include "platform/win32/msgbox_input.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/win32/msgbox.h"

namespace {

// Two buttons side by side, 0..99 and 110..209 across, 50..79 down.
const std::vector<BoxRect> kTwoButtons{{0, 50, 100, 30}, {110, 50, 100, 30}};
// A box with one button uses the right-hand place of the pair.
const std::vector<BoxRect> kOneButton{{110, 50, 100, 30}};

enum class Kind { KeyDown, KeyUp, Down, Up, Move };
// One input event: key is read by the key kinds, x and y by the pointer kinds, and withAlt only by
// a key press.
struct Step {
  Kind kind;
  SDL_Keycode key;
  int x, y;
  bool withAlt = false;
};
Step Press(SDL_Keycode key) { return {Kind::KeyDown, key, 0, 0}; }
Step PressWithAlt(SDL_Keycode key) { return {Kind::KeyDown, key, 0, 0, true}; }
Step Release(SDL_Keycode key) { return {Kind::KeyUp, key, 0, 0}; }
Step Down(int x, int y) { return {Kind::Down, SDLK_UNKNOWN, x, y}; }
Step Up(int x, int y) { return {Kind::Up, SDLK_UNKNOWN, x, y}; }

// The first answer the steps give, 0 for none.
int FirstAnswer(BoxInput& input, const std::vector<Step>& steps) {
  for (const Step& step : steps) {
    int answer = 0;
    switch (step.kind) {
      case Kind::KeyDown:
        input.KeyDown(step.key, step.withAlt);
        break;
      case Kind::KeyUp:
        answer = input.KeyUp(step.key);
        break;
      case Kind::Down:
        input.LeftButtonDown(step.x, step.y);
        break;
      case Kind::Up:
        answer = input.LeftButtonUp(step.x, step.y);
        break;
      case Kind::Move:
        input.PointerMoved(step.x, step.y);
        break;
    }
    // Stops at the first answer, so the steps after it are not fed in.
    if (answer != 0) return answer;
  }
  return 0;
}

struct Row {
  const char* name;
  UINT type;
  std::vector<Step> steps;
  int answer;
};

TEST(MessageBoxInput, AnswersAsSdlsBox) {
  const Row rows[] = {
      {"Enter on Yes/No", MB_YESNO, {Press(SDLK_RETURN), Release(SDLK_RETURN)}, IDYES},
      {"keypad Enter", MB_YESNO, {Press(SDLK_KP_ENTER), Release(SDLK_KP_ENTER)}, IDYES},
      {"Escape on Yes/No", MB_YESNO, {Press(SDLK_ESCAPE), Release(SDLK_ESCAPE)}, IDNO},
      {"Enter on OK", MB_OK, {Press(SDLK_RETURN), Release(SDLK_RETURN)}, IDOK},
      {"Escape on OK", MB_OK, {Press(SDLK_ESCAPE), Release(SDLK_ESCAPE)}, IDOK},
      {"Escape on OK/Cancel", MB_OKCANCEL, {Press(SDLK_ESCAPE), Release(SDLK_ESCAPE)}, IDCANCEL},
      {"a key pressed before the box", MB_YESNO, {Release(SDLK_RETURN)}, 0},
      {"a press answers only when released", MB_YESNO, {Press(SDLK_RETURN)}, 0},
      {"another key pressed in between",
       MB_YESNO,
       {Press(SDLK_RETURN), Press(SDLK_a), Release(SDLK_RETURN)},
       0},
      {"Alt+Enter", MB_YESNO, {PressWithAlt(SDLK_RETURN), Release(SDLK_RETURN)}, 0},
      {"Alt+Enter, then Enter",
       MB_YESNO,
       {PressWithAlt(SDLK_RETURN), Release(SDLK_RETURN), Press(SDLK_RETURN), Release(SDLK_RETURN)},
       IDYES},
      {"other keys", MB_YESNO, {Press(SDLK_SPACE), Release(SDLK_SPACE)}, 0},
      {"click on Yes", MB_YESNO, {Down(10, 60), Up(20, 70)}, IDYES},
      {"click on No", MB_YESNO, {Down(150, 60), Up(150, 60)}, IDNO},
      {"click between the buttons", MB_YESNO, {Down(105, 60), Up(105, 60)}, 0},
      {"pressed on Yes, released on No", MB_YESNO, {Down(10, 60), Up(150, 60)}, 0},
      {"pressed off the buttons, released on Yes", MB_YESNO, {Down(10, 10), Up(10, 60)}, 0},
      {"released without a press", MB_YESNO, {Up(10, 60)}, 0},
      {"a press is used once", MB_YESNO, {Down(10, 60), Up(90, 10), Up(10, 60)}, 0},
  };
  for (const Row& row : rows) {
    const ButtonSet& set = ButtonSetOf(row.type);
    // Enter gives the first button and Escape the last: Yes or No, OK alone, Cancel on OK/Cancel.
    // A key answers on its release only if the box saw its press with no other key in between, and
    // a press with Alt does not count. A click answers only when pressed and released over the
    // same button, anywhere within it. A release that gives no answer uses up the press.
    BoxInput input(set, set.count == 2 ? kTwoButtons : kOneButton);
    EXPECT_EQ(FirstAnswer(input, row.steps), row.answer) << row.name;
  }
}

TEST(MessageBoxInput, ThePointerLightsUpTheButtonUnderIt) {
  BoxInput input(ButtonSetOf(MB_YESNO), kTwoButtons);
  // -1 means that no button is hovered or held.
  EXPECT_EQ(input.Hovered(), -1);
  EXPECT_TRUE(input.PointerMoved(10, 60));
  EXPECT_EQ(input.Hovered(), 0);
  // PointerMoved returns true only when the hovered button changes, so moving within Yes returns
  // false.
  EXPECT_FALSE(input.PointerMoved(20, 60));
  EXPECT_TRUE(input.PointerMoved(150, 60));
  EXPECT_EQ(input.Hovered(), 1);
  input.LeftButtonDown(150, 60);
  EXPECT_EQ(input.Held(), 1);
  // Leaving the held button clears the hover but keeps the hold. The release off the button
  // answers nothing but clears the hold.
  EXPECT_TRUE(input.PointerMoved(-1, -1));
  EXPECT_EQ(input.Hovered(), -1);
  EXPECT_EQ(input.LeftButtonUp(-1, -1), 0);
  EXPECT_EQ(input.Held(), -1);
}

}  // namespace
