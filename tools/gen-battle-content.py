#!/usr/bin/env python3
# Writes the battle's content JSON: the enemy templates and their clips, the figures, the
# samurai's looks and clips, the battle's effects and the battle scene's values. Poses and event
# timings live here as code so that one change (a rest pose, a sound code) reaches every clip.
# Edit this file, not the JSON it writes, then run it: python3 tools/gen-battle-content.py
# (--out DIR writes elsewhere; the test suite does, and checks that content/ is what it writes).
import argparse, json, os
_args = argparse.ArgumentParser(description="Writes the battle's content files.")
_args.add_argument("--out", default=os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content"),
                   help="folder to write into (default: the project's content/)")
OUT = _args.parse_args().out
# The five colours come from the one palette file, which is written by hand.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "content", "palette.json")) as _f:
  _palette = json.load(_f)
INK, PAPER, VERM, GOLD, INDIGO = (_palette[k] for k in ("ink", "paper", "vermilion", "gold", "indigo"))

GENERATED = ("written by tools/gen-battle-content.py: edit the generator, not this file, "
             "then run python3 tools/gen-battle-content.py")

def dump(name, obj):
    # The loaders skip keys that begin with "_"; this one tells a reader where the file comes from.
    obj = dict({"_generated": GENERATED}, **obj)
    with open(os.path.join(OUT, name), 'w') as f:
        json.dump(obj, f, indent=1)
        f.write('\n')

# ---------------- figures ----------------
def box(size, pos, mat, euler=None):
    d = {"shape": "box", "size": size, "position": pos, "material": mat}
    if euler: d["euler"] = euler
    return d
def shape(kind, size, pos, mat, sides=None, euler=None):
    d = {"shape": kind, "size": size, "position": pos, "material": mat}
    if sides: d["sides"] = sides
    if euler: d["euler"] = euler
    return d

rig = [
  {"name": "Body", "position": [0, 1.123, 0], "shapes": [
      box([0.46, 0.22, 0.28], [0, -0.05, 0], "trim"),
      box([0.56, 0.58, 0.32], [0, 0.3, 0], "robe"),
      box([0.58, 0.08, 0.34], [0, 0.06, 0], "sash"),
      box([0.18, 0.34, 0.02], [0, 0.42, 0.165], "collar"),
      box([0.3, 0.3, 0.3], [0, 0.76, 0], "skin"),
      box([0.2, 0.04, 0.02], [0, 0.79, 0.155], "ink"),
      box([0.32, 0.1, 0.32], [0, 0.93, 0], "ink")]},
  {"name": "ArmL", "parent": "Body", "position": [-0.36, 0.54, 0], "shapes": [
      box([0.15, 0.5, 0.16], [0, -0.22, 0], "robe"), box([0.13, 0.12, 0.13], [0, -0.52, 0], "skin")]},
  {"name": "ArmR", "parent": "Body", "position": [0.36, 0.54, 0], "shapes": [
      box([0.15, 0.5, 0.16], [0, -0.22, 0], "robe"), box([0.13, 0.12, 0.13], [0, -0.52, 0], "skin")]},
  {"name": "LegL", "parent": "Body", "position": [-0.13, -0.14, 0], "shapes": [
      box([0.22, 0.5, 0.24], [0, -0.25, 0], "trim"), box([0.18, 0.42, 0.2], [0, -0.68, 0], "trim"),
      box([0.2, 0.1, 0.3], [0, -0.93, 0.05], "ink")]},
  {"name": "LegR", "parent": "Body", "position": [0.13, -0.14, 0], "shapes": [
      box([0.22, 0.5, 0.24], [0, -0.25, 0], "trim"), box([0.18, 0.42, 0.2], [0, -0.68, 0], "trim"),
      box([0.2, 0.1, 0.3], [0, -0.93, 0.05], "ink")]},
  {"name": "Weapon", "position": [0.3, 1.0, 0.25], "euler": [110, 0, 0]},
]
weapons = {
  "katana": [box([0.05, 0.24, 0.05], [0, 0, 0], "ink"), box([0.13, 0.025, 0.13], [0, 0.13, 0], "sash"),
             box([0.045, 0.95, 0.014], [0, 0.62, 0], "weapon"), shape("pyramid", [0.045, 0.08, 0.014], [0, 1.13, 0], "weapon")],
  "odachi": [box([0.05, 0.34, 0.05], [0, 0, 0], "ink"), box([0.15, 0.03, 0.15], [0, 0.18, 0], "sash"),
             box([0.055, 1.35, 0.016], [0, 0.87, 0], "weapon"), shape("pyramid", [0.055, 0.1, 0.016], [0, 1.59, 0], "weapon")],
  "spear": [shape("cylinder", [0.05, 2.1, 0.05], [0, 0.45, 0], "trim", sides=6),
            box([0.09, 0.06, 0.09], [0, 1.5, 0], "sash"), shape("pyramid", [0.11, 0.36, 0.04], [0, 1.7, 0], "weapon")],
  "kunai": [box([0.04, 0.14, 0.04], [0, 0, 0], "ink"), shape("cylinder", [0.08, 0.02, 0.08], [0, -0.09, 0], "sash", sides=6),
            shape("pyramid", [0.07, 0.3, 0.02], [0, 0.22, 0], "weapon")],
  "twin": [box([0.05, 0.18, 0.05], [0, 0, 0], "ink"), box([0.04, 0.6, 0.012], [0, 0.4, 0], "weapon"),
           box([0.05, 0.18, 0.05], [0, 0, -0.12], "ink"), box([0.04, 0.6, 0.012], [0, 0.4, -0.12], "weapon")],
}
headgear = {
  "kasa": [shape("cone", [0.86, 0.24, 0.86], [0, 1.03, 0], "trim", sides=10)],
  "helmet": [box([0.38, 0.16, 0.38], [0, 0.96, 0], "weapon"), box([0.5, 0.05, 0.44], [0, 0.88, -0.02], "weapon"),
             shape("pyramid", [0.12, 0.2, 0.04], [0, 1.12, 0.12], "sash")],
  "hood": [box([0.36, 0.4, 0.36], [0, 0.8, -0.02], "ink"), box([0.31, 0.1, 0.02], [0, 0.7, 0.16], "ink")],
  "horns": [box([0.38, 0.16, 0.38], [0, 0.96, 0], "ink"),
            shape("pyramid", [0.08, 0.3, 0.08], [-0.2, 1.12, 0], "sash", euler=[0, 0, 25]),
            shape("pyramid", [0.08, 0.3, 0.08], [0.2, 1.12, 0], "sash", euler=[0, 0, -25])],
  "crown": [box([0.38, 0.12, 0.38], [0, 0.95, 0], "sash"), shape("prism", [0.2, 0.26, 0.06], [0, 1.14, 0.1], "sash", sides=3)],
}
gender = [
  [box([0.09, 0.14, 0.12], [0, 1.03, -0.08], "ink")],
  [box([0.32, 0.42, 0.08], [0, 0.68, -0.17], "ink"), box([0.15, 0.15, 0.15], [0, 1.0, -0.12], "ink"),
   box([0.05, 0.05, 0.05], [0.09, 1.05, -0.12], "sash")],
]
dump("battle-figures.json", {"rig": rig, "bodyPart": "Body", "weaponPart": "Weapon", "weapons": weapons,
                      "headgear": headgear, "genderBodies": gender})

# ---------------- framing ----------------
# The one place the battle's distances come from. The camera is framed by width (the menu's zoom
# ends at a half-width of 6 world units on every screen, and the flight into the battle starts at
# the menu's 5), so the farthest point a figure can stand and still be whole on screen follows:
# a lane at distance d sits cos(45) x d to the side under the 45-degree camera.
import math
CAMERA_PITCH, CAMERA_YAW = 30, 45
MENU_HALF_WIDTH = 5.0
HALF_WIDTH = 6.0
SAMURAI_HEIGHT = 0.4        # the samurai's feet, from the bottom of the screen (0..1)
FIGURE_HALF_SPAN = 1.0      # a figure's half-width on screen with its weapon out, boss-sized
SIDE = math.cos(math.radians(CAMERA_YAW))
SPAWN_Z = round((HALF_WIDTH - FIGURE_HALF_SPAN) / SIDE, 2)   # where every enemy enters
# Neighbouring lanes on one side of the screen stand one above the other, 2 x cos(45) x sin(30)
# x d apart along the view's up: the gap between two strike positions must clear a whole
# standing figure (2.1 units tall, seen at cos(30)). The blows lunge to close the distance.
FIGURE_SCREEN_HEIGHT = 2.1 * math.cos(math.radians(CAMERA_PITCH))
STAND = round(FIGURE_SCREEN_HEIGHT / (2 * SIDE * math.sin(math.radians(CAMERA_PITCH))) + 0.05, 2)
THROW = round(STAND + 1.0, 2)   # where a thrower stands
LANE_START = 0.6
LANE_END = SPAWN_Z + 1.2         # the lane runs a little past the entry, under the props
LUNGE = round(STAND - 1.5, 2)    # how far a close-range blow carries the body toward the samurai

# ---------------- enemies ----------------
def look(weapon, headgear, robe, trim, skin='#e9c9a0', weaponColor='#cfd3da', sash=GOLD, scale=1.0):
    d = {"weapon": weapon, "headgear": headgear, "robe": robe, "trim": trim, "skin": skin,
         "weaponColor": weaponColor, "sash": sash}
    if scale != 1.0: d["scale"] = scale
    return d

SWORD, SPEAR, THROWER, FEINT, BOSS = 1, 2, 3, 4, 5
def tmpl(name, kind, controller, ta, ts, tp, lk, boss=False, title=None, velocity=None):
    # ta of a giant wave's opener and of a boss is worked out below, from the pacing.
    d = {"name": name, "enemyType": kind, "controller": controller, "ta": ta, "ts": ts, "tp": tp,
         "t_an_a": 1.0, "t_an_s": 0.5, "t_an_p": 0.3, "shadowPosY": 0.02,
         "resetAnimName": "Approach", "resetAnimPercent": 0.6,
         "indicator": {"ts": ts, "tp": tp}, "look": lk}
    if boss: d["boss"] = True; d["title"] = title
    if velocity: d["enemyVelocity"] = velocity
    return d

templates = [
  # Wave 1: the Golden Samurai's ronin band. Slow, honest, one lesson at a time.
  tmpl("Wandering Ronin", SWORD, "Swordsman", 1.7, 0.6, 0.38, look("katana", "kasa", '#6f6a5e', INK, sash=PAPER)),
  tmpl("Ronin Veteran", SWORD, "Swordsman", 1.5, 0.55, 0.35, look("odachi", "none", '#4d4a44', INK, sash=VERM)),
  tmpl("Swift Blade", SWORD, "Swordsman", 1.0, 0.5, 0.32, look("katana", "none", '#8a8f9a', INDIGO, sash=PAPER)),
  tmpl("Yari Ashigaru", SPEAR, "Swordsman", 1.3, 0.85, 0.32, look("spear", "helmet", '#5a6b4c', INK, sash=GOLD)),
  tmpl("Kunai Thrower", THROWER, "Thrower", None, 0.55, 0.32, look("kunai", "hood", '#3b3b46', INK, sash=VERM)),
  tmpl("The Golden Samurai", BOSS, "BossGolden", None, 0.65, 0.32,
       look("odachi", "horns", GOLD, INK, weaponColor='#f4e3b0', sash=VERM, scale=1.18), True, "The Golden Samurai"),
  # Wave 2: the Bloody Spear's red guard. Feints appear; spears reach farther.
  tmpl("Red Guard", SWORD, "Swordsman", 1.3, 0.5, 0.3, look("katana", "helmet", '#8c2a20', INK, sash=GOLD)),
  tmpl("Fox Feinter", FEINT, "Feinter", 1.3, 0.5, 0.3, look("twin", "kasa", '#b4492f', INK, sash=PAPER)),
  tmpl("Red Swift Blade", SWORD, "Swordsman", 0.85, 0.45, 0.28, look("katana", "none", '#c4553a', INK, sash=INK)),
  tmpl("Spear Guard", SPEAR, "Swordsman", 1.3, 0.75, 0.28, look("spear", "helmet", '#7a231b', INK, sash=GOLD)),
  tmpl("Shuriken Adept", THROWER, "Thrower", None, 0.5, 0.27, look("kunai", "hood", '#5a1d18', INK, sash=GOLD)),
  tmpl("The Bloody Spear", BOSS, "BossSpear", None, 0.6, 0.27,
       look("spear", "horns", VERM, INK, weaponColor='#f1d2c8', sash=GOLD, scale=1.2), True, "The Bloody Spear"),
  # Wave 3: the Crimson Assassin's shinobi. Everything at once, and quicker.
  tmpl("Shadow Ronin", SWORD, "Swordsman", 1.05, 0.45, 0.26, look("katana", "hood", '#262a3a', INDIGO, sash=VERM)),
  tmpl("Mask Feinter", FEINT, "Feinter", 1.05, 0.42, 0.24, look("twin", "hood", '#1f2433', VERM, sash=VERM)),
  tmpl("Wind Blade", SWORD, "Swordsman", 0.75, 0.4, 0.22, look("katana", "none", INDIGO, INK, sash=PAPER)),
  tmpl("Long Spear", SPEAR, "Swordsman", 1.15, 0.65, 0.22, look("spear", "kasa", '#2b3556', INK, sash=VERM)),
  tmpl("Smoke Thrower", THROWER, "Thrower", None, 0.42, 0.21, look("kunai", "hood", '#33324a', VERM, sash=GOLD)),
  tmpl("The Crimson Assassin", BOSS, "BossAssassin", None, 0.55, 0.22,
       look("twin", "crown", '#9e1b2a', INK, weaponColor='#f7f1e3', sash=GOLD, scale=1.15), True, "The Crimson Assassin"),
]

# ---------------- pacing ----------------
# The spawn rule times each entry so that the newcomer's swing window opens `recoverytime` after
# the last one's closed (plus a random pace delay); what the field shows until then is the
# newcomer's approach. Three fixed rests stretch that wait: 3 s more before a giant wave's first
# enemy, and at a boss level the rule's base moves 2 s ahead while the boss comes 2 s later still.
# The enemies that follow those rests take long entrances (the thrower opening each giant wave
# stalks in; a boss walks in and fights several guarded exchanges before the one that can kill it),
# so the wait is spent watching them come instead of an empty courtyard. The action keeps its
# timing: the approach only decides how early the enemy shows. (After a boss the rule reads the
# lane the boss last blinked to as the last template: that wait is the 2 s rest and a wave-one
# enemy's timings, whatever the boss's.)
RECOVERY = 0.4          # battle.json's recoverytime
PACE = 1.0              # a normal level's pace delay is drawn up to this; a giant wave's is below 0
LANE_CLEAR = 0.25       # a kill frees its lane this long after the blow; the next spawn is timed then
GIANT_WAVE_REST = 3.0
BOSS_REST = 2.0
BLINK = 0.45            # a boss's blink to another lane
STAGGER = 0.5           # a boss reeling from a perfect strike it survived
PROMPT = 0.05           # how far into a perfect window a prompt strike lands
BOSS_WALK = 1.3         # a boss's walk from the gate to its strike position
# Between its entrance and the exchange that can kill it, each boss fights guarded exchanges (a
# swing, a perfect window that must be struck or its blow lands, a stagger when it is) and feints
# (a swing that blinks away unanswered), each after a blink to another lane.
BOSS_PATTERNS = {
  "BossGolden": ["guard", "guard", "guard"],
  "BossSpear": ["guard", "guard", "feint", "guard", "feint"],
  "BossAssassin": ["guard", "feint", "guard", "feint", "guard", "feint"],
}
def boss_sequence(pattern, ts):
    """Seconds from the first blink to the deciding swing window, for a player who strikes each
    guarded perfect window promptly."""
    step = {"guard": ts + PROMPT + STAGGER + BLINK, "feint": ts + BLINK}
    return BLINK + sum(step[p] for p in pattern)
BOSS_ENTRANCE = {}
for w in range(len(templates) // 6):
    wave_t = templates[6 * w:6 * w + 6]
    before, opener, boss = wave_t[3], wave_t[4], wave_t[5]
    # The giant wave starts with the kill of the level before's last enemy: the lane clears, and
    # the opener's entry is timed from then with that enemy's swing window and approach, plus the
    # 3 s rest, less the opener's approach. A level lets one enemy on at a time until its first
    # kill, so the second enemy's entry is timed the same way from the opener's kill, with the
    # opener's swing window and approach less the newcomer's. A longer opener approach shortens the
    # first wait by what it adds to the second: it is set to make the two waits alike.
    typical = sum(t["ta"] for t in wave_t[:4]) / 4
    opener["ta"] = round((before["ts"] + before["ta"] + GIANT_WAVE_REST - opener["ts"] + typical) / 2, 2)
    # A boss level starts with the kill of the giant wave's last enemy (any of the wave's five).
    # When the boss's approach is long enough, the rule's time from the moved base falls before
    # the lane clears, so it is timed again from then; the boss then comes within a second.
    longest = max(t["ts"] + t["ta"] for t in wave_t[:5])
    need = longest + BOSS_REST + RECOVERY + PACE - LANE_CLEAR + 0.15
    sequence = boss_sequence(BOSS_PATTERNS[boss["controller"]], boss["ts"])
    up = lambda x: math.ceil(x * 100 - 1e-6) / 100   # to the next hundredth
    entrance = up(max(BOSS_WALK, need - sequence))
    BOSS_ENTRANCE[boss["controller"]] = entrance
    # Every approach-phase clip of a boss plays at its natural speed (t_an_a / ta = 1).
    boss["ta"] = boss["t_an_a"] = up(entrance + sequence)
    assert boss["ta"] >= need - 1e-6, (boss["name"], boss["ta"], need)
dump("enemies.json", {"templates": templates})

# ---------------- samurai ----------------
# The samurai's skins and weapons are the shop's looks (looks.json, below); this look dresses the
# figure until the profile's skin and weapon are put on.
dump("samurai.json", {
  "look": look("katana", "none", PAPER, INK, sash=VERM),
  "controller": "Samurai"})

# ---------------- looks ----------------
# Every look the shop sells, by index in its kind: the samurai's skins (cloth colours and a
# headgear), its weapons (the blade's shape and colours), the shrine's base materials and the
# decorations on its top. The samurai in battle, the shop's preview figure and every shrine read
# these, so an item looks the same everywhere. Index 0 of each kind is the look a new player has.
# Pieces are coloured shape lists; a figure's pieces sit in its body's or its weapon's space
# (the rig above), a decoration's on the beam across the shrine's pillars.
def pc(kind, size, pos, euler=None, sides=None):
    d = {"shape": kind, "size": size, "position": pos}
    if sides: d["sides"] = sides
    if euler: d["euler"] = euler
    return d
def piece(color, *shapes, glow=False):
    d = {"color": color, "shapes": list(shapes)}
    if glow: d["glow"] = True
    return d
def rgba(hex_color, alpha):
    h = hex_color.lstrip('#')
    return [round(int(h[i:i + 2], 16) / 255, 3) for i in (0, 2, 4)] + [alpha]

STRAW = '#c9a66b'
# Headgear in the body's space: the head is a 0.3 cube at y 0.76, its hair cap tops out at 0.98,
# the face looks along +z.
def kasa(color, band=INK):
    return [piece(color, pc("cone", [0.86, 0.24, 0.86], [0, 1.03, 0], sides=10)),
            piece(band, pc("cylinder", [0.36, 0.05, 0.36], [0, 0.95, 0], sides=10))]
def kabuto(bowl, crest, horns=False):
    out = [piece(bowl, pc("box", [0.38, 0.16, 0.38], [0, 0.97, 0]),
                 pc("box", [0.5, 0.12, 0.16], [0, 0.86, -0.14], euler=[-25, 0, 0]),
                 pc("box", [0.42, 0.04, 0.08], [0, 0.9, 0.2]))]
    if horns:
        out.append(piece(crest, pc("pyramid", [0.08, 0.32, 0.08], [-0.2, 1.14, 0.02], euler=[0, 0, 25]),
                         pc("pyramid", [0.08, 0.32, 0.08], [0.2, 1.14, 0.02], euler=[0, 0, -25])))
    else:
        out.append(piece(crest, pc("pyramid", [0.05, 0.3, 0.03], [-0.09, 1.16, 0.18], euler=[0, 0, 22]),
                         pc("pyramid", [0.05, 0.3, 0.03], [0.09, 1.16, 0.18], euler=[0, 0, -22]),
                         pc("octahedron", [0.09, 0.09, 0.05], [0, 1.02, 0.2])))
    return out
def headband(color, knot=None):
    return [piece(color, pc("box", [0.33, 0.09, 0.33], [0, 0.845, 0]),
                  pc("box", [0.05, 0.2, 0.02], [0.05, 0.78, -0.18], euler=[20, 0, 12]),
                  pc("box", [0.05, 0.16, 0.02], [-0.04, 0.8, -0.18], euler=[15, 0, -14])),
            piece(knot or color, pc("box", [0.08, 0.08, 0.04], [0, 0.86, -0.17]))]
def hood(color, edge):
    return [piece(color, pc("box", [0.38, 0.36, 0.3], [0, 0.82, -0.05]), pc("box", [0.3, 0.28, 0.12], [0, 0.7, -0.22])),
            piece(edge, pc("box", [0.39, 0.05, 0.05], [0, 0.98, 0.1]))]
def eboshi(color, tie):
    return [piece(color, pc("box", [0.2, 0.36, 0.26], [0, 1.12, -0.03], euler=[-8, 0, 0])),
            piece(tie, pc("box", [0.34, 0.04, 0.34], [0, 0.95, 0]))]
def flower(color, center, band):
    # A blossom over the ear on a thin band.
    return [piece(band, pc("box", [0.33, 0.05, 0.33], [0, 0.86, 0])),
            piece(color, pc("octahedron", [0.2, 0.2, 0.08], [0.17, 0.92, 0.06]),
                  pc("octahedron", [0.14, 0.14, 0.07], [0.19, 0.83, -0.06])),
            piece(center, pc("box", [0.05, 0.05, 0.05], [0.2, 0.92, 0.07]))]

def skin_look(name, robe, hakama, trim, sash, headgear=None, skin='#e9c9a0'):
    return {"name": name, "robe": robe, "hakama": hakama, "trim": trim, "sash": sash, "skin": skin,
            "headgear": headgear or []}
looks_skins = [
  skin_look("Plain White", PAPER, INK, INK, VERM),
  skin_look("Indigo Wanderer", INDIGO, INK, PAPER, GOLD, headband(PAPER, VERM)),
  skin_look("Vermilion Guard", VERM, INK, GOLD, INK, kasa(STRAW)),
  skin_look("Night Hood", INK, GOLD, GOLD, VERM, hood(INK, GOLD)),
  skin_look("Shrine Keeper", '#e7e2d3', VERM, VERM, PAPER, headband(VERM)),
  skin_look("Forest Ranger", '#3d5a4a', INK, '#a8b88a', STRAW, kasa('#6f6a4a', '#3d5a4a')),
  skin_look("Golden General", GOLD, INK, VERM, INK, kabuto(INK, GOLD)),
  skin_look("Plum Courtier", '#6b2d5c', GOLD, GOLD, PAPER, eboshi(INK, GOLD)),
  skin_look("Grey Ronin", '#6f6a5e', '#3b3b46', PAPER, '#3b3b46', kasa(STRAW, VERM)),
  skin_look("Snow Monk", '#dfe6ee', '#8fa3b8', INDIGO, '#8fa3b8', hood('#f4f7fa', INDIGO)),
  skin_look("Oni Warlord", '#8c2a20', INK, GOLD, GOLD, kabuto(INK, GOLD, horns=True)),
  skin_look("Sakura Duelist", '#f1c6cf', '#6b2d5c', PAPER, VERM, flower('#f7c3d0', GOLD, VERM)),
]

# Weapons in the weapon part's space: the grip at the origin, the blade along +y.
def blade_pieces(length, width, curve, color, thick=0.014, tip=True, glow=False, overlap=1.04):
    # A curved blade is a run of straight segments, each turned a little more than the last; they
    # overlap a little so that no seam shows, except a see-through halo's, which would darken there.
    segments = 6 if curve else 1
    if segments == 1: overlap = 1.0
    shapes, x, y = [], 0.0, 0.145
    step = length / segments
    for k in range(segments):
        a = curve * (k + 0.5) / segments
        ra = math.radians(a)
        cx, cy = x - math.sin(ra) * step / 2, y + math.cos(ra) * step / 2
        shapes.append(pc("box", [width, round(step * overlap, 4), thick], [round(cx, 4), round(cy, 4), 0],
                         euler=[0, 0, round(a, 2)] if a else None))
        x, y = x - math.sin(ra) * step, y + math.cos(ra) * step
    if tip:
        ra = math.radians(curve)
        shapes.append(pc("pyramid", [width, 0.08, thick], [round(x - math.sin(ra) * 0.035, 4), round(y + math.cos(ra) * 0.035, 4), 0],
                         euler=[0, 0, round(curve, 2)] if curve else None))
    return [piece(color, *shapes, glow=glow)]
def sword(length, blade, hilt=INK, guard=VERM, curve=0.0, width=0.045, grip=0.24, guard_size=0.13, thick=0.014):
    return ([piece(hilt, pc("box", [0.05, grip, 0.05], [0, round(0.12 - grip / 2, 4), 0])),
             piece(guard, pc("box", [guard_size, 0.025, guard_size], [0, 0.13, 0]))]
            + blade_pieces(length, width, curve, blade, thick=thick))
# The shop's blades are a little stouter than the plain katana, so each reads from any side.
STOUT = 0.024
def glowing(length, core, halo, hilt=INK, guard=GOLD, curve=0.0):
    return ([piece(hilt, pc("box", [0.05, 0.24, 0.05], [0, 0, 0])),
             piece(guard, pc("cylinder", [0.14, 0.03, 0.14], [0, 0.13, 0], sides=8))]
            + blade_pieces(length, 0.05, curve, core, glow=True)
            + blade_pieces(length, 0.11, curve, halo, thick=0.05, tip=False, glow=True, overlap=1.0))
def bokken(length, wood, grip_wrap):
    return [piece(grip_wrap, pc("box", [0.055, 0.26, 0.055], [0, 0.0, 0])),
            piece(wood, pc("cylinder", [0.1, 0.02, 0.1], [0, 0.135, 0], sides=8),
                  *blade_pieces(length, 0.06, 6, wood, thick=0.04, tip=False)[0]["shapes"],
                  pc("box", [0.05, 0.05, 0.035], [-0.01, 0.145 + length + 0.02, 0]))]

def weapon_look(name, pieces):
    return {"name": name, "pieces": pieces}
looks_weapons = [
  # The first keeps the samurai's katana as it always was: steel blade, ink grip, vermilion guard.
  weapon_look("Katana", sword(0.95, '#dfe3ea')),
  weapon_look("Golden Nodachi", sword(1.42, GOLD, hilt=INK, guard=INK, width=0.065, grip=0.34, guard_size=0.15, curve=6, thick=STOUT)),
  weapon_look("Crimson Sabre", sword(1.0, VERM, hilt=INK, guard=GOLD, curve=28, width=0.075, thick=STOUT)),
  weapon_look("Indigo Wakizashi", sword(0.62, INDIGO, hilt=PAPER, guard=GOLD, grip=0.18, width=0.06, thick=STOUT)),
  weapon_look("Ink Tachi", sword(1.15, INK, hilt=VERM, guard=GOLD, curve=14, width=0.06, thick=STOUT)),
  weapon_look("Spirit Blade", glowing(1.05, '#c9fff3', rgba('#9fd3c7', 0.45), hilt=INK, guard='#9fd3c7')),
  weapon_look("White Oak Bokken", bokken(0.98, '#eadcb8', INK)),
  weapon_look("Silver Katana", sword(1.1, '#c0c0c0', hilt=INDIGO, guard=PAPER, curve=8, width=0.055, thick=STOUT)),
  weapon_look("Dark Oak Bokken", bokken(1.05, '#7a4e2d', VERM)),
  weapon_look("Ember Blade", glowing(1.0, '#ffe0a0', rgba('#ff8a3d', 0.45), hilt=INK, guard=VERM, curve=10)),
  weapon_look("Moon Sabre", sword(0.95, '#d8e2f4', hilt=GOLD, guard=INDIGO, curve=42, width=0.08, thick=STOUT)),
  weapon_look("Storm Nodachi", glowing(1.4, '#e6ecff', rgba('#7f95e8', 0.45), hilt=INDIGO, guard=GOLD, curve=6)),
]

# Shrine bases: the base slab, the plinth under the figure, the pillars, and the accent on the
# slab's foot, the plinth's cap and the pillars' caps.
def base_look(name, base, plinth=None, pillar=None, accent=None):
    return {"name": name, "base": base, "plinth": plinth or base, "pillar": pillar or base, "accent": accent or base}
STONE = '#e7e2d3'
looks_bases = [
  base_look("Stone", STONE),
  base_look("Obsidian", INK, accent='#3c3c4c'),
  base_look("Lacquer", VERM, accent=INK),
  base_look("Lapis", INDIGO, accent=GOLD),
  base_look("Gold", GOLD, accent='#a87a2a'),
  base_look("Jade", '#3d5a4a', plinth='#4f7563', accent='#9cc2a8'),
  base_look("Cherry Wood", '#8a4b32', plinth='#a35c3e', pillar='#7a412b', accent='#f1c6cf'),
  base_look("Marble", '#f4f2ee', plinth='#e4e0d8', accent='#a9a398'),
  base_look("Bronze", '#8c6239', accent='#6fa08a'),
  base_look("Bamboo", '#b9a45a', plinth='#c9b66c', pillar='#8f9a4a', accent='#5f6f32'),
  base_look("Slate", '#6d727c', plinth='#80858f', accent='#d3d8de'),
]

# Decorations on the beam across the pillars (the pillars stand at x = -1.2 and 1.2).
def style(name, *pieces):
    return {"name": name, "pieces": list(pieces)}
def grown(factor, p):
    # A piece made larger about the beam's centre, standing on the beam as before.
    out = dict(p, shapes=[dict(sh, size=[round(v * factor, 4) for v in sh["size"]],
                               position=[round(v * factor, 4) for v in sh["position"]]) for sh in p["shapes"]])
    return out
# The five decorations shrines have had since the first shrine.
OLD_STYLES = [
  {"name": "Torii", "pieces": [
    {"color": "#d8432e", "shapes": [{"shape": "box", "size": [3.0, 0.12, 0.3], "position": [0, 0.06, 0]}, {"shape": "box", "size": [3.5, 0.14, 0.44], "position": [0, 0.3, 0]}]},
    {"color": "#1b1b24", "shapes": [{"shape": "box", "size": [3.6, 0.06, 0.48], "position": [0, 0.4, 0]}]},
    {"color": "#d9a441", "shapes": [{"shape": "box", "size": [0.36, 0.2, 0.08], "position": [0, 0.18, -0.16]}]},
  ]},
  {"name": "Pagoda", "pieces": [
    {"color": "#1b1b24", "shapes": [{"shape": "box", "size": [3.3, 0.1, 1.2], "position": [0, 0.05, 0]}, {"shape": "pyramid", "size": [3.6, 0.7, 1.6], "position": [0, 0.45, 0]}]},
    {"color": "#d9a441", "shapes": [{"shape": "cylinder", "size": [0.08, 0.5, 0.08], "sides": 6, "position": [0, 0.95, 0]}, {"shape": "sphere", "size": [0.16, 0.16, 0.16], "position": [0, 1.22, 0]}]},
  ]},
  {"name": "Lanterns", "pieces": [
    {"color": "#2e3f7f", "shapes": [{"shape": "box", "size": [3.0, 0.12, 0.34], "position": [0, 0.06, 0]}]},
    {"color": "#f2ead8", "shapes": [{"shape": "cylinder", "size": [0.34, 0.42, 0.34], "sides": 8, "position": [-1.2, 0.33, 0]}, {"shape": "cylinder", "size": [0.34, 0.42, 0.34], "sides": 8, "position": [1.2, 0.33, 0]}]},
    {"color": "#d8432e", "shapes": [{"shape": "cone", "size": [0.46, 0.2, 0.46], "sides": 8, "position": [-1.2, 0.64, 0]}, {"shape": "cone", "size": [0.46, 0.2, 0.46], "sides": 8, "position": [1.2, 0.64, 0]}]},
  ]},
  {"name": "Crest", "pieces": [
    {"color": "#1b1b24", "shapes": [{"shape": "box", "size": [3.0, 0.14, 0.34], "position": [0, 0.07, 0]}]},
    {"color": "#d9a441", "shapes": [{"shape": "prism", "size": [0.12, 0.9, 0.12], "sides": 4, "position": [-0.35, 0.55, 0], "euler": [0, 0, 25]}, {"shape": "prism", "size": [0.12, 0.9, 0.12], "sides": 4, "position": [0.35, 0.55, 0], "euler": [0, 0, -25]}, {"shape": "octahedron", "size": [0.34, 0.34, 0.2], "position": [0, 0.3, 0]}]},
  ]},
  {"name": "Blossom", "pieces": [
    {"color": "#3d5a4a", "shapes": [{"shape": "box", "size": [3.0, 0.1, 0.3], "position": [0, 0.05, 0]}]},
    {"color": "#f2ead8", "shapes": [{"shape": "sphere", "size": [0.6, 0.42, 0.6], "position": [-1.2, 0.32, 0]}, {"shape": "sphere", "size": [0.6, 0.42, 0.6], "position": [1.2, 0.32, 0]}, {"shape": "sphere", "size": [0.5, 0.36, 0.5], "position": [0, 0.26, 0]}]},
  ]},
]
looks_styles = OLD_STYLES + [
  style("Temple Bell",
        piece(INK, pc("box", [3.0, 0.12, 0.32], [0, 0.06, 0]), pc("box", [0.12, 0.9, 0.12], [-0.55, 0.55, 0]),
              pc("box", [0.12, 0.9, 0.12], [0.55, 0.55, 0]), pc("box", [1.4, 0.12, 0.2], [0, 1.02, 0])),
        piece(GOLD, pc("cylinder", [0.5, 0.5, 0.5], [0, 0.62, 0], sides=10), pc("cone", [0.5, 0.14, 0.5], [0, 0.94, 0], sides=10)),
        piece('#a87a2a', pc("cylinder", [0.6, 0.06, 0.6], [0, 0.38, 0], sides=10))),
  style("Crane",
        piece(INDIGO, pc("box", [3.0, 0.1, 0.3], [0, 0.05, 0])),
        *[grown(1.5, p) for p in [
        piece(PAPER, pc("box", [0.6, 0.3, 0.3], [0, 0.42, 0]), pc("box", [0.08, 0.5, 0.08], [0.3, 0.78, 0], euler=[0, 0, -20]),
              pc("box", [0.9, 0.06, 0.36], [-0.35, 0.55, 0], euler=[0, 0, 18])),
        piece(INK, pc("box", [0.04, 0.3, 0.04], [-0.08, 0.2, 0]), pc("box", [0.04, 0.3, 0.04], [0.08, 0.2, 0]),
              pc("box", [0.3, 0.08, 0.32], [-0.38, 0.36, 0], euler=[0, 0, 25]), pc("pyramid", [0.06, 0.2, 0.06], [0.52, 1.0, 0], euler=[0, 0, -100])),
        piece(VERM, pc("box", [0.12, 0.06, 0.1], [0.39, 1.03, 0]))]]),
  style("Taiko Drum",
        piece(INK, pc("box", [3.0, 0.12, 0.34], [0, 0.06, 0]), pc("box", [0.1, 0.5, 0.5], [-0.45, 0.3, 0]),
              pc("box", [0.1, 0.5, 0.5], [0.45, 0.3, 0])),
        piece(VERM, pc("cylinder", [0.8, 0.7, 0.8], [0, 0.62, 0], euler=[0, 0, 90], sides=12)),
        piece(PAPER, pc("cylinder", [0.72, 0.74, 0.72], [0, 0.62, 0], euler=[0, 0, 90], sides=12)),
        piece(GOLD, pc("box", [0.04, 0.04, 0.7], [0.15, 1.1, 0], euler=[40, 0, 0]), pc("box", [0.04, 0.04, 0.7], [-0.15, 1.1, 0], euler=[-40, 0, 0]))),
  style("Stone Lantern",
        piece('#8f8a7e', pc("box", [3.0, 0.12, 0.34], [0, 0.06, 0])),
        *[grown(1.4, p) for p in [
        piece('#8f8a7e', pc("box", [0.5, 0.1, 0.5], [0, 0.17, 0]),
              pc("cylinder", [0.18, 0.4, 0.18], [0, 0.42, 0], sides=6), pc("box", [0.46, 0.08, 0.46], [0, 0.66, 0]),
              pc("pyramid", [0.7, 0.3, 0.7], [0, 1.07, 0]), pc("sphere", [0.12, 0.12, 0.12], [0, 1.27, 0])),
        piece(GOLD, pc("box", [0.32, 0.28, 0.32], [0, 0.84, 0])),
        piece(INK, pc("box", [0.34, 0.06, 0.34], [0, 0.95, 0]))]]),
  style("Bonsai Pine",
        piece('#6b4a32', pc("box", [3.0, 0.12, 0.34], [0, 0.06, 0]), pc("box", [0.14, 0.5, 0.14], [0, 0.35, 0], euler=[0, 0, 10]),
              pc("box", [0.1, 0.4, 0.1], [0.15, 0.7, 0], euler=[0, 0, -35])),
        piece('#3d5a4a', pc("box", [0.9, 0.16, 0.5], [-0.15, 0.62, 0]), pc("box", [0.7, 0.16, 0.44], [0.3, 0.9, 0]),
              pc("box", [0.45, 0.14, 0.36], [-0.05, 1.12, 0])),
        piece(INDIGO, pc("box", [0.7, 0.14, 0.5], [0, 0.19, 0]))),
]
dump("looks.json", {"skins": looks_skins, "weapons": looks_weapons, "shrineBases": looks_bases,
                    "shrineStyles": looks_styles})

# ---------------- the setting ----------------
# A courtyard around the field: a gate and a wall behind it (the top of the screen), lanterns to
# either side between the lanes, stones and low pines in front. Muted tones near the ground's, so
# nothing competes with the enemies; nothing stands in a lane. Under the 45-degree camera the
# screen's up is the world's (+x, +z) diagonal and its right the (+x, -z) one.
def diag(right, far):
    # World (x, z) of a point `right` units to the screen's right and `far` units into the screen.
    return [round(SIDE * (right + far), 3), round(SIDE * (far - right), 3)]
SETTING_COLORS = ['#d3c5a6', '#c2b291', '#ddd2bb', '#b9ab8e', '#cbb99a', '#a99c83']  # robe, trim, skin, weapon, sash, ink slots
setting = []
def prop(kind, size, right, far, y, mat, euler=None, sides=None):
    x, z = diag(right, far)
    setting.append(shape(kind, size, [x, y, z], mat, sides=sides, euler=[0, CAMERA_YAW, 0] if euler is None else euler))
GATE_FAR = LANE_END + 2.0
for side in (-1, 1):   # the gate's two posts
    prop("box", [0.32, 3.0, 0.32], side * 1.5, GATE_FAR, 1.5, "trim")
prop("box", [4.2, 0.22, 0.4], 0, GATE_FAR, 2.75, "ink")      # its two beams
prop("box", [3.5, 0.16, 0.3], 0, GATE_FAR, 2.3, "trim")
for side in (-1, 1):   # the wall either side of the gate
    prop("box", [5.0, 1.3, 0.4], side * 4.4, GATE_FAR + 0.3, 0.65, "robe")
    prop("box", [5.2, 0.14, 0.6], side * 4.4, GATE_FAR + 0.3, 1.37, "weapon")
for side in (-1, 1):   # stone lanterns to the left and right, between the lanes
    r = (HALF_WIDTH - 1.0) * side
    prop("box", [0.5, 0.18, 0.5], r, 0, 0.09, "weapon")
    prop("box", [0.18, 0.7, 0.18], r, 0, 0.53, "robe")
    prop("box", [0.36, 0.32, 0.36], r, 0, 1.04, "skin")
    prop("pyramid", [0.62, 0.3, 0.62], r, 0, 1.35, "weapon")
for right, near, size in ((-1.2, 5.6, 0.7), (0.9, 6.3, 0.5), (0.2, 7.4, 0.9)):   # stones in front
    prop("box", [size, size * 0.45, size * 0.8], right, -near, size * 0.22, "ink", euler=[0, CAMERA_YAW + 20 * right, 0])
for right, near in ((-3.2, 7.0), (3.4, 7.6)):   # low pines at the front corners
    prop("box", [0.2, 0.7, 0.2], right, -near, 0.35, "trim")
    prop("cone", [1.3, 1.1, 1.3], right, -near, 1.15, "sash", sides=6)
    prop("cone", [0.9, 0.8, 0.9], right, -near, 1.75, "sash", sides=6)

# ---------------- powers ----------------
# Icons of the active powers as pixel grids, drawn blocky on the power button. Letters name
# palette colours: k ink, p paper, v vermilion, g gold, i indigo; '.' is clear.
POWER_ICONS = {
  "kunai": ["..........pp",
            ".........pkp",
            "........pkp.",
            ".......pkp..",
            "......pkp...",
            ".....pkp....",
            "..v.kkp.....",
            "...kkk......",
            "..kkkv......",
            ".kk.........",
            "gk..........",
            "gg.........."],
  "shuriken": [".....kk.....",
               ".....kk.....",
               "....kppk....",
               "....kppk....",
               "kk.kpkkpk.kk",
               "kpppkiikpppk",
               "kpppkiikpppk",
               "kk.kpkkpk.kk",
               "....kppk....",
               "....kppk....",
               ".....kk.....",
               ".....kk....."],
  "bomb": [".........g..",
           "........gvg.",
           ".......kg...",
           "......k.....",
           "...kkkkkk...",
           "..kkkkkkkk..",
           ".kkpkkkkkkk.",
           ".kpkkkkkkkk.",
           ".kkkkkkkkkk.",
           ".kkkkkkkkkk.",
           "..kkkkkkkk..",
           "...kkkkkk..."],
  "lightning": [".......ggg..",
                "......ggg...",
                ".....ggg....",
                "....ggg.....",
                "...gggggggg.",
                "..gggggggg..",
                "......ggg...",
                ".....ggg....",
                "....ggg.....",
                "...gg.......",
                "..gg........",
                ".g.........."],
}
POWERS = {
  "icons": [POWER_ICONS[k] for k in ("kunai", "shuriken", "bomb", "lightning")],
  # Tints of the two pickup kinds: the projectile gold, the blockade indigo.
  "pickupColors": [GOLD, INDIGO],
  "shieldIcons": 3,
  "shieldBubble": "Not yet!",
  "aimCaption": "Swipe to throw",
  # The meter's colour at rest (it shows white while it fills).
  "meterColor": GOLD,
}

# ---------------- sky and ambience ----------------
# On screen, in world units up from the samurai's feet: a far point `far` along the view's
# up diagonal at height `h`.
def screen_up(far, h):
    return far * math.sin(math.radians(CAMERA_PITCH)) + h * math.cos(math.radians(CAMERA_PITCH))
def mix(a, b, t):
    ca, cb = (int(a[i:i + 2], 16) for i in (1, 3, 5)), (int(b[i:i + 2], 16) for i in (1, 3, 5))
    return '#' + ''.join('%02x' % round(x + (y - x) * t) for x, y in zip(ca, cb))
WALL_TOP = screen_up(GATE_FAR + 0.3, 1.44)
SKYLINE = round(screen_up(GATE_FAR, 3.0), 2)   # the gate's top, the setting's highest point
# Behind the wall the paper of the background deepens softly toward a faint indigo.
SKY = {"color": mix(PAPER, INDIGO, 0.16), "fadeFrom": round(WALL_TOP - 0.5, 2), "fadeTo": 14.0,
       "depth": round((GATE_FAR + 6) * math.cos(math.radians(CAMERA_PITCH)), 2)}
# Petals drift down the sky behind the wall and across the foreground below the near lanes, never
# over a lane or the samurai: pale, few and slow. Their own seeded draws, apart from the battle's.
AMBIENCE = {"petals": 24, "color": VERM, "alpha": 0.38, "width": 0.16, "height": 0.1, "fallSpeed": 0.45, "sway": 0.35,
            "seed": 1867,
            # Clear of every lane: each lane's strip on screen, its figures' height above it
            # (a boss with its marker) and a margin below.
            "laneReach": round(SPAWN_Z * SIDE + 0.6, 2), "laneTop": 3.8, "laneBelow": 1.3,
            "skyFrom": round(WALL_TOP - 0.6, 2), "skyDepth": round(SKY["depth"] - 1.0, 2), "frontDepth": -12.0}

# ---------------- battle values ----------------
dump("battle.json", {
  "camera": {"euler": [CAMERA_PITCH, CAMERA_YAW, 0], "distance": 30, "halfWidth": HALF_WIDTH,
             "minHalfHeight": 5.5, "samuraiHeight": SAMURAI_HEIGHT, "flightSeconds": 0.9,
             "flightFromHalfWidth": MENU_HALF_WIDTH, "background": PAPER,
             # On a wide screen (a tablet) the samurai stands lower, so that the gate's top stays
             # under the HUD's top band.
             "skyline": SKYLINE, "hudClearance": 0.19},
  "sky": SKY, "ambience": AMBIENCE,
  # Captions over the battle, in the sentence case of the game's headings.
  "captions": {"perfect": "Perfect", "bossFight": "Boss fight", "giantWave": "Giant wave incoming",
               "bossKill": "Defeated"},
  "ground": {"radius": round(GATE_FAR + 1.0, 3), "color": '#e6dcc4'},   # the courtyard's floor, out to the gate
  "lanes": {"length": round(LANE_END - LANE_START, 3), "width": 1.15, "color": '#d6c8a8'},
  "spawnPosWidth": 0.0, "spawnPosHeight": 0.0,
  "levelKillCount": 10, "powerTimerThreshold": 20, "recoverytime": 0.4,
  "swipe": {"minimumDistance": 10, "directionThreshold": 0.8},
  "colorArray": ['#3b3a45', GOLD, VERM, INDIGO, '#7a4fa0', INK],
  "deathMessages": {"wrongway": {"text": "Wrong way", "color": INDIGO},
                    "late": {"text": "Late", "color": VERM},
                    "early": {"text": "Early", "color": GOLD},
                    "warningSeconds": 0.9, "speedlines": 28},
  "pauseMenu": {"title": "Paused", "resume": "RESUME"},
  "powers": POWERS,
  "setting": {"colors": SETTING_COLORS, "shapes": setting}})

# ---------------- clips ----------------
def key(t, v): return {"time": round(t, 4), "value": v}
def track(path, prop, keys, interp=None):
    d = {"path": path, "property": prop, "keys": [key(t, v) for t, v in keys]}
    if interp: d["interpolation"] = interp
    return d
def ev(t, op, **arg):
    d = {"time": round(t, 4), "operation": op}
    d.update(arg)
    return d
def clip(name, length, tracks=(), events=(), loop=False):
    d = {"name": name, "length": length, "tracks": list(tracks), "events": list(events)}
    if loop: d["loop"] = True
    return d

# Rest poses (figure space; front +z). Arms hang, weapon held at the hip pointing forward-down.
W_REST = ([0.3, 1.0, 0.25], [110, 0, 0])
W_RAISED = ([0.15, 2.0, -0.05], [-25, 0, 0])
W_STRUCK = ([0.1, 1.25, 0.55], [95, 0, 0])
W_LOW = ([0.25, 1.15, 0.4], [60, 0, 0])

def pose(prefix, t, body=None, arml=None, armr=None, legl=None, legr=None, weapon=None):
    """Key list entries for one instant, as (path, prop, time, value)."""
    out = []
    root = (prefix + "/") if prefix else ""
    if body is not None:
        out.append((root + "Body", "position", t, body[0]))
        out.append((root + "Body", "rotation", t, body[1]))
    if arml is not None: out.append((root + "Body/ArmL", "rotation", t, arml))
    if armr is not None: out.append((root + "Body/ArmR", "rotation", t, armr))
    if legl is not None: out.append((root + "Body/LegL", "rotation", t, legl))
    if legr is not None: out.append((root + "Body/LegR", "rotation", t, legr))
    if weapon is not None:
        out.append((root + "Weapon", "position", t, weapon[0]))
        out.append((root + "Weapon", "rotation", t, weapon[1]))
    return out

def tracks_from(entries):
    groups = {}
    for path, prop, t, v in entries:
        groups.setdefault((path, prop), []).append((t, v))
    return [track(p, pr, sorted(ks, key=lambda k: k[0])) for (p, pr), ks in groups.items()]

BODY_UP = [0, 1.123, 0]
# Enemy clips animate the figure under Pivot/Figure; Figure is the enemy's body root (turned to
# face the centre) and its local z is the distance from the samurai.
EP = "Pivot/Figure"
def fig_pos(z, t):  # the whole figure's distance along its lane
    return (EP, "position", t, [0, 0, z])

def enemy_walk(length, z0, z1, steps=4):
    e = [fig_pos(z0, 0), fig_pos(z1, length)]
    for i in range(steps * 2 + 1):
        t = length * i / (steps * 2)
        s = 25 if i % 2 == 0 else -25
        bob = 0.04 if i % 2 else 0.0
        e += pose(EP, t, body=([0, 1.123 + bob, 0], [6, 0, 0]), arml=[-s * 0.6, 0, 0], armr=[-20, 0, 0],
                  legl=[s, 0, 0], legr=[-s, 0, 0], weapon=W_LOW)
    return e


def enemy_common_clips(prefix):
    c = []
    c.append(clip(prefix + "_Idle", 1.0, tracks_from(
        pose(EP, 0, body=(BODY_UP, [0, 0, 0]), arml=[0, 0, 0], armr=[-20, 0, 0], legl=[0, 0, 0], legr=[0, 0, 0], weapon=W_LOW)
        + [fig_pos(SPAWN_Z, 0)]), loop=True))
    return c

clips = []
controllers = []

# Every death puts the attack marker on the ground out: the strike that killed may have come in
# the swing or the perfect window, while the ring was showing.
MARKER_OFF = ev(0, "AttackIndicatorState", int=0)

# After the fall the body sinks into the ground and its shadow shrinks away: within a second of
# the blow nothing of the dead is left on the field.
def sink(t0, t1, body_y, weapon):
    return (pose(EP, t0, body=([0, body_y, -1.1], [-85, 0, 10]), weapon=weapon)
            + pose(EP, t1, body=([0, body_y - 1.6, -1.1], [-85, 0, 10]), weapon=([weapon[0][0], weapon[0][1] - 1.6, weapon[0][2]], weapon[1]))
            + [("Shadow", "scale", t0, [1.3, 1.3, 1]), ("Shadow", "scale", t1, [0, 0, 1])])

def death_clips(prefix, stand_z):
    out = []
    # The blow knocks the body back along its lane, away from the samurai's cut.
    lying = ([0.9, 0.05, -1.2], [90, 0, 70])
    fall = (pose(EP, 0, body=(BODY_UP, [0, 0, 0]), weapon=W_RAISED, armr=[-150, 0, 0], arml=[-40, 0, 0])
            + pose(EP, 0.15, body=([0, 1.0, -0.6], [-25, 0, 8]), weapon=([0.6, 0.6, -0.8], [160, 0, 40]))
            + pose(EP, 0.5, arml=[-170, 0, 0], armr=[-170, 0, 0], legl=[20, 0, 0], legr=[-10, 0, 0])
            + sink(0.5, 0.95, 0.25, lying))
    out.append(clip(prefix + "_DeathSwing", 0.95, tracks_from(fall), [
        ev(0, "BloodSplatter"), ev(0, "PlaySound", float=10.1), ev(0.05, "PlaySound", float=17.2), ev(0.02, "SetKillable", int=0), MARKER_OFF]))
    split = (pose(EP, 0, body=(BODY_UP, [0, 0, 0]))
             + pose(EP, 0.08, body=([0, 1.123, -0.3], [0, 0, 0]))
             + pose(EP, 0.3, body=([0, 0.9, -0.8], [15, 0, -10]), arml=[-30, 0, 0], armr=[-30, 0, 0])
             + pose(EP, 0.55, legl=[-30, 0, 0], legr=[10, 0, 0])
             + sink(0.55, 1.0, 0.22, ([-0.5, 0.05, -0.6], [90, 0, -60])))
    out.append(clip(prefix + "_DeathPerfect", 1.0, tracks_from(split), [
        ev(0, "PerfectHitFX"), ev(0.02, "SetKillable", int=0), ev(0.1, "BloodSplatter"), ev(0.1, "PlaySound", float=10.1), ev(0.15, "PlaySound", float=17.2), MARKER_OFF]))
    zap = (pose(EP, 0, body=(BODY_UP, [0, 0, 0])) + sink(0.4, 0.85, 0.25, W_LOW))
    out.append(clip(prefix + "_DeathZap", 0.85, tracks_from(zap), [ev(0, "BloodSplatter"), MARKER_OFF]))
    return out

def strike_clips(prefix, stand_z, ranged=False):
    out = []
    # Swing window: the wind-up. The kill window opens with it.
    wind = (pose(EP, 0, body=(BODY_UP, [6, 0, 0]), arml=[-20, 0, 0], armr=[-20, 0, 0], weapon=W_LOW, legl=[0, 0, 0], legr=[0, 0, 0])
            + pose(EP, 0.5, body=([0, 1.09, 0], [-8, 0, 0]), arml=[-150, 0, 0], armr=[-160, 0, 0], weapon=W_RAISED,
                   legl=[18, 0, 0], legr=[-12, 0, 0]))
    if ranged:
        wind = (pose(EP, 0, body=(BODY_UP, [0, 0, 0]), armr=[-20, 0, 0], weapon=W_LOW)
                + pose(EP, 0.5, body=(BODY_UP, [0, -25, 0]), armr=[-170, 0, -20], arml=[-70, 0, 0],
                       weapon=([0.35, 2.0, -0.2], [-40, 0, 0])))
    out.append(clip(prefix + "_Swing", 0.5, tracks_from(wind + [fig_pos(stand_z, 0)]), [
        ev(0, "SetEnemyState", float=2), ev(0, "SetKillable", int=1), ev(0, "SetSnipable", int=1),
        ev(0, "AttackIndicatorState", int=1), ev(0, "PlaySound", float=20.1)]))
    # Perfect window: held at the top, the blade glints.
    # Only the body breathes; arms and weapon hold the wind-up's last pose.
    if ranged:
        hold = pose(EP, 0, body=(BODY_UP, [0, -25, 0])) + pose(EP, 0.3, body=(BODY_UP, [0, -28, 0]))
    else:
        hold = pose(EP, 0, body=([0, 1.09, 0], [-8, 0, 0])) + pose(EP, 0.3, body=([0, 1.07, 0], [-10, 0, 0]))
    out.append(clip(prefix + "_Perfect", 0.3, tracks_from(hold + [fig_pos(stand_z, 0)]), [
        ev(0, "SetEnemyState", float=3), ev(0, "AttackIndicatorState", int=2), ev(0, "FXPlay", int=1)]))
    # The blow: the window shuts and the strike lands.
    if ranged:
        blow = (pose(EP, 0, body=(BODY_UP, [0, -28, 0]), armr=[-170, 0, -20], weapon=([0.35, 2.0, -0.2], [-40, 0, 0]))
                + pose(EP, 0.1, body=(BODY_UP, [10, 20, 0]), armr=[-80, 0, 0], weapon=([0.3, 1.4, 2.2], [90, 0, 0]))
                + pose(EP, 0.18, weapon=([0.0, 1.3, stand_z - 0.3], [90, 0, 0]))
                + pose(EP, 0.5, body=(BODY_UP, [0, 0, 0]), armr=[-20, 0, 0], weapon=([0.0, 1.3, stand_z - 0.3], [90, 0, 0])))
        events = [ev(0, "SetKillable", int=0), ev(0, "SetSnipable", int=0), ev(0, "SetEnemyState", float=5),
                  ev(0, "AttackIndicatorState", int=0), ev(0.05, "PlaySound", float=26.0), ev(0.18, "KillPlayer"), ev(0.18, "PlaySound", float=7.2)]
    else:
        blow = (pose(EP, 0, body=([0, 1.07, 0], [-10, 0, 0]), arml=[-150, 0, 0], armr=[-160, 0, 0], weapon=W_RAISED)
                + pose(EP, 0.08, body=([0, 1.0, LUNGE], [22, 0, 0]), arml=[-60, 0, 0], armr=[-70, 0, 0], weapon=W_STRUCK,
                       legl=[35, 0, 0], legr=[-25, 0, 0])
                + pose(EP, 0.5, body=([0, 1.02, LUNGE - 0.1], [15, 0, 0]), arml=[-50, 0, 0], armr=[-60, 0, 0], weapon=W_STRUCK))
        events = [ev(0, "SetKillable", int=0), ev(0, "SetSnipable", int=0), ev(0, "SetEnemyState", float=5),
                  ev(0, "AttackIndicatorState", int=0), ev(0.04, "FXPlay", int=2), ev(0.06, "KillPlayer"),
                  ev(0.06, "PlaySound", float=7.2)]
    out.append(clip(prefix + "_Attack", 0.5, tracks_from(blow + [fig_pos(stand_z, 0)]), events))
    return out

def approach_clip(prefix, stand_z, end_events=()):
    # Halfway down its lane an enemy is in reach of the powers (a boss never is).
    reach = [] if prefix == "Boss" else [ev(0.4, "SetSnipable", int=1)]
    return clip(prefix + "_Approach", 1.0, tracks_from(enemy_walk(1.0, SPAWN_Z, stand_z)),
                [ev(0, "SetKillable", int=0), ev(0, "AttackIndicatorState", int=0)] + reach + list(end_events))

ENEMY_PARAMS = [{"name": "EnemyDir", "type": "float"}, {"name": "EnemyState", "type": "float"},
                {"name": "Speed_Swing", "type": "float", "default": 1}, {"name": "Speed_Perfect", "type": "float", "default": 1},
                {"name": "Speed_Approach", "type": "float", "default": 1}, {"name": "Enemy_Dead", "type": "bool"},
                {"name": "SwingHit_Trigger", "type": "trigger"}, {"name": "PerfectHit_Trigger", "type": "trigger"},
                {"name": "AttackTrigger", "type": "trigger"}, {"name": "Zap_Trigger", "type": "trigger"},
                {"name": "AggroHit_Trigger", "type": "trigger"}]

def transition(to, exit=None, conds=()):
    d = {"to": to}
    if exit is not None: d["exitTime"] = exit
    if conds: d["conditions"] = list(conds)
    return d
def condition(param, mode, value=None):
    d = {"parameter": param, "mode": mode}
    if value is not None: d["value"] = value
    return d
def state(name, clipname=None, transitions=(), speedParameter=None):
    d = {"name": name, "transitions": list(transitions)}
    if clipname: d["clip"] = clipname
    if speedParameter: d["speedParameter"] = speedParameter
    return d

ENTER = transition("Approach", conds=[condition("EnemyState", "equals", 1)])
DEATHS = [transition("DeathZap", conds=[condition("Zap_Trigger", "trigger")])]

def deaths_any(prefix, swing=True):
    a = [transition("DeathPerfect", conds=[condition("PerfectHit_Trigger", "trigger")])] + DEATHS
    if swing: a.insert(0, transition("DeathSwing", conds=[condition("SwingHit_Trigger", "trigger")]))
    return a

def death_states(prefix):
    return [state("DeathSwing", prefix + "_DeathSwing"), state("DeathPerfect", prefix + "_DeathPerfect"),
            state("DeathZap", prefix + "_DeathZap")]

# Swordsman (also the spearmen: their long wind-up is in their timings).
def swordsman():
    clips, controllers = [], []
    prefix = "Sword"
    clips += enemy_common_clips(prefix) + [approach_clip(prefix, STAND)] + strike_clips(prefix, STAND) + death_clips(prefix, STAND)
    controllers.append({"name": "Swordsman", "parameters": ENEMY_PARAMS, "layers": [{
      "name": "Base Layer", "default": "New State", "anyState": deaths_any(prefix),
      "states": [state("New State", prefix + "_Idle", [ENTER]),
                 state("Approach", prefix + "_Approach", [transition("Swing", exit=1)], "Speed_Approach"),
                 state("Swing", prefix + "_Swing", [transition("Perfect", exit=1)], "Speed_Swing"),
                 state("Perfect", prefix + "_Perfect", [transition("Attack", exit=1)], "Speed_Perfect"),
                 state("Attack", prefix + "_Attack", [transition("Recover", exit=1)]),
                 state("Recover", prefix + "_Idle2"), state("Reload", prefix + "_Idle2", [transition("Swing", exit=1)])] + death_states(prefix)}]})
    clips.append(clip(prefix + "_Idle2", 1.0, tracks_from(pose(EP, 0, body=([0, 1.02, LUNGE - 0.1], [15, 0, 0]), arml=[-50, 0, 0],
                                                        armr=[-60, 0, 0], weapon=W_STRUCK) + [fig_pos(STAND, 0)]), loop=True))
    return clips, controllers

# Feinter: between approach and wind-up it may taunt (aggro); striking it then is deadly.
def feinter():
    clips, controllers = [], []
    prefix = "Feint"
    clips += enemy_common_clips(prefix) + [approach_clip(prefix, STAND)] + strike_clips(prefix, STAND) + death_clips(prefix, STAND)
    taunt = (pose(EP, 0, body=(BODY_UP, [0, 0, 0]), arml=[-20, 0, 0], armr=[-20, 0, 0], weapon=W_LOW)
             + pose(EP, 0.15, body=([0, 1.05, -0.15], [-12, 30, 0]), arml=[-90, 0, -60], armr=[-90, 0, 60],
                    weapon=([0.6, 1.4, 0.1], [0, 0, -80]))
             + pose(EP, 0.55, body=([0, 1.05, -0.15], [-12, -30, 0]), arml=[-90, 0, -60], armr=[-90, 0, 60],
                    weapon=([0.6, 1.4, 0.1], [0, 0, -100]))
             + pose(EP, 0.7, body=(BODY_UP, [0, 0, 0]), arml=[-20, 0, 0], armr=[-20, 0, 0], weapon=W_LOW))
    clips.append(clip(prefix + "_Aggro", 0.7, tracks_from(taunt + [fig_pos(STAND, 0)]), [
        ev(0, "SetEnemyState", float=6), ev(0, "SetKillable", int=0), ev(0, "PlaySound", float=20.1),
        ev(0.68, "SetEnemyState", float=1)]))
    clips.append(clip(prefix + "_Roll", 0.2, tracks_from(pose(EP, 0, body=(BODY_UP, [0, 0, 0]), weapon=W_LOW) + [fig_pos(STAND, 0)]),
                      [ev(0, "AttackTriggerRoll")]))
    answer = (pose(EP, 0, body=([0, 1.05, -0.15], [-12, 0, 0]), weapon=([0.6, 1.4, 0.1], [0, 0, -90]))
              + pose(EP, 0.1, body=([0, 1.0, LUNGE + 0.1], [25, 0, 0]), armr=[-70, 0, 0], weapon=W_STRUCK)
              + pose(EP, 0.6, body=([0, 1.02, LUNGE], [15, 0, 0]), armr=[-60, 0, 0], weapon=W_STRUCK))
    clips.append(clip(prefix + "_AggroAnswer", 0.6, tracks_from(answer + [fig_pos(STAND, 0)]), [
        ev(0, "SetKillable", int=0), ev(0.06, "FXPlay", int=3), ev(0.1, "AggroKillPlayer"), ev(0.1, "PlaySound", float=7.2)]))
    clips.append(clip(prefix + "_Idle2", 1.0, tracks_from(pose(EP, 0, body=([0, 1.02, LUNGE - 0.1], [15, 0, 0]), weapon=W_STRUCK) + [fig_pos(STAND, 0)]), loop=True))
    controllers.append({"name": "Feinter", "parameters": ENEMY_PARAMS, "layers": [{
      "name": "Base Layer", "default": "New State", "anyState": deaths_any(prefix),
      "states": [state("New State", prefix + "_Idle", [ENTER]),
                 state("Approach", prefix + "_Approach", [transition("Roll", exit=1)], "Speed_Approach"),
                 state("Roll", prefix + "_Roll", [transition("Aggro", conds=[condition("AttackTrigger", "trigger")]), transition("Swing", exit=1)]),
                 state("Aggro", prefix + "_Aggro", [transition("AggroAnswer", conds=[condition("AggroHit_Trigger", "trigger")]), transition("Swing", exit=1)]),
                 state("AggroAnswer", prefix + "_AggroAnswer", [transition("Recover", exit=1)]),
                 state("Swing", prefix + "_Swing", [transition("Perfect", exit=1)], "Speed_Swing"),
                 state("Perfect", prefix + "_Perfect", [transition("Attack", exit=1)], "Speed_Perfect"),
                 state("Attack", prefix + "_Attack", [transition("Recover", exit=1)]),
                 state("Recover", prefix + "_Idle2"), state("Reload", prefix + "_Idle2", [transition("Swing", exit=1)])] + death_states(prefix)}]})
    return clips, controllers

# A thrower opens each giant wave and its approach is long (see the pacing): it crouches at the
# gate turning a blade in its fingers, then stalks down its lane, low and slow.
def stalk_clip(prefix, ready=0.3, steps=6):
    e = [fig_pos(SPAWN_Z, 0), fig_pos(SPAWN_Z, ready), fig_pos(THROW, 1.0)]
    for i in range(5):
        t = ready * i / 4
        e += pose(EP, t, body=([0, 1.0, 0], [14, 0, 0]), arml=[-40, 0, 0], armr=[-70 - 30 * (i % 2), 0, -20 + 40 * (i % 2)],
                  legl=[-30, 0, 0], legr=[20, 0, 0], weapon=([0.3, 1.35, 0.35], [60 + 90 * i, 0, 0]))
    for i in range(steps * 2 + 1):
        t = ready + (1.0 - ready) * i / (steps * 2)
        sw = 18 if i % 2 == 0 else -18
        e += pose(EP, t, body=([0, 1.02 + (0.03 if i % 2 else 0.0), 0], [14, 0, 0]), arml=[-sw * 0.5, 0, 0], armr=[-70, 0, -20],
                  legl=[sw, 0, 0], legr=[-sw, 0, 0], weapon=([0.3, 1.35, 0.35], [60, 0, 0]))
    return clip(prefix + "_Approach", 1.0, tracks_from(e),
                [ev(0, "SetKillable", int=0), ev(0, "AttackIndicatorState", int=0), ev(0.6, "SetSnipable", int=1),
                 ev(1.0, "EnemyReload")])

# Thrower: stops short, reloads (a strike then is wasted), then throws.
def thrower():
    clips, controllers = [], []
    prefix = "Throw"
    clips += enemy_common_clips(prefix) + [stalk_clip(prefix)] + strike_clips(prefix, THROW, ranged=True) + death_clips(prefix, THROW)
    reload = (pose(EP, 0, body=(BODY_UP, [0, 0, 0]), armr=[-20, 0, 0], arml=[0, 0, 0], weapon=W_LOW)
              + pose(EP, 0.3, body=([0, 1.08, 0], [12, 0, 0]), armr=[20, 0, 20], weapon=([0.35, 0.9, -0.2], [150, 0, 0]))
              + pose(EP, 0.6, body=(BODY_UP, [0, 0, 0]), armr=[-20, 0, 0], weapon=W_LOW))
    clips.append(clip(prefix + "_Reload", 0.6, tracks_from(reload + [fig_pos(THROW, 0)]), [ev(0.3, "PlaySound", float=4.2)]))
    clips.append(clip(prefix + "_Idle2", 1.0, tracks_from(pose(EP, 0, body=(BODY_UP, [0, 0, 0]), armr=[-20, 0, 0], weapon=W_LOW) + [fig_pos(THROW, 0)]), loop=True))
    controllers.append({"name": "Thrower", "parameters": ENEMY_PARAMS, "layers": [{
      "name": "Base Layer", "default": "New State", "anyState": deaths_any(prefix),
      "states": [state("New State", prefix + "_Idle", [ENTER]),
                 state("Approach", prefix + "_Approach", [], "Speed_Approach"),
                 state("Reload", prefix + "_Reload", [transition("Swing", exit=1)]),
                 state("Swing", prefix + "_Swing", [transition("Perfect", exit=1)], "Speed_Swing"),
                 state("Perfect", prefix + "_Perfect", [transition("Attack", exit=1)], "Speed_Perfect"),
                 state("Attack", prefix + "_Attack", [transition("Recover", exit=1)]),
                 state("Recover", prefix + "_Idle2")] + death_states(prefix)}]})
    return clips, controllers

# Bosses: walk in and take a stance, then blink from lane to lane in puffs of smoke. Each swing
# window is parried; a guarded perfect window must be struck (or its blow lands) and the boss only
# reels, blinks away and comes again; feints swing and blink away unanswered. The last perfect
# window opens the kill window: only that strike kills, and only it plays the samurai's close-up
# (its state's variant, 3.5, reaches the samurai as 2.5).
def bosses():
    clips, controllers = [], []
    prefix = "Boss"
    clips += enemy_common_clips(prefix) + strike_clips(prefix, STAND) + death_clips(prefix, STAND)
    def entrance_clip(name, length):
        walk = enemy_walk(BOSS_WALK, SPAWN_Z, STAND)
        # At its strike position the boss raises its weapon to the samurai and holds it there.
        stance = []
        if length > BOSS_WALK:
            t0 = BOSS_WALK + min(0.3, (length - BOSS_WALK) / 2)
            stance = (pose(EP, t0, body=([0, 1.1, 0], [-6, 0, 0]), arml=[-60, 0, 0], armr=[-150, 0, 0], legl=[12, 0, 0],
                           legr=[-12, 0, 0], weapon=W_RAISED)
                      + pose(EP, length, body=([0, 1.08, 0], [-8, 0, 0]), arml=[-60, 0, 0], armr=[-150, 0, 0], legl=[12, 0, 0],
                             legr=[-12, 0, 0], weapon=W_RAISED)
                      + [fig_pos(STAND, length)])
        events = [ev(0, "SetKillable", int=0), ev(0, "AttackIndicatorState", int=0)]
        if stance: events.append(ev(BOSS_WALK, "PlaySound", float=20.1))
        return clip(name, length, tracks_from(walk + stance), events)
    def blink_clip(name):
        e = (pose(EP, 0, body=(BODY_UP, [0, 0, 0]), weapon=W_LOW)
             + [(EP + "/Body", "active", 0, True), (EP + "/Body", "active", 0.06, False), (EP + "/Body", "active", 0.3, True),
                (EP + "/Weapon", "active", 0, True), (EP + "/Weapon", "active", 0.06, False), (EP + "/Weapon", "active", 0.3, True),
                # The state marker goes with the body: none floats over the empty spot.
                ("Marker", "active", 0, True), ("Marker", "active", 0.06, False), ("Marker", "active", 0.3, True)]
             + [fig_pos(STAND, 0)])
        groups = {}
        for path, prop, t, v in e:
            groups.setdefault((path, prop), []).append((t, v))
        tr = [track(p, pr, ks) for (p, pr), ks in groups.items()]
        return clip(name, BLINK, tr, [ev(0.02, "BlinkSmokeFX"), ev(0.05, "PlaySound", float=25.0), ev(0.15, "SwitchDirection"),
                                      ev(0.28, "BlinkSmokeFX"), ev(0, "SetEnemyState", float=1)])
    clips.append(blink_clip(prefix + "_Blink"))
    parry = (pose(EP, 0, body=([0, 1.09, 0], [-8, 0, 0]), weapon=W_RAISED, armr=[-160, 0, 0])
             + pose(EP, 0.1, body=([0, 1.1, -0.2], [-15, 0, 0]), armr=[-100, 0, 0], weapon=([0.1, 1.7, 0.3], [0, 0, 90]))
             + pose(EP, 0.3, body=([0, 1.09, 0], [-8, 0, 0]), armr=[-160, 0, 0], weapon=W_RAISED))
    clips.append(clip(prefix + "_Parry", 0.3, tracks_from(parry + [fig_pos(STAND, 0)]), [
        ev(0, "FXPlay", int=1), ev(0, "PlaySound", float=4.2), ev(0, "SetKillable", int=0)]))
    # The boss's own swing window keeps the kill window shut; only its last perfect window opens it.
    boss_swing = [c for c in clips if c["name"] == prefix + "_Swing"][0]
    boss_swing["events"] = [e for e in boss_swing["events"] if e["operation"] not in ("SetKillable", "SetSnipable")] + [ev(0, "SetKillable", int=0)]
    boss_perfect = [c for c in clips if c["name"] == prefix + "_Perfect"][0]
    guard = dict(boss_perfect, name=prefix + "_Guard", events=list(boss_perfect["events"]) + [ev(0, "SetKillable", int=0)])
    clips.append(guard)
    boss_perfect["events"] = [e if e["operation"] != "SetEnemyState" else ev(0, "SetEnemyState", float=3.5)
                              for e in boss_perfect["events"]] + [ev(0, "SetKillable", int=1)]
    # Struck in a guarded window: knocked back a step with sparks off the blade, then it gathers itself.
    reel = (pose(EP, 0, body=([0, 1.09, 0], [-8, 0, 0]), arml=[-150, 0, 0], armr=[-160, 0, 0], weapon=W_RAISED)
            + pose(EP, 0.1, body=([0, 1.05, -0.55], [-22, 0, -6]), arml=[-100, 0, -30], armr=[-120, 0, 30],
                   legl=[-20, 0, 0], legr=[25, 0, 0], weapon=([0.5, 1.6, -0.3], [-10, 0, 60]))
            + pose(EP, STAGGER, body=([0, 1.1, -0.3], [-4, 0, 0]), arml=[-40, 0, 0], armr=[-50, 0, 0], legl=[0, 0, 0],
                   legr=[0, 0, 0], weapon=W_LOW))
    clips.append(clip(prefix + "_Stagger", STAGGER, tracks_from(reel + [fig_pos(STAND, 0)]), [
        ev(0, "SetEnemyState", float=1), ev(0, "SetKillable", int=0), ev(0, "AttackIndicatorState", int=0),
        ev(0, "FXPlay", int=1), ev(0, "PlaySound", float=4.2), ev(0.05, "PlaySound", float=15.1)]))
    clips.append(clip(prefix + "_Idle2", 1.0, tracks_from(pose(EP, 0, body=([0, 1.02, LUNGE - 0.1], [15, 0, 0]), weapon=W_STRUCK) + [fig_pos(STAND, 0)]), loop=True))
    swing_hit = lambda to: transition(to, conds=[condition("SwingHit_Trigger", "trigger")])
    perfect_hit = lambda to: transition(to, conds=[condition("PerfectHit_Trigger", "trigger")])
    def boss_controller(name, pattern):
        entrance = prefix + "_" + name + "_Entrance"
        clips.append(entrance_clip(entrance, BOSS_ENTRANCE[name]))
        # The approach phase (entrance, blinks, staggers) plays at t_an_a / ta, which is 1.
        states = [state("New State", prefix + "_Idle", [ENTER]),
                  state("Approach", entrance, [transition("Blink1", exit=1)], "Speed_Approach")]
        for i, kind in enumerate(pattern, 1):
            nxt = "Blink%d" % (i + 1)
            if kind == "guard":
                states += [state("Blink%d" % i, prefix + "_Blink", [transition("Swing%d" % i, exit=1)], "Speed_Approach"),
                           state("Swing%d" % i, prefix + "_Swing", [swing_hit("Parry%d" % i), transition("Guard%d" % i, exit=1)], "Speed_Swing"),
                           state("Parry%d" % i, prefix + "_Parry", [transition("Guard%d" % i, exit=1)]),
                           state("Guard%d" % i, prefix + "_Guard", [perfect_hit("Stagger%d" % i), transition("Attack", exit=1)], "Speed_Perfect"),
                           state("Stagger%d" % i, prefix + "_Stagger", [transition(nxt, exit=1)], "Speed_Approach")]
            else:
                states += [state("Blink%d" % i, prefix + "_Blink", [transition("Feint%d" % i, exit=1)], "Speed_Approach"),
                           state("Feint%d" % i, prefix + "_Swing", [swing_hit("FeintParry%d" % i), transition(nxt, exit=1)], "Speed_Swing"),
                           state("FeintParry%d" % i, prefix + "_Parry", [transition(nxt, exit=1)])]
        states += [state("Blink%d" % (len(pattern) + 1), prefix + "_Blink", [transition("Swing", exit=1)], "Speed_Approach"),
                   state("Swing", prefix + "_Swing", [swing_hit("Parry"), transition("Perfect", exit=1)], "Speed_Swing"),
                   state("Parry", prefix + "_Parry", [transition("Perfect", exit=1)]),
                   state("Perfect", prefix + "_Perfect", [perfect_hit("DeathPerfect"), transition("Attack", exit=1)], "Speed_Perfect"),
                   state("Attack", prefix + "_Attack", [transition("Recover", exit=1)]),
                   state("Recover", prefix + "_Idle2"), state("Reload", prefix + "_Idle2", [transition("Swing", exit=1)])]
        return {"name": name, "parameters": ENEMY_PARAMS, "layers": [{
          "name": "Base Layer", "default": "New State", "anyState": DEATHS, "states": states + death_states(prefix)}]}
    for name, pattern in BOSS_PATTERNS.items():
        controllers.append(boss_controller(name, pattern))
    return clips, controllers

for enemy_kind in (swordsman, feinter, thrower, bosses):
    kind_clips, kind_controllers = enemy_kind()
    clips += kind_clips
    controllers += kind_controllers

dump("enemies-animation.json", {"clips": clips, "controllers": controllers})
print("enemy clips", len(clips), "controllers", len(controllers))

# ---------------- effects, markers, confirmations ----------------
fx_clips, fx_ctrls = [], []
def burst_clip(name, length, parts, spread):
    tr = []
    for i in range(parts):
        ang = i * 360.0 / parts
        import math
        dx, dy = math.cos(math.radians(ang)) * spread, math.sin(math.radians(ang)) * spread
        tr.append(track("P%d" % i, "position", [(0, [0, 0, 0]), (length * 0.6, [dx, dy + 0.1, 0]), (length, [dx * 1.2, dy - 0.2, 0])]))
        tr.append(track("P%d" % i, "scale", [(0, [0.3, 0.3, 0.3]), (length * 0.3, [1.2, 1.2, 1.2]), (length, [0.1, 0.1, 0.1])]))
    return clip(name, length, tr, [ev(length, "DisableAnim")])
fx_clips.append(burst_clip("FX_BurstA", 0.4, 4, 0.45))
fx_clips.append(burst_clip("FX_BurstB", 0.4, 4, 0.65))
fx_clips.append(clip("FX_SlashA", 0.22, [
    track("P0", "scale", [(0, [0.05, 1, 1]), (0.06, [1.0, 1, 1]), (0.22, [1.1, 0.1, 1])]),
    track("P0", "rotation", [(0, [0, 0, 30]), (0.22, [0, 0, -20])])], [ev(0.22, "DisableAnim")]))
fx_clips.append(clip("FX_SlashB", 0.22, [
    track("P0", "scale", [(0, [0.05, 1, 1]), (0.06, [1.0, 1, 1]), (0.22, [1.1, 0.1, 1])]),
    track("P0", "rotation", [(0, [0, 0, -30]), (0.22, [0, 0, 20])])], [ev(0.22, "DisableAnim")]))
def fx_ctrl(name, a, b):
    return {"name": name, "parameters": [{"name": "Randomizer", "type": "float", "default": 1}],
            "layers": [{"name": "Base Layer", "default": "Start", "states": [
                state("Start", None, [transition("PlayA", conds=[condition("Randomizer", "less", 1.5)]), transition("PlayB", conds=[condition("Randomizer", "greater", 1.5)])]),
                state("PlayA", a), state("PlayB", b)]}]}
fx_ctrls.append(fx_ctrl("FX_Burst", "FX_BurstA", "FX_BurstB"))
fx_ctrls.append(fx_ctrl("FX_Slash", "FX_SlashA", "FX_SlashB"))
# Hit confirmation: a pop at the marker that hides itself.
fx_clips.append(clip("Confirm_Pop", 0.35, [
    track("", "scale", [(0, [0.4, 0.4, 0.4]), (0.08, [1.4, 1.4, 1.4]), (0.35, [1.0, 1.0, 1.0])]),
    track("", "active", [(0, True), (0.35, False)])]))
fx_ctrls.append({"name": "HitConfirm", "parameters": [], "layers": [{"name": "Base Layer", "default": "Idle", "states": [
    state("Idle"), state("AttackConfirmAnimation", "Confirm_Pop", [transition("Idle", exit=1)])]}]})
# Attack marker on the ground: a ring that closes over the swing window and flashes in the
# perfect window (speeds 1 / ts and 1 / tp).
fx_clips.append(clip("Indicator_Off", 1.0, [track("Ring", "active", [(0, False)])], loop=True))
fx_clips.append(clip("Indicator_Swing", 1.0, [track("Ring", "active", [(0, True)]),
    track("Ring", "scale", [(0, [2.2, 1, 2.2]), (1.0, [1.0, 1, 1.0])])]))
fx_clips.append(clip("Indicator_Perfect", 1.0, [track("Ring", "active", [(0, True)]),
    track("Ring", "scale", [(0, [1.0, 1, 1.0]), (0.5, [1.15, 1, 1.15]), (1.0, [1.0, 1, 1.0])])]))
fx_ctrls.append({"name": "AttackIndicator",
  "parameters": [{"name": "ts", "type": "float", "default": 1}, {"name": "tp", "type": "float", "default": 1},
                 {"name": "IndicatorState", "type": "int"}],
  "layers": [{"name": "Base Layer", "default": "Off",
    "anyState": [transition("Swing", conds=[condition("IndicatorState", "equals", 1)]), transition("Perfect", conds=[condition("IndicatorState", "equals", 2)]),
                 transition("Off", conds=[condition("IndicatorState", "equals", 0)])],
    "states": [state("Off", "Indicator_Off"), state("Swing", "Indicator_Swing", [], "ts"), state("Perfect", "Indicator_Perfect", [], "tp")]}]})
# Taunt bubble: pops up over the samurai, holds a moment, shrinks away and is gone.
fx_clips.append(clip("Taunt_Bubble", 0.9, [
    track("Bubble", "scale", [(0, [0.2, 0.2, 0.2]), (0.08, [1.15, 1.15, 1.15]), (0.16, [1.0, 1.0, 1.0]),
                              (0.72, [1.0, 1.0, 1.0]), (0.9, [0.1, 0.1, 0.1])]),
    # Up and to the right of the head as the battle camera sees it.
    track("Bubble", "position", [(0, [0.55, 2.7, -0.55]), (0.9, [0.55, 2.95, -0.55])])], [ev(0.9, "DisableAnim")]))
fx_ctrls.append({"name": "TauntBubble", "parameters": [], "layers": [{"name": "Base Layer", "default": "Pop", "states": [
    state("Pop", "Taunt_Bubble")]}]})
# Pickups: pop in, hover for a while, and leave (caught or expired). Leaving tells the battle
# the pickup is gone, then hides the slot.
PICKUP_SHOW = 6.0
fx_clips.append(clip("PowerObjSpawnAnim", 0.35, [
    track("", "scale", [(0, [0.05, 0.05, 0.05]), (0.2, [1.3, 1.3, 1.3]), (0.35, [1, 1, 1])])]))
fx_clips.append(clip("PowerObjIdleAnim", PICKUP_SHOW, [
    track("", "scale", [(0, [1, 1, 1])]),
    track("Gem", "rotation", [(PICKUP_SHOW * i / 12, [0, 0, 45 + 90 * i]) for i in range(13)]),
    track("Core", "rotation", [(PICKUP_SHOW * i / 12, [0, 0, -90 * i]) for i in range(13)]),
    track("", "position", [(PICKUP_SHOW * i / 12, [0, 0.12 if i % 2 else 0, 0]) for i in range(13)])]))
fx_clips.append(clip("PowerObjExpireAnim", 0.3, [
    track("", "scale", [(0, [1, 1, 1]), (0.3, [0.05, 0.05, 0.05])])],
    [ev(0, "DeActivate"), ev(0.3, "Disable")]))
fx_clips.append(clip("PowerObjConsumeAnim", 0.3, [
    track("", "scale", [(0, [1, 1, 1]), (0.1, [1.8, 1.8, 1.8]), (0.3, [0.05, 0.05, 0.05])])],
    [ev(0, "DeActivate"), ev(0.3, "Disable")]))
fx_ctrls.append({"name": "PowerPickup", "parameters": [], "layers": [{"name": "Base Layer", "default": "PowerObjSpawnAnim",
    "states": [state("PowerObjSpawnAnim", "PowerObjSpawnAnim", [transition("PowerObjIdleAnim", exit=1)]),
               state("PowerObjIdleAnim", "PowerObjIdleAnim", [transition("PowerObjExpireAnim", exit=1)]),
               state("PowerObjExpireAnim", "PowerObjExpireAnim"), state("PowerObjConsumeAnim", "PowerObjConsumeAnim")]}]})

# Projectiles between two points (the connector's trail grows from the start to the end, then
# the head shows at the end); each destroys itself at its end.
def projectile(name, length, arrive, head_tracks=(), extra=()):
    tr = [track("Connector/Trail", "scale", [(0, [0, 1, 1]), (arrive, [1, 1, 1]), (length, [1, 0.05, 1])]),
          track("End/Head", "active", [(0, False), (arrive, True)])] + list(head_tracks) + list(extra)
    return clip(name, length, tr, [ev(length, "DestroyFX")])
spin = lambda t0, t1, turns: track("End/Head", "rotation", [(t0 + (t1 - t0) * i / (turns * 4), [0, 0, -90 * i]) for i in range(turns * 4 + 1)])
fx_clips.append(projectile("Proj_Kunai", 0.45, 0.06, [
    track("End/Head", "scale", [(0.06, [1.15, 1.15, 1.15]), (0.15, [0.9, 0.9, 0.9]), (0.45, [0.9, 0.9, 0.9])])]))
fx_clips.append(projectile("Proj_Shuriken", 0.5, 0.08, [spin(0, 0.5, 3)]))
fx_clips.append(projectile("Proj_Bomb", 0.6, 0.1, [
    track("End/Burst", "active", [(0, False), (0.12, True), (0.6, False)]),
    track("End/Burst", "scale", [(0.12, [0.2, 0.2, 0.2]), (0.3, [2.2, 2.2, 2.2]), (0.6, [2.8, 2.8, 2.8])]),
    track("End/Head", "scale", [(0.1, [1, 1, 1]), (0.14, [0.01, 0.01, 0.01])])]))
# The bolt stands from the sky to the head at once and flickers out; the flash is at the head.
fx_clips.append(clip("Proj_Lightning", 0.4, [
    track("Connector/Trail", "scale", [(0, [1, 1, 1]), (0.08, [1, 0.3, 1]), (0.12, [1, 1.2, 1]), (0.22, [1, 0.4, 1]), (0.4, [1, 0.02, 1])]),
    track("Start/Head", "scale", [(0, [2.2, 2.2, 2.2]), (0.4, [0.3, 0.3, 0.3])])], [ev(0.4, "DestroyFX")]))
fx_clips.append(projectile("Proj_Pickup", 0.45, 0.1, [
    track("End/Head", "scale", [(0.1, [1.5, 1.5, 1.5]), (0.45, [0.3, 0.3, 0.3])])]))
fx_clips.append(projectile("Proj_ShieldBeam", 0.5, 0.08))
for kind in ("Kunai", "Shuriken", "Bomb", "Lightning", "Pickup", "ShieldBeam"):
    fx_ctrls.append({"name": "FX_" + kind, "parameters": [], "layers": [{"name": "Base Layer", "default": "Play",
        "states": [state("Play", "Proj_" + kind)]}]})
# The burst at the samurai when a shield is gained or breaks: a ring of shards flung out.
fx_clips.append(clip("ShieldBreakFX", 0.7,
    [track("S%d" % i, "position", [(0, [0, 0, 0]), (0.7, [round(2.2 * __import__('math').cos(i * 0.7854), 3), round(2.2 * __import__('math').sin(i * 0.7854), 3), 0])]) for i in range(8)]
    + [track("S%d" % i, "scale", [(0, [1.2, 1.2, 1.2]), (0.7, [0.05, 0.05, 0.05])]) for i in range(8)]
    + [track("Ring", "scale", [(0, [0.4, 0.4, 0.4]), (0.45, [2.6, 2.6, 2.6]), (0.6, [0.05, 0.05, 0.05])]),
       track("", "active", [(0, True), (0.62, False)])]))
fx_ctrls.append({"name": "ShieldBurst", "parameters": [], "layers": [{"name": "Base Layer", "default": "ShieldBreakFX",
    "states": [state("Idle"), state("ShieldBreakFX", "ShieldBreakFX", [transition("Idle", exit=1)])]}]})
# The bubble over the samurai: pops up, holds, and goes.
fx_clips.append(clip("Bubble_Pop", 1.4, [
    track("Bubble", "scale", [(0, [0.1, 0.1, 0.1]), (0.12, [1.15, 1.15, 1.15]), (0.2, [1, 1, 1]), (1.2, [1, 1, 1]), (1.4, [0.05, 0.05, 0.05])])],
    [ev(1.4, "DestroyObject")]))
fx_ctrls.append({"name": "ShieldBubble", "parameters": [], "layers": [{"name": "Base Layer", "default": "Pop",
    "states": [state("Pop", "Bubble_Pop")]}]})
# The samurai's throw: a vermilion streak leaves his body toward the aimed lane and a ring
# flashes at the body; both are hidden again when it ends.
fx_clips.append(clip("Throw_Streak", 0.35, [
    track("Swoosh", "active", [(0, True), (0.35, False)]),
    track("Swoosh/Arc", "scale", [(0, [1, 1, 0.1]), (0.08, [1, 1, 1.0]), (0.35, [0.2, 0.2, 1.3])]),
    track("Swoosh/Arc", "position", [(0, [0, 0, 0.3]), (0.35, [0, 0, 1.4])]),
    track("Blink", "active", [(0, True), (0.25, False)]),
    track("Blink/Ring", "scale", [(0, [0.3, 0.3, 0.3]), (0.1, [1.4, 1.4, 1.4]), (0.25, [0.1, 0.1, 0.1])])]))
fx_ctrls.append({"name": "ThrowFX", "parameters": [], "layers": [{"name": "Base Layer", "default": "Idle",
    "states": [state("Idle"), state("ShurikenThrowAnimation", "Throw_Streak", [transition("Idle", exit=1)])]}]})
dump("battle-fx-animation.json", {"clips": fx_clips, "controllers": fx_ctrls})

# ---------------- samurai ----------------
sc = []
REST = dict(body=(BODY_UP, [0, 0, 0]), arml=[-25, 0, 0], armr=[-35, 0, 0], legl=[0, 0, 0], legr=[0, 0, 0], weapon=W_REST)
def spose(t, **kw):
    d = dict(REST); d.update(kw)
    return pose("", t, **d)
sc.append(clip("Samurai_Idle", 1.6, tracks_from(
    spose(0) + spose(0.8, body=([0, 1.1, 0], [3, 0, 0])) + spose(1.6)), loop=True))
kneel = dict(body=([0, 0.62, -0.1], [0, 0, 0]), legl=[-90, 0, 0], legr=[-90, 0, 0], arml=[-30, 0, 0], armr=[-30, 0, 0],
             weapon=([0.32, 0.55, 0.2], [95, 0, 0]))
sc.append(clip("Samurai_MenuIdle", 2.0, tracks_from(spose(0, **kneel) + spose(1.0, **dict(kneel, body=([0, 0.6, -0.1], [4, 0, 0]))) + spose(2.0, **kneel)), loop=True))
sc.append(clip("Samurai_StandUp", 0.7, tracks_from(spose(0, **kneel) + spose(0.35, body=([0, 0.9, 0], [12, 0, 0]), legl=[-50, 0, 0], legr=[-20, 0, 0]) + spose(0.7)),
               [ev(0.1, "PlaySound", float=0.3), ev(0.7, "SetPlayerControl")]))
def cut(name, length, flash=False, boss=False):
    e = (spose(0)
         + spose(0.05, body=([0, 1.0, 0.9], [20, 0, 0]), arml=[-80, 0, 0], armr=[-95, 0, 0], legl=[40, 0, 0], legr=[-30, 0, 0],
                 weapon=([0.35, 1.3, 1.4], [90, 0, 0]))
         + spose(0.12, body=([0, 0.95, 1.0], [25, 20, 0]), arml=[-60, 0, 0], armr=[-60, 0, 40], legl=[45, 0, 0], legr=[-35, 0, 0],
                 weapon=([0.7, 1.2, 1.3], [90, 70, 0]))
         + spose(length * 0.75, body=([0, 1.05, 0.2], [5, 0, 0]), arml=[-30, 0, 0], armr=[-40, 0, 20],
                 weapon=([0.45, 1.05, 0.3], [100, 30, 0]))
         + spose(length))
    # The cut lands in the first tenth of a second; the samurai is ready again well before the
    # clip settles, and a swipe made during the follow-through is kept and run then. Ready at
    # 0.2 s: a second enemy that opens its perfect window with the first (the shortest window is
    # 0.21 s) can still be cut in it.
    ready = 0.24 if boss else 0.2
    events = [ev(0, "LockPlayerDirection"), ev(0, "BlinkFX"), ev(0, "DustFX1"), ev(0.02, "PlaySound", float=0.3), ev(0.03, "PlayVoice", float=12.2),
              ev(0.05, "SwingFX1"), ev(0.06, "CameraShake"), ev(ready / 2, "EnableChainedAction"),
              ev(ready, "UnlockPlayerDirection"), ev(ready, "SetPlayerControl"), ev(ready, "ChainedActionExecuter")]
    if flash: events += [ev(0.06, "FlashFX"), ev(0.06, "PlaySound", float=36.0)]
    if boss: events.append(ev(0.07, "BossCameraShake"))
    return clip(name, length, tracks_from(e), events)
sc.append(cut("Samurai_SwingA", 0.42))
c = cut("Samurai_SwingB", 0.42); c["tracks"] = [t if t["path"] != "Weapon" or t["property"] != "rotation" else track("Weapon", "rotation", [(0, [110, 0, 0]), (0.05, [90, 0, 0]), (0.12, [90, -70, 0]), (0.315, [100, -30, 0]), (0.42, [110, 0, 0])]) for t in c["tracks"]]; sc.append(c)
sc.append(cut("Samurai_Perfect", 0.5, flash=True))
sc.append(cut("Samurai_PerfectBoss", 0.6, flash=True, boss=True))
sc.append(clip("Samurai_Taunt", 0.45, tracks_from(spose(0) + spose(0.15, body=(BODY_UP, [-6, 0, 0]), armr=[-80, 0, 40], weapon=([0.5, 1.5, 0.3], [20, 0, -40]))
                                             + spose(0.45)),
               [ev(0, "PlayVoice", float=15.1), ev(0.3, "SetPlayerControl"), ev(0.3, "ChainedActionExecuter")]))
sc.append(clip("Samurai_AggroDeath", 0.9, tracks_from(spose(0) + spose(0.08, body=([0, 1.0, 0.6], [20, 0, 0]), armr=[-90, 0, 0], weapon=([0.35, 1.3, 1.1], [90, 0, 0]))
                                                 + spose(0.3, body=([0, 0.9, 0.3], [-20, 0, 10]), armr=[-150, 0, 0], weapon=([0.9, 0.6, -0.3], [160, 0, 60]))
                                                 + spose(0.9, body=([0, 0.25, -0.5], [-85, 0, 10]), legl=[30, 0, 0], legr=[-10, 0, 0], weapon=([1.0, 0.05, -0.6], [90, 0, 80]))),
               [ev(0.08, "PlaySound", float=4.2), ev(0.3, "CameraShake"), ev(0.3, "PlaySound", float=7.2)]))
sc.append(clip("Samurai_Death", 1.0, tracks_from(spose(0) + spose(0.15, body=([0, 1.0, -0.25], [-25, 0, -8]), arml=[-90, 0, 0], armr=[-100, 0, 0])
                                            + spose(1.0, body=([0, 0.25, -0.7], [-85, 0, -6]), legl=[25, 0, 0], legr=[-15, 0, 0], weapon=([0.9, 0.05, -0.9], [90, 0, 50]))),
               [ev(0.02, "CameraShake"), ev(0.02, "PlaySound", float=7.2)]))
sc.append(clip("Samurai_Catch", 0.5, tracks_from(spose(0) + spose(0.2, body=([0, 1.2, 0], [-8, 0, 0]), arml=[-170, 0, 0]) + spose(0.5)),
               [ev(0.5, "SetPlayerControl")]))
sc.append(clip("Samurai_ShieldBreak", 0.6, tracks_from(spose(0, body=([0, 0.9, -0.3], [-20, 0, 0])) + spose(0.6)),
               [ev(0, "FlashFX"), ev(0, "CameraShake"), ev(0, "PlaySound", float=30.0), ev(0.6, "SetPlayerControl")]))
PLAYER_PARAMS = [{"name": "Player_dir", "type": "float"}, {"name": "Enemy_Type", "type": "float"},
                 {"name": "Player_State", "type": "float"}, {"name": "SwingTrigger", "type": "trigger"},
                 {"name": "PerfectTrigger", "type": "trigger"}, {"name": "AggroDeathTrigger", "type": "trigger"},
                 {"name": "DeathTrigger", "type": "trigger"}, {"name": "TauntTrigger", "type": "trigger"},
                 {"name": "Randomizer", "type": "float"}, {"name": "Gender", "type": "float"}]
def any_transition(to, trig, extra=()):
    d = transition(to, conds=[condition(trig, "trigger")] + list(extra)); d["canTransitionToSelf"] = True
    return d
# The boss kill's close-up plays from the strike that kills a boss: the one into its last perfect
# window, whose state variant (3.5) reaches the samurai's state as 2.5. A boss's guarded perfect
# windows (3.0) get the plain perfect strike.
samurai_ctrl = {"name": "Samurai", "parameters": PLAYER_PARAMS, "layers": [{"name": "Base Layer", "default": "Menu_Idle",
  "anyState": [any_transition("Death", "DeathTrigger"), any_transition("AggroDeath", "AggroDeathTrigger"),
               any_transition("PerfectBoss", "PerfectTrigger", [condition("Enemy_Type", "equals", BOSS), condition("Player_State", "greater", 2.4)]), any_transition("Perfect", "PerfectTrigger"),
               any_transition("SwingA", "SwingTrigger", [condition("Randomizer", "greater", 0.5)]), any_transition("SwingB", "SwingTrigger"),
               any_transition("Taunt", "TauntTrigger")],
  "states": [state("Menu_Idle", "Samurai_MenuIdle"), state("StandUp", "Samurai_StandUp", [transition("Idle", exit=1)]),
             state("Idle", "Samurai_Idle"), state("SwingA", "Samurai_SwingA", [transition("Idle", exit=1)]),
             state("SwingB", "Samurai_SwingB", [transition("Idle", exit=1)]), state("Perfect", "Samurai_Perfect", [transition("Idle", exit=1)]),
             state("PerfectBoss", "Samurai_PerfectBoss", [transition("Idle", exit=1)]), state("Taunt", "Samurai_Taunt", [transition("Idle", exit=1)]),
             state("AggroDeath", "Samurai_AggroDeath"), state("Death", "Samurai_Death"),
             state("CrystalCatch", "Samurai_Catch", [transition("Idle", exit=1)]), state("ShieldBreak", "Samurai_ShieldBreak", [transition("Idle", exit=1)])]}]}
dump("samurai-animation.json", {"clips": sc, "controllers": [samurai_ctrl]})
print("samurai clips", len(sc))
