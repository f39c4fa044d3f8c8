#!/usr/bin/env python3
"""Writes the fuzzer's seed inputs to fuzz/corpus/ (byte format: fuzz/game_fuzzer.cpp).

Buttons and sliders are named here and turned into the indices the fuzzer picks them by at
that point of the input, asked of the fuzzer itself; run it again after the scenes' buttons
change:
    fuzz/make_corpus.py build-fuzz/fuzz/sidecut_game_fuzzer
"""

import os
import subprocess
import sys
import tempfile

FIRST_LAUNCH, STOCKED, NO_FILL, OFFLINE, LOADING_SCREEN, OPENER_FAILS = 1, 2, 4, 8, 16, 32
LEFT, RIGHT, UP, DOWN = 0, 1, 2, 3


def controls(fuzzer, data):
    """The index of each button and slider by name when the fuzzer's next action after `data`
    is read (the last listing its trace prints)."""
    with tempfile.NamedTemporaryFile() as prefix:
        prefix.write(bytes(data) + bytes([0, 0]))
        prefix.flush()
        run = subprocess.run([fuzzer, "-runs=1", prefix.name],
                             env={**os.environ, "SIDECUT_FUZZ_TRACE": "1"},
                             capture_output=True, text=True, check=True)
    found = {}
    for line in run.stderr.splitlines():
        words = line.split()
        if words[:1] == ["controls"]:
            found = {"button": {}, "slider": {}}
        elif len(words) == 3 and words[0] in ("button", "slider"):
            found[words[0]].setdefault(words[2], int(words[1]))
    return found


class Seed:
    """One input: the setup byte, then actions appended in order."""

    def __init__(self, fuzzer, setup):
        self.fuzzer, self.data = fuzzer, bytearray([setup])

    def index(self, kind, name):
        return controls(self.fuzzer, self.data)[kind][name]

    def wait(self, frames):
        while frames > 0:
            self.data += bytes([0, min(frames, 256) - 1])
            frames -= 256
        return self

    def seconds(self, n):
        self.data += bytes([1, n - 1])
        return self

    def frame(self, d):
        self.data += bytes([2, d])
        return self

    def finger(self, kind, finger, x, y):
        self.data += bytes([{"down": 3, "move": 4, "up": 5}[kind], finger, x, y])
        return self

    def drag(self, mouse, x0, y0, x1, y1, steps):
        self.data += bytes([9, 1 if mouse else 0, x0, y0, x1, y1, steps - 1])
        return self

    def swipe(self, direction):
        self.data += bytes([10, direction])
        return self

    def click(self, name, settle=2):
        self.data += bytes([11, self.index("button", name)])
        return self.seconds(settle) if settle else self

    def key(self, index):
        self.data += bytes([12, index])
        return self

    def slider(self, name, value):
        self.data += bytes([13, self.index("slider", name), value])
        return self

    def focus(self, focused):
        self.data += bytes([14, 1 if focused else 0])
        return self

    def screen(self, w, h):
        self.data += bytes([15, w, h])
        return self


def seeds(fuzzer):
    def seed(setup=0):
        # On the main menu: past the loading screen when the seed starts there (the advert
        # manager comes with it), else after the game scene's first frames.
        s = Seed(fuzzer, setup)
        return s.seconds(4) if setup & LOADING_SCREEN else s.wait(10)

    play = lambda s: s.click("tapPlaybtn", 0).seconds(2)
    yield "run_and_swipe", play(seed()).swipe(LEFT).wait(40).swipe(RIGHT).wait(40).swipe(
        UP).wait(60).swipe(DOWN).wait(40).seconds(20)
    s = play(seed(STOCKED)).seconds(18).click("rpbtn").seconds(13).click("rekbtn").seconds(11)
    for _ in range(3):
        s.seconds(1)
    yield "crash_and_repair", s
    yield "crash_to_results", play(seed(NO_FILL)).seconds(25).click("mainMneu2").seconds(2)
    yield "pause_and_resume", play(seed()).click("pauseBtn").key(0).click("oyunResume").key(
        0).click("mainMneu").seconds(2)
    yield "consent_after_reload", play(seed(LOADING_SCREEN)).click("pauseBtn").click("restart").seconds(
        3).click("AcceptConsent").click("DeclineConsent")
    yield "paint_shop", seed(STOCKED).click("shopOpen").click("colorAc").click("body").click(
        "gold").click("colorBuy").click("rim").click("sky").click("colorBuy").click(
            "colorKapa").click("shopClose")
    yield "equipment_shop", seed(STOCKED).click("shopOpen").click("mekanAc").click(
        "frontCutterBuy").click("sideCutterBuy").click("rightOpentimeBuy").click(
            "leftOpentimeBuy").click("mekanKapa").click("shopClose").click("tapPlaybtn").seconds(20)
    yield "store_and_settings", seed(OPENER_FAILS | LOADING_SCREEN).click("storeOpen").click("freeBtn").seconds(
        7).click("storeClose").click("setOpen").slider("playsound", 40).slider(
            "musicsound", 0).slider("effectsound", 255).click("privacyPolicy").click(
                "closePrivacy").click("faceOpen").click("instaOpen").click("setClose")
    yield "first_launch", seed(FIRST_LAUNCH | LOADING_SCREEN).click("next1").click(
        "next2").click("next3").click("next4").click("finish").click("tapPlaybtn", 0).seconds(
            3).swipe(LEFT).seconds(2).swipe(RIGHT).seconds(2).swipe(UP).seconds(2).swipe(
                DOWN).seconds(10)
    yield "odd_frames_and_hands", play(seed(OFFLINE)).frame(0).frame(255).frame(40).finger(
        "down", 0, 128, 100).finger("down", 1, 20, 200).wait(2).finger("move", 0, 250, 100).wait(
            2).finger("up", 1, 20, 200).finger("up", 0, 250, 100).wait(2).drag(
                True, 200, 128, 20, 128, 3).focus(False).wait(30).focus(True).screen(
                    40, 100).drag(False, 10, 10, 240, 240, 8).seconds(10)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")
    os.makedirs(out, exist_ok=True)
    for name, seed in seeds(sys.argv[1]):
        with open(os.path.join(out, name), "wb") as f:
            f.write(seed.data)
        print(f"{name}: {len(seed.data)} bytes")


if __name__ == "__main__":
    main()
