# The bundled demo: a scrolling tiled background and sprites in the three blend modes, one of
# them turning; a square moved by pad 0 or the keyboard (WASD or the arrows, as pad.ini maps
# them; Z or button A turns it red) and a marker following the mouse. Alt+Enter switches to
# full screen and back.

def Game.initialize
  Game.caption("Halvrin demo")
  $logo = Texture.new("logo.png")
  $tile = Texture.new(32, 32)
  $tile.fill(0xFF203050)
  $dot = Texture.new(16, 16)
  $dot.fill(0xFFFFFFFF)
  $player = Texture.new(24, 24)
  $player.fill(0xFFFFFFFF)
  $px, $py = 308, 228
  $frames = 0
end

# Moves the square with the pad's combined direction and keeps it on the picture.
def move_player
  $px = [[$px + 4 * Input.getpad(0, Input::VX), 0].max, Game.getwidth - 24].min
  $py = [[$py + 4 * Input.getpad(0, Input::VY), 0].max, Game.getheight - 24].min
  Draw.blend(Draw::DEFAULT)
  Draw.to($px, $py)
  Draw.color(*[Input.getpad(0, Input::A) == 1 ? 0xFFFF3030 : 0xFFFFFFFF] * 4)
  Draw.put($player)
end

def draw_mouse_marker
  Draw.blend(Draw::ADD)
  Draw.to(Input.getmouse(Input::MX) - 8, Input.getmouse(Input::MY) - 8)
  Draw.color(*[Input.getmouse(Input::ML) == 1 ? 0xFF40FF40 : 0xFF808080] * 4)
  Draw.put($dot)
end

def Game.update
  $frames += 1
  Draw.to(-$frames % 32, -($frames / 2) % 32)
  Draw.fill
  Draw.put($tile)

  Draw.to(40, 40)
  Draw.color(0xFFFF4040, 0xFF40FF40, 0xFF4040FF, 0xFFFFFFFF)
  Draw.put($logo)

  Draw.to(320, 240)
  Draw.lt(1.0 + 0.5 * Math.sin($frames / 30.0), 1.0, $frames / 60.0)
  Draw.put($logo)

  8.times do |i|
    Draw.to(60 + i * 64, 400)
    Draw.blend(i % 2 == 0 ? Draw::ADD : Draw::NEGA)
    Draw.alpha(255)
    Draw.from(0, 0, 16, 16)
    Draw.put($dot)
  end

  move_player
  draw_mouse_marker
end

def Game.finalize
end

Game.window(640, 480)
