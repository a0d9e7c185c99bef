# The bundled demo: opens the game window and runs the frame loop until it is closed.
# Alt+Enter switches to full screen and back.

def Game.initialize
  Game.caption("Halvrin demo")
  $logo = Texture.new("logo.png")
  $frames = 0
end

def Game.update
  $frames += 1
end

def Game.finalize
end

Game.window(640, 480)
