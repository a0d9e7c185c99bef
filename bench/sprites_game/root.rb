# The sprite load of bench/run_sprites.sh through the whole engine: N 32 x 32 textured sprites a
# frame in Draw mode 0, odd ones with four corner colours, every fourth one turned. The frame
# loop drops frames when it falls behind, so the rate of update calls is the frame rate.
# Writes the largest N that holds 60 frames per second to "sprites.txt", then quits.

TARGET_FPS = 59.0 # one frame of slack for the edges of the measuring window
WARM_UP_MS = 300
MEASURE_MS = 1000
SPOTS = 8191

def Game.initialize
  $ball = Texture.new(32, 32)
  $ball.fill(0xC0E0A040)
  srand(12345)
  $spots = Array.new(SPOTS) { [rand(640 - 32), rand(480 - 32), rand * 6.2832] }
  $good = 0
  $bad = 100
  $growing = true
  $frame = 0
  start_measuring($bad)
end

def start_measuring(count)
  $count = count
  $started = Game.gettimer
  $frames = -1
end

def draw_sprites
  spots = $spots
  offset = $frame * 7
  i = 0
  while i < $count
    x, y, angle = spots[(i + offset) % SPOTS]
    Draw.to(x, y)
    if i % 2 == 1
      Draw.color(0xFFFF4040, 0xFF40FF40, 0xE04040FF, 0xC0FFFFFF)
    elsif i % 4 == 0
      Draw.lt(1.0, 1.0, angle)
    end
    Draw.put($ball)
    i += 1
  end
  $frame += 1
end

# Doubles N while 60 fps holds, then halves the gap between the last N that held and the first
# that did not, down to 2 % of N.
def next_count(fps)
  held = fps >= TARGET_FPS
  if $growing && held && $bad < 1_048_576
    $good = $bad
    $bad *= 2
    return $bad
  end
  $growing = false
  if held then $good = $count else $bad = $count end
  return nil if $bad - $good <= [1, $good / 50].max
  ($good + $bad) / 2
end

def finish
  File.open("sprites.txt", "w") { |f| f.puts($good) }
  exit(0)
end

def Game.update
  draw_sprites
  now = Game.gettimer
  elapsed = now - $started
  if $frames < 0
    return if elapsed < WARM_UP_MS
    $started = now
    $frames = 0
    return
  end
  $frames += 1
  return if elapsed < MEASURE_MS
  count = next_count($frames * 1000.0 / elapsed)
  finish if count.nil?
  start_measuring(count)
end

def Game.finalize; end

Game.window(640, 480)
