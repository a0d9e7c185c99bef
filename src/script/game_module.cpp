/*
 * Binds the script module Game to the host. Each function reads its arguments with mrb_get_args,
 * turns UTF-8 text into the system code page where a Win32 call needs it, and calls into the
 * window, full-screen, shell, movie and licence-page code. Message boxes and the caption go to the
 * window in gHwnd, while width, height and the screen mode are read from globals the window code
 * keeps. RegisterGameModule must have run on the interpreter before a script can call any of these
 * functions.
 */
#include "script/game_module.h"

#include "host/app_paths.h"
#include "host/codepage.h"
#include "host/shutdown.h"
#include "movie/movie_player.h"
#include "platform/win32/files.h"
#include "platform/win32/msgbox.h"
#include "platform/win32/shell.h"
#include "platform/win32/timer.h"
#include "platform/win32/window.h"
#include "script/args.h"
#include "services/license_page.h"
#include "window/frame_loop.h"
#include "window/fullscreen.h"
#include "window/game_window.h"
#include "window/window_handle.h"
#include "window/window_state.h"

namespace {

// Shows a box with the UTF-8 text and caption in the system code page.
int ShowBox(mrb_state* mrb, UINT type) {
  const char* text = nullptr;
  const char* caption = nullptr;
  mrb_get_args(mrb, "zz", &text, &caption);
  // Both strings are required. The converted copies are freed only after the box closes, and the
  // returned button id is what Game_yesnobox compares with IDYES.
  char* ansiText = Utf8ToAnsi(text);
  char* ansiCaption = Utf8ToAnsi(caption);
  int answer = MessageBoxA(gHwnd, ansiText, ansiCaption, type);
  delete[] ansiText;
  delete[] ansiCaption;
  return answer;
}

mrb_value Game_window(mrb_state* mrb, mrb_value) {
  mrb_int width = 0;
  mrb_int height = 0;
  mrb_get_args(mrb, "ii", &width, &height);
  int32_t checkedWidth = ToInt32(mrb, width);
  int32_t checkedHeight = ToInt32(mrb, height);
  // The window is created first and the frame loop then runs inside this same script call.
  CreateGameWindow(checkedWidth, checkedHeight);
  RunFrameLoop();
}

mrb_value Game_getwidth(mrb_state*, mrb_value) { return mrb_fixnum_value(gScreenWidth); }

mrb_value Game_getheight(mrb_state*, mrb_value) { return mrb_fixnum_value(gScreenHeight); }

mrb_value Game_okbox(mrb_state* mrb, mrb_value) {
  ShowBox(mrb, MB_OK);
  return mrb_nil_value();
}

mrb_value Game_yesnobox(mrb_state* mrb, mrb_value) {
  return mrb_bool_value(ShowBox(mrb, MB_YESNO) == IDYES);
}

mrb_value Game_setscreenmode(mrb_state* mrb, mrb_value) {
  mrb_value flag = mrb_nil_value();
  mrb_get_args(mrb, "o", &flag);
  // mrb_test follows script truthiness, so only nil and false leave full screen; 0 or an empty
  // string still enters it.
  if (mrb_test(flag)) {
    EnterFullscreen();
  } else {
    LeaveFullscreen();
  }
  return mrb_nil_value();
}

mrb_value Game_getscreenmode(mrb_state*, mrb_value) { return mrb_bool_value(gFullscreen); }

mrb_value Game_caption(mrb_state* mrb, mrb_value) {
  const char* text = nullptr;
  mrb_get_args(mrb, "z", &text);
  char* ansiText = Utf8ToAnsi(text);
  SetWindowTextA(gHwnd, ansiText);
  delete[] ansiText;
  return mrb_nil_value();
}

// A relative target is taken from the executable's folder, which stays the current one.
mrb_value Game_shell(mrb_state* mrb, mrb_value) {
  const char* target = nullptr;
  mrb_get_args(mrb, "z", &target);
  char* ansiTarget = Utf8ToAnsi(target);
  // The current folder is set on every call, so a change of folder made elsewhere does not move
  // where a relative target is looked up.
  SetCurrentDirectoryA(gExeDir);
  ShellExecuteA(gHwnd, "open", ansiTarget, nullptr, nullptr, SW_SHOW);
  delete[] ansiTarget;
  return mrb_nil_value();
}

mrb_value Game_license(mrb_state* mrb, mrb_value) {
  mrb_value keep = mrb_nil_value();
  // given counts the arguments actually passed, so Game.license with none leaves keep nil. The
  // flag is only ever set here and never cleared.
  mrb_int given = mrb_get_args(mrb, "|o", &keep);
  if (given >= 1 && mrb_test(keep)) gKeepLicensePage = true;
  ShowLicensePage();
  return mrb_nil_value();
}

mrb_value Game_gettimer(mrb_state*, mrb_value) {
  // Masking to 31 bits keeps the value a non-negative fixnum. It wraps after 0x7FFFFFFF
  // milliseconds: a raw 0x80000005 reads as 5, so a difference taken across the wrap comes out
  // negative.
  return mrb_fixnum_value(static_cast<mrb_int>(timeGetTime() & 0x7FFFFFFF));
}

// A negative count returns at once.
mrb_value Game_sleep(mrb_state* mrb, mrb_value) {
  mrb_int milliseconds = 0;
  mrb_get_args(mrb, "i", &milliseconds);
  Sleep(static_cast<DWORD>(ToInt32(mrb, milliseconds)));
  return mrb_nil_value();
}

// file, skippable, and a volume that is 1.0 when absent.
mrb_value Game_movie(mrb_state* mrb, mrb_value) {
  const char* name = nullptr;
  mrb_value skippable;
  mrb_float volume = 1.0;
  // Only the volume is optional. skippable must be passed and counts as true for anything but nil
  // and false.
  mrb_get_args(mrb, "zo|f", &name, &skippable, &volume);
  PlayMovie(name, mrb_test(skippable), static_cast<float>(volume));
  return mrb_nil_value();
}

}  // namespace

void RegisterGameModule(mrb_state* mrb) {
  struct Function {
    const char* name;
    mrb_func_t function;
  };
  // Every entry is registered with MRB_ARGS_ANY, so argument counts and types are checked only by
  // the mrb_get_args call inside each function.
  static const Function kFunctions[] = {
      {"window", Game_window},
      {"getwidth", Game_getwidth},
      {"getheight", Game_getheight},
      {"okbox", Game_okbox},
      {"yesnobox", Game_yesnobox},
      {"setscreenmode", Game_setscreenmode},
      {"getscreenmode", Game_getscreenmode},
      {"caption", Game_caption},
      {"shell", Game_shell},
      {"license", Game_license},
      {"gettimer", Game_gettimer},
      {"sleep", Game_sleep},
      {"movie", Game_movie},
  };
  RClass* game = mrb_define_module(mrb, "Game");
  for (const Function& function : kFunctions) {
    // As module functions they can be called as Game.name, or without a receiver where Game is
    // included.
    mrb_define_module_function(mrb, game, function.name, function.function, MRB_ARGS_ANY());
  }
}
