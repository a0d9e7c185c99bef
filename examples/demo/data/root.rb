# The bundled demo: a scrolling tiled background and sprites in the three blend modes, one of
# them turning. Alt+Enter switches to full screen and back.

def Game.initialize
  Game.caption("Halvrin demo")
  $logo = Texture.new("logo.png")
  $tile = Texture.new(32, 32)
  $tile.fill(0xFF203050)
  $dot = Texture.new(16, 16)
  $dot.fill(0xFFFFFFFF)
  $frames = 0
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
end

def Game.finalize
end

Game.window(640, 480)
