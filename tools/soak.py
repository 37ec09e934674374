#!/usr/bin/env python3
"""The soak run: the hostile-input campaigns, side by side, for a set time.

    tools/soak.py SECONDS [--asan DIR] [--fuzz-build DIR] [--vectors DIR] [--jobs N] [--keep DIR]

Campaigns (all at once, each for SECONDS):
  kill-during-save  save_kill_soak: saves killed at random moments; the profile must load whole
                    and never go back
  fuzz              the save-file reader's fuzz target in parallel jobs, seeded with our own saves
                    and the stored format vectors
  save-mutants      damaged profile and shrine files (truncated, bit-flipped, inflated lengths and
                    counts, records cut out or doubled, deep nesting, folders in their place)
                    through the ASan game: it must start (exit 0) or refuse with a message (exit 2),
                    and a file it could not read must still be there, as it was or set aside
  content-mutants   damaged content files through the ASan game: exit 0, or 2 with a message
  autoplay          autoplay runs of every mode and many seeds through the ASan game

A crash, a hang (a run over its time limit) or any sanitizer report fails a trial. Each campaign
prints one line: trials, failures and the first failure's reproduction command. Failing inputs are
kept in the keep folder (default build/soak). Exit status 1 when any campaign failed.
"""

import argparse
import os
import random
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time
from pathlib import Path

ROOT = Path(__file__).resolve().parent.parent
# The content every game run reads: a copy taken when the soak starts (main), so that the tree may
# change under a long soak without its runs meeting content their binary does not know.
CONTENT = ROOT / "content"
SANITIZER_MARKS = (b"ERROR: AddressSanitizer", b"ERROR: LeakSanitizer", b"runtime error:",
                   b"UndefinedBehaviorSanitizer")
SAN_ENV = {
    "ASAN_OPTIONS": "abort_on_error=0:halt_on_error=1:detect_leaks=1",
    "UBSAN_OPTIONS": "halt_on_error=1:print_stacktrace=1",
}


class Tally:
    def __init__(self, name):
        self.name = name
        self.trials = 0
        self.failures = 0
        self.first = None
        self.extra = ""
        self.exits = {}
        self.counters = {}
        self.lock = threading.Lock()

    def count(self, what, n=1):
        with self.lock:
            self.counters[what] = self.counters.get(what, 0) + n

    def record(self, ok, repro, code=None):
        with self.lock:
            self.trials += 1
            if code is not None:
                self.exits[code] = self.exits.get(code, 0) + 1
            if not ok:
                self.failures += 1
                if self.first is None:
                    self.first = repro

    def line(self):
        text = f"{self.name}: trials {self.trials}, failures {self.failures}"
        if self.extra:
            text += ", " + self.extra
        for what, n in self.counters.items():
            text += f", {what} {n}"
        if self.exits:
            text += ", exits " + " ".join(f"{'hang' if c is None else c}:{n}" for c, n in
                                          sorted(self.exits.items(), key=lambda kv: (kv[0] is None, kv[0] or 0)))
        if self.first:
            text += f", first failure: {self.first}"
        return text


def with_content(args):
    return args if "--content-dir" in args else args + ["--content-dir", str(CONTENT)]


def run_game(binary, args, timeout):
    """Runs the game; returns (exit code or None on a hang, stderr bytes)."""
    args = with_content(args)
    env = dict(os.environ, **SAN_ENV)
    proc = subprocess.Popen([str(binary)] + args, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                            env=env, start_new_session=True)
    try:
        _, err = proc.communicate(timeout=timeout)
        return proc.returncode, err
    except subprocess.TimeoutExpired:
        os.killpg(proc.pid, signal.SIGKILL)
        proc.communicate()
        return None, b""


def verdict(code, err, allow_refusal):
    """None when the run is acceptable, else what was wrong."""
    if code is None:
        return "hang"
    if any(m in err for m in SANITIZER_MARKS):
        return "sanitizer report"
    if code == 0:
        return None
    if code == 2 and allow_refusal and err.strip():
        return None
    if code < 0:
        return f"killed by signal {-code}"
    return f"exit {code}" + ("" if err.strip() else " without a message")


def quote(args):
    return " ".join(a if a and all(c.isalnum() or c in "-_./:=," for c in a) else repr(a) for a in args)


# ---- a tour of every screen -------------------------------------------------------------------

def catalogue_ids():
    import json
    cat = json.loads((CONTENT / "catalogue.json").read_text(encoding="utf-8"))
    return {k: [item["itemID"] for item in cat[k]] for k in ("skins", "weapons", "shrineBases", "shrineStyles")}


def card_ids():
    import json
    cards = json.loads((CONTENT / "achievements.json").read_text(encoding="utf-8"))["cards"]
    return [c["cardID"] for c in cards]


TABS = {"skins": "ShowSkins", "weapons": "ShowWeapons", "shrineBases": "ShowShrineBases",
        "shrineStyles": "ShowShrineStyles"}


def tour_script(rng, ids, cards, reset=False):
    """A script that walks through the menu, the shop, the powers, the awards, the shrines and the
    garden and the settings (a run's pause), buying, equipping and claiming on the way. Presses on
    hidden or disabled buttons are ignored, so the walk is valid whatever the profile holds."""
    lines = []
    # A profile may start the game in a run (the results screen's restart): it ends by itself, as
    # nobody strikes, and its results screen is closed.
    lines += [f"{f} press CloseEndGameMenu" for f in range(300, 1500, 50)]
    frame = [rng.randint(1500, 1600)]

    def at(cmd, gap=(15, 70)):
        lines.append(f"{frame[0]} {cmd}")
        frame[0] += rng.randint(*gap)

    stops = ["shop", "powers", "awards", "shrines"]
    rng.shuffle(stops)
    for stop in stops:
        if stop == "shop":
            at("press TransitionMaintoShop", (60, 120))
            for kind in rng.sample(list(TABS), rng.randint(1, 4)):
                at(f"press {TABS[kind]}")
                for item in rng.sample(ids[kind], min(len(ids[kind]), rng.randint(1, 4))):
                    at(f"press PressItem:{item}")
                    at(f"press UnlockItem:{item}")
                    at(f"press EquipItem:{item}")
            at(f"press {rng.choice(['CameraShifttoShopShrine', 'CameraShifttoShopChar'])}")
            at("press TransitionShoptoMain", (60, 120))
        elif stop == "powers":
            which = rng.choice(["Active", "Passive"])
            at(f"press ShowConsumables{which}", (30, 60))
            for _ in range(rng.randint(1, 6)):
                t = rng.randint(1, 4 if which == "Active" else 3)
                at(f"press Purchase{which}Consumable:{t}", (5, 30))
            at(f"press Set{which}Consumable:{rng.randint(1, 4 if which == 'Active' else 3)}")
            at(f"press CloseConsumables{which}", (30, 60))
        elif stop == "awards":
            at("press ShowAchievmentScreen", (30, 60))
            for card in rng.sample(cards, min(len(cards), rng.randint(1, 8))):
                at(f"press CollectReward:{card}", (5, 30))
            at("press HideAchievmentScreen", (30, 60))
        else:
            at("press TransitionMainToShrine", (90, 150))
            at("press ZenGardenModeON", (90, 150))
            x, y = 540, 900
            lines.append(f"{frame[0]} down {x} {y}")
            for k in range(1, 6):
                lines.append(f"{frame[0] + k} move {x} {y + k * rng.randint(-60, 60)}")
            lines.append(f"{frame[0] + 6} up {x} {y}")
            frame[0] += 30
            at("press ZenGardenModeOFF", (90, 150))
            at(f"press {rng.choice(['WatchBestReplay', 'WatchLastReplay', 'TransitionShrineToMain'])}", (30, 60))
            at("press TransitionShrineToMain", (90, 150))
    # A run, paused into the settings (and, now and then, the player's reset), then played out.
    at("press GameStart", (240, 400))
    at("back", (30, 60))
    at("press SettingsButton", (30, 60))
    for name in rng.sample(["MusicDown", "MusicUp", "EffectsDown", "EffectsUp", "HapticsToggle", "ReduceFlashesToggle",
                            "ReduceShakingToggle", "LeftHandedToggle"], 3):
        at(f"press {name}", (5, 20))
    if reset:
        at("press ResetProgressButton", (20, 40))
        at("press ResetConfirmButton", (20, 40))
    at("press SettingsCloseButton", (20, 40))
    at("press Resume", (20, 40))
    # The run ends by itself; its results screen is closed and the menu counts it in.
    lines += [f"{frame[0] + f} press CloseEndGameMenu" for f in range(200, 1400, 50)]
    return "\n".join(lines) + "\n", frame[0] + 1800


# ---- kill-during-save through the game's own saves ------------------------------------------------

SAVES = ("profile.ozk", "shrines.ozk")


def fnv64(path):
    """The file's FNV-1a hash as the game's save trace gives it (None for a missing file)."""
    if not path.is_file():
        return None
    h = 14695981039346656037
    for b in path.read_bytes():
        h = ((h ^ b) * 1099511628211) & 0xFFFFFFFFFFFFFFFF
    return f"{h:016x}"


def game_saves(t, deadline, game, repair, keep, seed, work_root):
    """The real game walks its screens (purchases, equips, claims, a run's end, now and then the
    player's reset) and is SIGKILLed at a random moment, often during the end of a run's writes.
    The next start must find the two files as the clean walk had them at some frame: never a run
    booked without its shrine, never half a reset."""
    rng = random.Random(seed)
    ids, cards = catalogue_ids(), card_ids()
    stats = {"pair": 0, "journals": 0}
    while time.monotonic() < deadline:
        round_seed = rng.randrange(1 << 30)
        r = random.Random(round_seed)
        root = Path(tempfile.mkdtemp(prefix="iaido-soak-kill-", dir=work_root))
        try:
            warm = root / "warm"
            warm.mkdir()
            # A profile with crystals and runs to spend and claim.
            code, err = run_game(game, ["--headless", "--data-dir", str(warm), "--autoplay", "human", "--battle",
                                        "--skip-tutorials", "--seed", str(r.randrange(1, 1 << 30)), "--frames",
                                        str(r.choice([20000, 40000]))], 600)
            if code != 0:
                t.record(False, f"(warm-up exit {code}) " + err.decode(errors="replace")[-200:])
                continue
            script, frames = tour_script(r, ids, cards, reset=r.random() < 0.35)
            (root / "tour.txt").write_text(script)
            base = with_content(["--headless", "--script", str(root / "tour.txt"), "--autoplay", "off", "--seed", "7"])
            ref = root / "ref"
            shutil.copytree(warm, ref)
            dump = root / "ref.json"
            started = time.monotonic()
            proc = subprocess.Popen([str(game)] + base + ["--data-dir", str(ref), "--frames", str(frames), "--trace",
                                                         "--dump", str(dump)],
                                    stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL, env=dict(os.environ, **SAN_ENV))
            pair_at = None
            while proc.poll() is None:
                if pair_at is None and (ref / "saves.journal").exists():
                    pair_at = time.monotonic() - started
                time.sleep(0.0005)
            duration = time.monotonic() - started
            if proc.returncode != 0:
                t.record(False, f"(clean walk exit {proc.returncode}) {game} " + quote(base + ["--data-dir", str(ref)]))
                continue
            import json
            events = json.loads(dump.read_text()).get("events", [])
            # The clean states, from the walk's own saves: the files before it, and after each save
            # that is not inside a two-file step (from its journal to its profile).
            state = {name: fnv64(warm / name) for name in SAVES}
            clean = {tuple(state[n] for n in SAVES)}
            inside_pair = False
            for e in events:
                if e.get("event") != "save":
                    continue
                name = e["file"].lstrip("/")
                if name == "saves.journal":
                    inside_pair = True
                    continue
                state[name] = e["fnv"]
                if inside_pair and name == "profile.ozk":
                    inside_pair = False
                if not inside_pair:
                    clean.add(tuple(state[n] for n in SAVES))
            for trial in range(12):
                if time.monotonic() >= deadline:
                    break
                d = root / f"trial-{trial}"
                shutil.copytree(warm, d)
                aimed = pair_at is not None and trial % 2 == 0
                wait = r.uniform(0, duration)
                proc = subprocess.Popen([str(game)] + base + ["--data-dir", str(d), "--frames", str(frames)],
                                        stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                                        env=dict(os.environ, **SAN_ENV), start_new_session=True)
                if aimed:
                    # Watch for the journal, the first of the end of a run's writes, and kill in the
                    # moments after it appears: between the two files, or just before or after.
                    journal_path = d / "saves.journal"
                    while proc.poll() is None and not journal_path.exists():
                        time.sleep(0.0001)
                    time.sleep(r.uniform(0, 0.003))
                else:
                    time.sleep(wait)
                killed = proc.poll() is None
                if killed:
                    os.killpg(proc.pid, signal.SIGKILL)
                proc.wait()
                journal = (d / "saves.journal").exists()
                if journal:
                    stats["journals"] += 1
                if aimed:
                    stats["pair"] += 1
                # The next start finishes what the kill cut short before it reads anything (the
                # game's own repair, alone, so that nothing the start saves later blurs the check);
                # then the game itself must start on the folder.
                fixed = subprocess.run([str(repair), str(d)], stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
                                       env=dict(os.environ, **SAN_ENV))
                found = tuple(fnv64(d / n) for n in SAVES)
                wrong = None
                if fixed.returncode != 0 or any(m in fixed.stderr for m in SANITIZER_MARKS):
                    wrong = f"the repair ended with {fixed.returncode}: " + fixed.stderr.decode(errors="replace")[-200:]
                elif (d / "saves.journal").exists():
                    wrong = "the next start left the journal"
                elif found not in clean:
                    wrong = "the two files hold no state the clean walk passed through"
                else:
                    code, err = run_game(game, ["--headless", "--data-dir", str(d), "--frames", "10", "--autoplay",
                                                "off"], 120)
                    if verdict(code, err, allow_refusal=False) is not None:
                        wrong = f"the next start ended with {code}: " + err.decode(errors="replace").strip()[-200:]
                repro = None
                if wrong is not None:
                    dest = keep / f"kill-{round_seed}-{trial}"
                    shutil.rmtree(dest, ignore_errors=True)
                    shutil.copytree(root, dest, ignore=shutil.ignore_patterns("trial-*"))
                    shutil.copytree(d, dest / "killed")
                    repro = (f"({wrong}; killed {'after the journal appeared' if aimed else f'after {wait:.3f}s'}) {game} " +
                             quote(base + ["--data-dir", str(dest / "killed"), "--frames", str(frames)]))
                t.record(wrong is None, repro)
                shutil.rmtree(d, ignore_errors=True)
        finally:
            shutil.rmtree(root, ignore_errors=True)
        t.count("kills aimed at a run's two files", stats.pop("pair"))
        t.count("journals finished by the next start", stats.pop("journals"))
        stats = {"pair": 0, "journals": 0}


# ---- save mutants ------------------------------------------------------------------------------

def mutate_save(rng, data):
    """One hostile variant of a save file's bytes."""
    b = bytearray(data)
    kind = rng.randrange(8)
    if kind == 0 and b:  # truncated at any length
        return bytes(b[:rng.randrange(len(b))])
    if kind == 1 and b:  # bit flips
        for _ in range(rng.randint(1, 8)):
            i = rng.randrange(len(b))
            b[i] ^= 1 << rng.randrange(8)
        return bytes(b)
    if kind == 2 and len(b) >= 4:  # an inflated length or count
        i = rng.randrange(len(b) - 3)
        b[i:i + 4] = rng.choice([0x7FFFFFFF, 0xFFFFFFFF, 0x80000000, 0x01000000, 0x0000FFFF]).to_bytes(4, "little")
        return bytes(b)
    if kind == 3 and len(b) > 2:  # a stretch cut out
        i = rng.randrange(len(b) - 1)
        j = min(len(b), i + rng.randint(1, 64))
        return bytes(b[:i] + b[j:])
    if kind == 4 and len(b) > 2:  # a stretch doubled
        i = rng.randrange(len(b) - 1)
        j = min(len(b), i + rng.randint(1, 64))
        return bytes(b[:j] + b[i:j] + b[j:])
    if kind == 5 and len(b) > 2:  # deep nesting: a record header repeated many times
        i = rng.randrange(len(b) - 1)
        piece = bytes(b[i:i + rng.randint(1, 9)])
        return bytes(b[:i] + piece * rng.choice([1000, 20000, 100000]) + b[i:])
    if kind == 6:  # random bytes of the same length
        return bytes(rng.randrange(256) for _ in range(len(b)))
    return bytes(b) + bytes(rng.randrange(256) for _ in range(rng.randint(1, 256)))  # junk after the end


def save_mutants(t, deadline, game, seeds, keep, seed, extremes):
    rng = random.Random(seed)
    ids, cards = catalogue_ids(), card_ids()
    names = ["profile.ozk", "shrines.ozk"]
    sources = {n: [p.read_bytes() for p in seeds if p.name.startswith(n.split(".")[0])] for n in names}
    vectors = [p.read_bytes() for p in seeds if p.name.startswith("vector-")]
    while time.monotonic() < deadline:
        trial_seed = rng.randrange(1 << 30)
        r = random.Random(trial_seed)
        with tempfile.TemporaryDirectory(prefix="iaido-soak-save-") as tmp:
            data = Path(tmp) / "data"
            data.mkdir()
            name = r.choice(names)
            shape = r.randrange(20)
            if shape < 8:
                # Valid files holding extremes (huge lists, the limits of every number, odd floats),
                # toured through every screen: the game must neither break nor write a file that
                # its next start would refuse.
                subprocess.run([str(extremes), str(trial_seed), str(data)], stdout=subprocess.DEVNULL, check=True)
                script, frames = tour_script(r, ids, cards, reset=r.random() < 0.2)
                (Path(tmp) / "tour.txt").write_text(script)
                args = ["--headless", "--data-dir", str(data), "--script", str(Path(tmp) / "tour.txt"), "--autoplay",
                        r.choice(["off", "off", "human"]), "--frames", str(frames)]
                before = {p.name for p in data.iterdir()}
                kept = keep / f"save-extreme-{trial_seed}"
                shutil.rmtree(kept, ignore_errors=True)
                shutil.copytree(data, kept)
                code, err = run_game(game, args, 600)
                wrong = verdict(code, err, allow_refusal=True)
                if wrong is None and code == 0:
                    aside = {p.name for p in data.iterdir()} - before
                    # The next start reads back whatever the walk wrote.
                    code2, err2 = run_game(game, ["--headless", "--data-dir", str(data), "--frames", "30"], 120)
                    wrong = verdict(code2, err2, allow_refusal=False)
                    again = {p.name for p in data.iterdir()} - before - aside
                    if wrong is None and any(".damaged-" in n for n in again):
                        wrong = "the game wrote a save its next start set aside"
                repro = None
                if wrong is not None:
                    (kept / "tour.txt").write_text(script)
                    repro = f"({wrong}) {game} " + quote(
                        ["--headless", "--data-dir", str(kept), "--script", str(kept / "tour.txt")] + args[5:])
                else:
                    shutil.rmtree(kept, ignore_errors=True)
                t.count("extreme saves toured")
                t.record(wrong is None, repro, code)
                continue
            if shape == 8:  # a folder where the file should be
                (data / name).mkdir()
                (data / name / "x").write_bytes(b"x")
                bytes_in = None
            else:
                pool = sources[name] + (vectors if shape == 1 else [])
                bytes_in = mutate_save(r, r.choice(pool))
                (data / name).write_bytes(bytes_in)
            args = ["--headless", "--data-dir", str(data), "--frames", "30"]
            code, err = run_game(game, args, 60)
            wrong = verdict(code, err, allow_refusal=True)
            if wrong is None and bytes_in is not None:
                kept = [p for p in data.iterdir() if p.name == name or p.name.startswith(name + ".damaged-")]
                if not any(p.is_file() and p.read_bytes() == bytes_in for p in kept):
                    # The file may only disappear when the game read it and wrote it out again.
                    if not (data / name).is_file() or code != 0:
                        wrong = "the save file was neither kept nor set aside"
            repro = None
            if wrong is not None:
                dest = keep / f"save-mutant-{trial_seed}"
                shutil.rmtree(dest, ignore_errors=True)
                if bytes_in is None:
                    shutil.copytree(data, dest, symlinks=True)
                else:
                    dest.mkdir(parents=True)
                    (dest / name).write_bytes(bytes_in)
                repro = f"({wrong}) {game} " + quote(["--headless", "--data-dir", str(dest), "--frames", "30"])
            t.record(wrong is None, repro, code)


# ---- content mutants ---------------------------------------------------------------------------

def mutate_text(rng, text):
    """One damaged variant of a JSON content file."""
    kind = rng.randrange(7)
    if kind == 0:
        return text[:rng.randrange(max(1, len(text)))]
    if kind == 1:  # a number replaced by a senseless one
        digits = [i for i, c in enumerate(text) if c.isdigit()]
        if digits:
            i = rng.choice(digits)
            j = i
            while j < len(text) and (text[j].isdigit() or text[j] in ".-eE"):
                j += 1
            repl = rng.choice(["-1", "1e39", "-1e39", "0", "1e-45", "99999999999", "NaN", "\"x\"", "null", "[]", "{}",
                               "-0", "2147483648", "1.5"])
            return text[:i] + repl + text[j:]
    if kind == 2:  # a stretch cut out
        i = rng.randrange(max(1, len(text)))
        return text[:i] + text[i + rng.randint(1, 80):]
    if kind == 3:  # a stretch doubled
        i = rng.randrange(max(1, len(text)))
        j = i + rng.randint(1, 80)
        return text[:j] + text[i:j] + text[j:]
    if kind == 4:  # characters flipped
        chars = list(text)
        for _ in range(rng.randint(1, 6)):
            if chars:
                chars[rng.randrange(len(chars))] = rng.choice("{}[]\",:0-9a \x00\xff")
        return "".join(chars)
    if kind == 5:  # a string emptied or made huge
        quotes = [i for i, c in enumerate(text) if c == '"']
        if len(quotes) >= 2:
            k = rng.randrange(len(quotes) - 1)
            i, j = quotes[k], quotes[k + 1]
            return text[:i + 1] + rng.choice(["", "x" * 100000, "../../etc", "\\u0000"]) + text[j:]
    return rng.choice(["", "[]", "{}", "null", "[" * 100000, "{\"a\":" * 50000])


# Content the menu, the shop, the awards, the gallery and the garden show.
SCREEN_CONTENT = {"catalogue.json", "looks.json", "garden.json", "menu.json", "shop.json", "achievements.json",
                  "item-pictures.json", "shrine.json", "layout.json", "palette.json"}


def content_mutants(t, deadline, game, keep, seed):
    rng = random.Random(seed)
    ids, cards = catalogue_ids(), card_ids()
    files = sorted(p for p in CONTENT.iterdir() if p.is_file())
    while time.monotonic() < deadline:
        trial_seed = rng.randrange(1 << 30)
        r = random.Random(trial_seed)
        with tempfile.TemporaryDirectory(prefix="iaido-soak-content-") as tmp:
            content = Path(tmp) / "content"
            shutil.copytree(CONTENT, content)
            victim = r.choice(files)
            text = victim.read_text(encoding="utf-8")
            (content / victim.name).write_bytes(mutate_text(r, text).encode("utf-8", "surrogateescape"))
            if victim.name in SCREEN_CONTENT:
                # Content shown off the battlefield: walk the screens that show it.
                script, frames = tour_script(r, ids, cards)
                (Path(tmp) / "tour.txt").write_text(script)
                shutil.copy(Path(tmp) / "tour.txt", content / "tour.txt.soak")
                args = ["--headless", "--content-dir", str(content), "--frames", str(frames), "--script",
                        str(content / "tour.txt.soak"), "--autoplay", "off"]
                t.count("toured")
            else:
                args = ["--headless", "--content-dir", str(content), "--frames", "600", "--battle",
                        "--autoplay", "perfect", "--skip-tutorials"]
            code, err = run_game(game, args, 120)
            wrong = verdict(code, err, allow_refusal=True)
            repro = None
            if wrong is not None:
                dest = keep / f"content-mutant-{trial_seed}"
                shutil.rmtree(dest, ignore_errors=True)
                shutil.copytree(content, dest)
                repro = f"({wrong}, {victim.name}) {game} " + quote(
                    ["--headless", "--content-dir", str(dest)] + args[3:])
            t.record(wrong is None, repro, code)


# ---- autoplay ----------------------------------------------------------------------------------

def autoplay(t, deadline, game, seed):
    rng = random.Random(seed)
    ids, cards = catalogue_ids(), card_ids()
    while time.monotonic() < deadline:
        if rng.random() < 0.5:
            # Through the menus, the shop, the awards, the gallery and garden, a replay's Watch and the
            # settings, after a few runs have given the profile something to spend.
            with tempfile.TemporaryDirectory(prefix="iaido-soak-tour-") as tmp:
                data = Path(tmp) / "data"
                data.mkdir()
                warm = ["--headless", "--data-dir", str(data), "--autoplay", "human", "--battle", "--skip-tutorials",
                        "--seed", str(rng.randrange(1, 1 << 31)), "--frames", str(rng.choice([6000, 20000]))]
                code, err = run_game(game, warm, 300)
                wrong = verdict(code, err, allow_refusal=False)
                script, frames = tour_script(rng, ids, cards, reset=rng.random() < 0.2)
                (Path(tmp) / "tour.txt").write_text(script)
                args = ["--headless", "--data-dir", str(data), "--script", str(Path(tmp) / "tour.txt"), "--autoplay",
                        rng.choice(["off", "human", "perfect"]), "--frames", str(frames)]
                if wrong is None:
                    code, err = run_game(game, args, 600)
                    wrong = verdict(code, err, allow_refusal=False)
                t.count("screen tours")
                t.record(wrong is None, None if wrong is None else f"({wrong}) {game} " + quote(warm) + " ; " +
                         f"{game} " + quote(args))
            continue
        mode = rng.choice(["perfect", "swing", "human", "random"])
        args = ["--headless", "--seed", str(rng.randrange(1, 1 << 31)), "--autoplay", mode,
                "--frames", str(rng.choice([3600, 7200, 18000])), "--battle"]
        if rng.random() < 0.5:
            args.append("--skip-tutorials")
        code, err = run_game(game, args, 300)
        wrong = verdict(code, err, allow_refusal=False)
        t.record(wrong is None, None if wrong is None else f"({wrong}) {game} " + quote(args))


# ---- the fuzzer and the kill trials ------------------------------------------------------------

def fuzz(t, seconds, fuzzer, seeds_dir, jobs, keep):
    work = Path(tempfile.mkdtemp(prefix="iaido-soak-fuzz-"))
    artifacts = keep / (t.name + "-artifacts")
    artifacts.mkdir(parents=True, exist_ok=True)
    corpus = work / "corpus"
    shutil.copytree(seeds_dir, corpus)
    before = set(artifacts.iterdir())
    cmd = [str(fuzzer), f"-max_total_time={seconds}", "-timeout=10", "-rss_limit_mb=2048", "-max_len=65536",
           "-print_final_stats=1", f"-artifact_prefix={artifacts}/", f"-jobs={jobs}", f"-workers={jobs}",
           str(corpus)]
    subprocess.run(cmd, cwd=work, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    runs = 0
    logs = sorted(work.glob("fuzz-*.log"))
    for log in logs:
        for line in log.read_text(errors="replace").splitlines():
            if line.startswith("stat::number_of_executed_units:"):
                runs += int(line.split(":")[-1])
    found = sorted(set(artifacts.iterdir()) - before)
    with t.lock:
        t.trials = runs
        t.failures = len(found)
        t.extra = f"jobs {jobs}, corpus {sum(1 for _ in corpus.iterdir())} inputs at the end"
        if found:
            t.first = f"{fuzzer} {found[0]}"
    shutil.rmtree(work, ignore_errors=True)


def kill_trials(t, seconds, driver):
    out = subprocess.run([str(driver), "--seconds", str(seconds), "--seed", str(random.randrange(1, 1 << 30))],
                         stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=dict(os.environ, **SAN_ENV),
                         timeout=seconds + 300)
    line = out.stdout.decode(errors="replace").strip().splitlines()
    with t.lock:
        if line and line[-1].startswith("kill-during-save:"):
            t.raw = t.name + ":" + line[-1][len("kill-during-save:"):]
            t.failures = 0 if out.returncode == 0 else 1
        else:
            t.raw = (f"{t.name}: trials 0, failures 1, first failure: {driver} exited {out.returncode}: "
                     + out.stderr.decode(errors="replace").strip()[-300:])
            t.failures = 1


def replay_seeds(game, folder):
    """A few recorded sessions for the replay fuzzer to start from."""
    folder.mkdir(parents=True, exist_ok=True)
    for i, (mode, frames) in enumerate([("human", 900), ("random", 600), ("perfect", 1200), ("off", 120)]):
        with tempfile.TemporaryDirectory(prefix="iaido-soak-rec-") as tmp:
            run_game(game, ["--headless", "--data-dir", tmp, "--autoplay", mode, "--battle", "--frames", str(frames),
                            "--record", str(folder / f"replay-{i}.rpl")], 300)


def settings_seeds(folder):
    folder.mkdir(parents=True, exist_ok=True)
    texts = [
        '{"musicVolume": 80, "effectsVolume": 100, "haptics": true, "reduceFlashes": false, '
        '"reduceShaking": false, "leftHanded": false}',
        '{"musicVolume": 0, "effectsVolume": 0, "haptics": false, "reduceFlashes": true, "reduceShaking": true, '
        '"leftHanded": true, "later": [1, {"x": null}]}',
        '{"musicVolume": 101}', '[]', '{}', '{"haptics": 1}', '{"musicVolume": -0.0}',
    ]
    for i, text in enumerate(texts):
        (folder / f"settings-{i}.json").write_text(text)


CAMPAIGNS = ("kill-during-save", "save-hammer", "fuzz", "fuzz-replay", "fuzz-settings", "save-mutants",
             "content-mutants", "autoplay")


def main():
    ap = argparse.ArgumentParser(description="Runs the hostile-input campaigns for a set time.")
    ap.add_argument("seconds", type=int)
    ap.add_argument("--asan", default=str(ROOT / "build" / "asan"), help="the ASan build folder")
    ap.add_argument("--fuzz-build", default=str(ROOT / "build" / "debug"),
                    help="the build folder holding the fuzz targets and the save tools")
    ap.add_argument("--vectors", default=str(ROOT.parent / "shared" / "nrbf-vectors"),
                    help="the stored format vectors, added to the fuzzer's corpus")
    ap.add_argument("--jobs", type=int, default=max(1, (os.cpu_count() or 2) // 4),
                    help="parallel fuzz jobs, and game runs at once for each game campaign")
    ap.add_argument("--keep", default=str(ROOT / "build" / "soak"), help="where failing inputs are kept")
    ap.add_argument("--seed", type=int, default=int(time.time()), help="the campaigns' random seed")
    ap.add_argument("--only", default=",".join(CAMPAIGNS),
                    help="the campaigns to run, comma-separated (default all): " + ", ".join(CAMPAIGNS))
    a = ap.parse_args()
    only = [c for c in a.only.split(",") if c]
    for c in only:
        if c not in CAMPAIGNS:
            sys.exit(f"soak: no campaign named {c} (there are {', '.join(CAMPAIGNS)})")

    global CONTENT
    asan, fuzz_build, keep = Path(a.asan), Path(a.fuzz_build), Path(a.keep)
    game = asan / "app" / "iaido"
    driver = asan / "fuzz" / "save_kill_soak"
    repair = asan / "fuzz" / "save_repair"
    fuzzers = {"fuzz": fuzz_build / "fuzz" / "nrbf_reader_fuzzer",
               "fuzz-replay": fuzz_build / "fuzz" / "replay_fuzzer",
               "fuzz-settings": fuzz_build / "fuzz" / "settings_fuzzer"}
    seeder = fuzz_build / "fuzz" / "nrbf_seed_corpus"
    extremes = fuzz_build / "fuzz" / "save_extremes"
    needs = [game, seeder]
    needs += [driver] if "save-hammer" in only else []
    needs += [repair] if "kill-during-save" in only else []
    needs += [extremes] if "save-mutants" in only else []
    needs += [fuzzers[c] for c in only if c in fuzzers]
    for need in needs:
        if not need.is_file():
            sys.exit(f"soak: {need} is missing (make soak builds it)")
    if not Path(a.vectors).is_dir():
        sys.exit(f"soak: no format vectors at {a.vectors} (give the folder with --vectors)")
    keep.mkdir(parents=True, exist_ok=True)

    seeds_dir = Path(tempfile.mkdtemp(prefix="iaido-soak-seeds-"))
    # The binaries and the content as they are now: the runs use these copies throughout.
    snapshot = seeds_dir / "snapshot"
    (snapshot / "bin").mkdir(parents=True)
    shutil.copytree(ROOT / "content", snapshot / "content")
    CONTENT = snapshot / "content"
    copies = {}
    for need in needs:
        copies[need] = snapshot / "bin" / need.name
        shutil.copy2(need, copies[need])
    game, seeder = copies[game], copies[seeder]
    driver, repair, extremes = (copies.get(p, p) for p in (driver, repair, extremes))
    fuzzers = {name: copies.get(f, f) for name, f in fuzzers.items()}
    subprocess.run([str(seeder), str(seeds_dir / "saves"), a.vectors], check=True, stdout=subprocess.DEVNULL)
    seeds = sorted((seeds_dir / "saves").iterdir())
    corpus = {"fuzz": seeds_dir / "saves", "fuzz-replay": seeds_dir / "replays", "fuzz-settings": seeds_dir / "settings"}
    if "fuzz-replay" in only:
        replay_seeds(game, corpus["fuzz-replay"])
    if "fuzz-settings" in only:
        settings_seeds(corpus["fuzz-settings"])
    work_root = Path(tempfile.mkdtemp(prefix="iaido-soak-work-"))

    print(f"soak: {a.seconds}s per campaign ({', '.join(only)}), seed {a.seed}, {a.jobs} jobs; "
          f"failing inputs go to {keep}", flush=True)
    deadline = time.monotonic() + a.seconds
    tallies = {n: Tally(n) for n in only}
    threads = []
    if "save-hammer" in only:
        threads.append(threading.Thread(target=kill_trials, args=(tallies["save-hammer"], a.seconds, driver)))
    for name, fuzzer in fuzzers.items():
        if name in only:
            threads.append(threading.Thread(target=fuzz, args=(tallies[name], a.seconds, fuzzer, corpus[name], a.jobs,
                                                                keep)))
    for j in range(a.jobs):
        s = a.seed * 1000 + j
        if "kill-during-save" in only:
            threads.append(threading.Thread(target=game_saves, args=(tallies["kill-during-save"], deadline, game,
                                                                     repair, keep, s, work_root)))
        if "save-mutants" in only:
            threads.append(threading.Thread(target=save_mutants, args=(tallies["save-mutants"], deadline, game, seeds,
                                                                       keep, s, extremes)))
        if "content-mutants" in only:
            threads.append(threading.Thread(target=content_mutants, args=(tallies["content-mutants"], deadline, game,
                                                                          keep, s)))
        if "autoplay" in only:
            threads.append(threading.Thread(target=autoplay, args=(tallies["autoplay"], deadline, game, s)))
    for th in threads:
        th.start()
    for th in threads:
        th.join()
    shutil.rmtree(seeds_dir, ignore_errors=True)
    shutil.rmtree(work_root, ignore_errors=True)

    failed = False
    for t in tallies.values():
        print(getattr(t, "raw", None) or t.line())
        failed = failed or t.failures > 0
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
