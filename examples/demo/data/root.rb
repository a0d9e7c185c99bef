# ほしあつめ (Star Catcher): the bundled demo, a small game to start your own from.
#
# The game opens at its title and waits; a round starts with Enter, START or a click. Catch the
# falling stars with the paddle; three missed stars end the round. The best score is kept with
# Database in Halvrin.database beside the executable, across runs.
# The keyboard drives pad 0 as pad.ini maps it; every key works at the title, in a round and
# after it:
#   move        arrows, WASD, left stick or d-pad, or drag with the left mouse button
#   Z, pad A    hold to move faster
#   X, pad B    music off and on
#   Enter, START or a click   a round, from the title or after the game is over
#   Alt+Enter   full screen and back (the window does this by itself)
# Every asset is the project's own: the sounds are made by scripts/make-demo-sounds.sh,
# logo.png is a soft disc, and the other pictures are drawn below, the stars with a Font.
# All the functions used here are described in docs/scripting.md.

W, H = 640, 480
PADDLE_Y = 404
LIVES = 3
Star = Struct.new(:x, :y, :speed, :angle, :spin, :colors)
# Top-left, top-right, bottom-left and bottom-right colours of a star, 0xAARRGGBB.
STAR_COLORS = [
  [0xFFFFFF80, 0xFFFFC040, 0xFFFF8000, 0xFFFFFFFF],
  [0xFF80FFFF, 0xFF40C0FF, 0xFF4060FF, 0xFFFFFFFF],
  [0xFFFF80FF, 0xFFFF40A0, 0xFFC040FF, 0xFFFFFFFF],
]

# A new texture just big enough for the text, with the text drawn into it.
def text_texture(font, text)
  texture = Texture.new(font.getwidth * text.size + 2, font.getheight + 2)
  font.put(texture, text, 0, 0)
  texture
end

# A new texture of one colour.
def plain_texture(width, height, color)
  texture = Texture.new(width, height)
  texture.fill(color)
  texture
end

def Game.initialize
  Game.caption("ほしあつめ - Star Catcher")
  # Fonts: cell width and height, weight, face (IPA Gothic when none is named), and a style.
  title = Font.new(48, 48, 700) # Japanese letters are as wide as they are tall
  title.style(Font::FANCY, 0xFFFFF8A0, 0xFFFF7000, 0xFF301000)
  $title = text_texture(title, "ほしあつめ")
  latin = Font.new(16, 28, 700, "IPAMincho")
  latin.style(Font::GRADATION, 0xFFA0F0FF, 0xFF3060FF)
  $subtitle = text_texture(latin, "Star Catcher")
  kana = Font.new(16, 16)
  kana.style(Font::SHADOW, 0xFFFFE080, 0xFF000000, 1, 1)
  $goal = text_texture(kana, "ほしをうけとめよう！ みっつおとすとおわり。")
  help = Font.new(8, 16)
  help.style(Font::NORMAL, 0xFFFFFFFF)
  $help = text_texture(help, "Move: arrows/WASD/pad/mouse drag  Z,A: fast  " \
                             "X,B: music  Alt+Enter: full screen")
  prompt = Font.new(16, 32, 700)
  prompt.style(Font::OUTLINE, 0xFFFFFFFF, 0xFF2040C0)
  $start = text_texture(prompt, "Enter / START / click: start")
  prompt.style(Font::OUTLINE, 0xFFFFFFFF, 0xFFC00000)
  $over = text_texture(prompt, "GAME OVER - Enter/START/click")
  $score_font = Font.new(12, 24, 700)
  $score_font.style(Font::OUTLINE, 0xFFFFFFFF, 0xFF203060)
  $score_texture = Texture.new(W, 26)

  # A star is a white glyph drawn by a font, tinted by corner colours when it is put.
  $star = Texture.new(32, 32)
  Font.new(32, 32).put($star, "★", 0, 0)
  $glow = Texture.new("logo.png")
  $sky = plain_texture(64, 64, 0xFF0C1030)
  help.style(Font::NORMAL, 0xFF404880)
  help.put($sky, "+", 8, 8)
  $paddle = plain_texture(96, 14, 0xFFFFFFFF)
  $flash = plain_texture(48, 48, 0xFFFFFFFF)
  $band = plain_texture(W, 44, 0xD0000000)

  # The tune loops between the points its file names (LOOPSTART/LOOPLENGTH), fading in.
  $bgm = Sound.new
  $bgm.load("bgm.ogg")
  $bgm.volume(0.7)
  $bgm.play(true, true, 1500)
  $music_on = true
  $chime = Sound.new
  $chime.load("catch.ogg")

  $best = Database.get("best").to_i
  $frame = 0
  $paddle_x = W / 2
  $score, $lives = 0, LIVES
  $stars, $flashes = [], []
  $state = :title # then :play during a round and :over after it
  update_score
end

def new_round
  $score, $lives = 0, LIVES
  $stars, $flashes = [], []
  $paddle_x = W / 2
  $state = :play
  update_score
end

# Enter (START on pad.ini's keyboard pad), START on a pad, or a click: released in the last frame.
def start_pressed?
  Input.getpad(0, Input::START) == 2 || Input.getmouse(Input::ML) == 2
end

# The score line is drawn into its texture only when it changes.
def update_score
  $score_texture.fill(0)
  $score_font.put($score_texture, format("SCORE %d   BEST %d", $score, $best), 8, 0)
end

def read_input
  if Input.getpad(0, Input::B) == 2 # 2: released in the last frame, a single press
    $music_on ? $bgm.pause : $bgm.resume
    $music_on = !$music_on
  end
  speed = Input.getpad(0, Input::A) == 1 ? 14 : 7 # 1: held
  $paddle_x += speed * Input.getpad(0, Input::VX).clamp(-1, 1)
  $paddle_x = Input.getmouse(Input::MX) if Input.getmouse(Input::ML) == 1
  $paddle_x = $paddle_x.clamp(48, W - 48)
end

def move_stars
  if $frame % [50 - $score, 20].max == 0
    $stars << Star.new(rand(W - 60) + 30, -20, 2 + rand * 2 + $score * 0.05, 0.0,
                       (rand - 0.5) * 0.2, STAR_COLORS[rand(STAR_COLORS.size)])
  end
  $stars.each do |star|
    star.y += star.speed
    star.angle += star.spin
  end
  caught, $stars = $stars.partition { |s| (s.y - PADDLE_Y).abs < 14 && (s.x - $paddle_x).abs < 60 }
  caught.each { |star| catch_star(star) }
  missed = $stars.count { |s| s.y > H + 20 }
  $stars.reject! { |s| s.y > H + 20 }
  return if missed == 0
  $lives = [$lives - missed, 0].max
  update_score
  if $lives == 0
    $state = :over
    $over_at = $frame
    Database.save # written at exit anyway; now it also survives a crash
  end
end

def catch_star(star)
  $score += 1
  if $score > $best
    $best = $score
    Database.set("best", $best.to_s)
  end
  update_score
  $chime.play(false) # from its beginning, even when it still sounds
  $flashes << [star.x, star.y, 0]
end

def draw_stars
  $stars.each do |star|
    Draw.blend(Draw::ADD) # glow: adds light to what lies below
    Draw.to(star.x.to_i, star.y.to_i)
    Draw.lt(1.6, 1.6, 0.0)
    Draw.alpha(110)
    Draw.put($glow)
    Draw.to(star.x.to_i, star.y.to_i) # every put resets the settings: set them again
    Draw.lt(1.0, 1.0, star.angle) # turning about its centre
    Draw.color(*star.colors)
    Draw.put($star)
  end
  $flashes.each do |flash|
    Draw.blend(Draw::ADD) # white light added where a star was caught: a flash, growing and fading
    Draw.to(flash[0].to_i, flash[1].to_i)
    Draw.lt(0.3 + flash[2] * 0.12, 0.3 + flash[2] * 0.12, flash[2] * 0.2)
    Draw.alpha(255 - flash[2] * 20)
    Draw.put($flash)
    flash[2] += 1
  end
  $flashes.reject! { |flash| flash[2] > 10 }
end

def draw_screen
  Draw.to(0, $frame / 2) # the sky, tiled over the picture and scrolling down
  Draw.fill
  Draw.put($sky)
  Draw.to((W - $title.getwidth) / 2, 40)
  Draw.put($title)
  Draw.to((W - $subtitle.getwidth) / 2, 92)
  Draw.put($subtitle)
  Draw.to(0, 8)
  Draw.put($score_texture)
  $lives.times do |i|
    Draw.to(W - 24 - i * 28, 20)
    Draw.lt(0.7, 0.7, 0.0)
    Draw.color(*STAR_COLORS[0])
    Draw.put($star)
  end
  draw_stars
  Draw.to($paddle_x - 48, PADDLE_Y)
  Draw.color(0xFF40FFFF, 0xFFFF40FF, 0xFF2080FF, 0xFFFF4080)
  Draw.put($paddle)
  Draw.to(0, H - 44)
  Draw.put($band)
  Draw.to(8, H - 42)
  Draw.put($goal)
  Draw.to(4, H - 22)
  Draw.put($help)
end

# What the middle of the screen says: the start prompt blinks at the title, GAME OVER stays.
def draw_prompt
  prompt = $state == :over ? $over : $start
  return if $state == :play || ($state == :title && $frame / 30 % 2 == 1)
  Draw.to((W - prompt.getwidth) / 2, 220)
  Draw.put(prompt)
end

def Game.update
  $frame += 1
  read_input # the paddle and the music answer in every state
  case $state
  when :title
    new_round if start_pressed?
  when :play
    move_stars
  when :over
    new_round if start_pressed? && $frame - $over_at > 30 # a moment to let go of the keys
  end
  draw_screen
  draw_prompt
end

def Game.finalize
end

Game.window(W, H)
