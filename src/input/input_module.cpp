/*
 * Script functions of the Input module over the per-update values in gPads and gMouse, with
 * vibration and cursor moves going through the current backend. Each function turns its integer
 * arguments into 32 bits with ToInt32. Functions that index a table check the index first and
 * raise a script error when it is out of range.
 */
#include "input/input_module.h"

#include "input/input_backend.h"
#include "input/input_state.h"
#include "input/mouse_mapping.h"
#include "script/args.h"
#include "script/script_error.h"

namespace {

// A stick counts as a direction only beyond this magnitude: 7001 gives 1, while 7000 gives 0.
constexpr int32_t kStickThreshold = 7000;

int32_t Direction(int32_t axis) {
  return axis > kStickThreshold ? 1 : axis < -kStickThreshold ? -1 : 0;
}

// Right and down positive, as on the screen.
int32_t PadValue(const PadState& pad, int32_t code) {
  const int32_t* v = pad.value;
  // VX adds both sticks' directions to the d-pad, so it spans -3..3; the left stick and the d-pad
  // both pushed right give 2.
  if (code == kInputVX) return Direction(v[kInputLX]) + Direction(v[kInputRX]) + v[kInputDX];
  // Stick Y is positive upward, so it is negated to make down positive, as DY already is.
  if (code == kInputVY) return -Direction(v[kInputLY]) - Direction(v[kInputRY]) + v[kInputDY];
  return v[code];
}

// The unsigned cast turns negatives into huge values (-1 becomes 4294967295), so one comparison
// rejects values below zero and above last.
bool OutOfRange(int32_t value, int32_t last) {
  return static_cast<uint32_t>(value) > static_cast<uint32_t>(last);
}

mrb_value Input_getpad(mrb_state* mrb, mrb_value) {
  mrb_int padArg, codeArg;
  mrb_get_args(mrb, "ii", &padArg, &codeArg);
  const int32_t pad = ToInt32(mrb, padArg);
  const int32_t code = ToInt32(mrb, codeArg);
  // Codes 0 to 20 pass; code 0 reads an element that stays zero because it is never written.
  if (OutOfRange(pad, 3) || OutOfRange(code, kLastButton)) {
    ScriptError("引数が間違っています。pad=%d type=%d", pad, code);
  }
  return mrb_fixnum_value(PadValue(gPads[pad], code));
}

mrb_value Input_setpad(mrb_state* mrb, mrb_value) {
  mrb_int padArg, leftArg, rightArg;
  mrb_get_args(mrb, "iii", &padArg, &leftArg, &rightArg);
  const int32_t pad = ToInt32(mrb, padArg);
  const int32_t left = ToInt32(mrb, leftArg);
  const int32_t right = ToInt32(mrb, rightArg);
  if (OutOfRange(pad, 3)) ScriptError("引数が間違っています。pad=%d", pad);
  // Strengths outside 0..65535 wrap through the WORD casts, so 65536 becomes 0.
  XINPUT_VIBRATION vibration{static_cast<WORD>(left), static_cast<WORD>(right)};
  CurrentInputBackend().SetPadVibration(static_cast<DWORD>(pad), &vibration);
  return mrb_nil_value();
}

mrb_value Input_getmouse(mrb_state* mrb, mrb_value) {
  mrb_int codeArg;
  mrb_get_args(mrb, "i", &codeArg);
  const int32_t code = ToInt32(mrb, codeArg);
  if (OutOfRange(code, kMouseW)) ScriptError("引数が間違っています。type=%d", code);
  // The position is always given; buttons and the wheel read 0 while another window is in front.
  const bool always = code == kMouseX || code == kMouseY;
  if (!always && !CurrentInputBackend().WindowForeground()) return mrb_fixnum_value(0);
  return mrb_fixnum_value(gMouse.value[code]);
}

// Does nothing at all, not even reading its arguments, while the game is not in front.
mrb_value Input_setmouse(mrb_state* mrb, mrb_value) {
  InputBackend& io = CurrentInputBackend();
  if (!io.WindowForeground()) return mrb_nil_value();
  mrb_int xArg, yArg;
  mrb_get_args(mrb, "ii", &xArg, &yArg);
  const POINT game{ToInt32(mrb, xArg), ToInt32(mrb, yArg)};
  io.MoveCursorInClient(GameToClient(io.Picture(), game));
  return mrb_nil_value();
}

}  // namespace

void RegisterInputModule(mrb_state* mrb) {
  RClass* input = mrb_define_module(mrb, "Input");
  mrb_define_module_function(mrb, input, "getpad", Input_getpad, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, input, "setpad", Input_setpad, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, input, "getmouse", Input_getmouse, MRB_ARGS_ANY());
  mrb_define_module_function(mrb, input, "setmouse", Input_setmouse, MRB_ARGS_ANY());
  for (const NamedCode& name : InputNames) {
    mrb_define_const(mrb, input, name.name, mrb_fixnum_value(name.code));
  }
  for (const NamedCode& name : MouseNames) {
    mrb_define_const(mrb, input, name.name, mrb_fixnum_value(name.code));
  }
}
