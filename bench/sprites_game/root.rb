# The sprite load of bench/run_sprites.sh through the whole engine: N 32 x 32 textured sprites a
# frame in Draw mode 0, odd ones with four corner colours, every fourth one turned. The frame
# loop drops frames when it falls behind, so the rate of update calls is the frame rate.
# Each N is measured over three one-second windows and judged by their median, so that one
# window hit by a passing hiccup (another process, a burst of page faults) does not decide it;
# an N that fails is measured once more before the search turns. Writes one line per
# measurement to "sprites.log" (N, the windows' rates, the median, the verdict) and the largest
# N that holds 60 frames per second to "sprites.txt", then quits.

TARGET_FPS = 59.0 # one frame of slack for the edges of the measuring window
WARM_UP_MS = 300
WINDOW_MS = 1000
WINDOWS = 3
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
  $retried = false
  $log = File.open("sprites.log", "w")
  start_measuring($bad)
end

def start_measuring(count)
  $count = count
  $rates = []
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
def next_count(held)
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
  $log.close
  File.open("sprites.txt", "w") { |f| f.puts($good) }
  exit(0)
end

# Called at the end of each window: the next window, a retry, or the next N.
def judge_window(rate)
  $rates << rate
  return start_window if $rates.size < WINDOWS
  median = $rates.sort[WINDOWS / 2]
  held = median >= TARGET_FPS
  retry_it = !held && !$retried
  rates = $rates.map { |r| format("%.1f", r) }.join(" ")
  $log.puts(format("%d %s median %.1f %s", $count, rates, median,
                   held ? "held" : (retry_it ? "failed, measured again" : "failed")))
  $retried = retry_it
  return start_measuring($count) if retry_it
  count = next_count(held)
  finish if count.nil?
  start_measuring(count)
end

def start_window
  $started = Game.gettimer
  $frames = 0
end

def Game.update
  draw_sprites
  elapsed = Game.gettimer - $started
  if $frames < 0
    start_window if elapsed >= WARM_UP_MS
    return
  end
  $frames += 1
  judge_window($frames * 1000.0 / elapsed) if elapsed >= WINDOW_MS
end

def Game.finalize; end

Game.window(640, 480)
