"""The engine's real window under a window manager: Xvfb with openbox, driven by xdotool.

- Alt+Enter twenty times, the desktop window resized to another size before each return:
  every return to full screen covers the whole screen, and the options file follows.
- The options dialog (F1) switches the window mode and stays the window above the game.
- A window destroyed by another program (not asked to close) ends the game normally.

Exit status 77 (skipped) when Xvfb, openbox or xdotool is missing.
"""

import argparse
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import time

# The demo installed for a real engine window, as the window benchmark installs it.
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "bench"))
from window_cpu import install  # noqa: E402

SCREEN = (1024, 768)
SKIPPED = 77


def run(*args, env=None, check=True):
    result = subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def wait_for(what, condition, seconds=15.0):
    """Polls condition until it gives a true value; fails naming what was awaited."""
    end = time.monotonic() + seconds
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > end:
            raise AssertionError(f"timed out waiting for {what}")
        time.sleep(0.1)


class Desktop:
    """An X server with a window manager, and xdotool to act on it."""

    def __init__(self, root):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{SCREEN[0]}x{SCREEN[1]}x24",
             "-nolisten", "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL,
            stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        while not number.endswith(b"\n"):
            chunk = os.read(read, 16)
            if not chunk:
                raise RuntimeError("Xvfb did not start")
            number += chunk
        os.close(read)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(), HOME=root)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("openbox", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", env=self.env, check=False))

    def xdotool(self, *args, check=True):
        return run("xdotool", *args, env=self.env, check=check)

    def windows(self, pid):
        """The visible windows of a process, by id."""
        out = self.xdotool("search", "--onlyvisible", "--pid", str(pid), check=False)
        return [int(w) for w in out.split()]

    def geometry(self, window):
        """Position and size of a window's client area on the screen."""
        values = {}
        for line in self.xdotool("getwindowgeometry", "--shell", str(window)).splitlines():
            key, _, value = line.partition("=")
            values[key] = int(value)
        return values["X"], values["Y"], values["WIDTH"], values["HEIGHT"]

    def stacking(self):
        """The managed windows from the bottom to the top."""
        out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", env=self.env)
        return [int(w.strip(), 16) for w in out.split("#", 1)[1].split(",")]

    def close(self):
        for process in (self.wm, self.server):
            process.send_signal(signal.SIGTERM)
            try:
                process.wait(5)
            except subprocess.TimeoutExpired:
                process.kill()
                process.wait()


def options_file(settings):
    """The engine's options file; empty before the engine first writes it."""
    try:
        with open(os.path.join(settings, "tamrik.ini")) as f:
            return f.read()
    except FileNotFoundError:
        return ""



class Game:
    def __init__(self, desktop, program, settings):
        self.desktop = desktop
        self.settings = settings
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", TAMRIK_WINDIR=settings,
                   SDL_AUDIODRIVER="dummy", LANG="C.UTF-8", LC_ALL="C.UTF-8")
        self.process = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                        stderr=subprocess.DEVNULL)

    def window(self):
        """The game's one visible window (the largest when a dialog shows too)."""
        def largest():
            found = self.desktop.windows(self.process.pid)
            return max(found, key=lambda w: self.desktop.geometry(w)[2]) if found else None
        return wait_for("the game's window", largest)

    def key(self, *keys):
        window = self.window()
        self.desktop.xdotool("windowactivate", "--sync", str(window), check=False)
        self.desktop.xdotool("key", "--clearmodifiers", *keys)

    def full_screen(self):
        found = self.desktop.windows(self.process.pid)
        return len(found) == 1 and self.desktop.geometry(found[0]) == (0, 0) + SCREEN

    def desktop_window(self):
        found = self.desktop.windows(self.process.pid)
        if len(found) != 1:
            return None
        geometry = self.desktop.geometry(found[0])
        return geometry if geometry[2] < SCREEN[0] and geometry[1] > 0 else None

    def describe(self):
        """The process's visible windows and their client areas, for a failure's message."""
        mode = [line for line in options_file(self.settings).splitlines() if "Mode=" in line]
        states = {w: run("xprop", "-id", str(w), "_NET_WM_STATE", env=self.desktop.env,
                         check=False).strip() for w in self.desktop.windows(self.process.pid)}
        return ", ".join(f"{w}: {self.desktop.geometry(w)} {states[w]}" for w in states) + \
            f" {mode}"

    def end(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGKILL)
        self.process.wait()


def toggles_always_return_to_full_screen(game):
    wait_for("full screen at start", game.full_screen)
    time.sleep(1.0)  # the title is up
    sizes = [(900, 650), (700, 500), (1000, 700), (660, 490), (800, 600)]
    for round_ in range(20):
        game.key("alt+Return")
        wait_for(f"the desktop window, round {round_}", game.desktop_window)
        assert "Mode=window" in options_file(game.settings)
        width, height = sizes[round_ % len(sizes)]
        game.desktop.xdotool("windowsize", str(game.window()), str(width), str(height))
        wait_for(f"the resize to {width} x {height}, round {round_}",
                 lambda: game.desktop_window() and game.desktop_window()[2:] == (width, height))
        game.key("alt+Return")
        wait_for(f"full screen again, round {round_}", game.full_screen)
        time.sleep(0.3)  # a late reply of the window manager would show here
        assert game.full_screen(), f"round {round_}: full screen did not last"
        assert "Mode=fullscreen" in options_file(game.settings)


def assert_dialog_above(game, failure):
    """Once the window manager has settled: the options dialog is open and stacked above the game."""
    time.sleep(1.0)
    windows = game.desktop.windows(game.process.pid)
    assert len(windows) == 2, "the dialog went away"
    main = game.window()
    dialog = [w for w in windows if w != main][0]
    stack = game.desktop.stacking()
    assert stack.index(dialog) > stack.index(main), failure


def the_dialog_stays_above_the_game(game):
    wait_for("full screen", game.full_screen)
    game.key("F1")
    wait_for("the options dialog", lambda: len(game.desktop.windows(game.process.pid)) == 2)
    main = game.window()
    dialog = [w for w in game.desktop.windows(game.process.pid) if w != main][0]
    time.sleep(0.5)
    game.desktop.xdotool("windowactivate", "--sync", str(dialog), check=False)
    # The third control of the dialog is the window mode: "Desktop window".
    game.desktop.xdotool("key", "Tab", "Tab", "Down")
    wait_for("the desktop window", lambda: "Mode=window" in options_file(game.settings))
    assert_dialog_above(game, "the game's window covers the dialog")
    # And back to full screen from the dialog.
    game.desktop.xdotool("key", "Up")
    wait_for("full screen", lambda: "Mode=fullscreen" in options_file(game.settings))
    assert_dialog_above(game, "the full-screen game covers the dialog")
    game.desktop.xdotool("key", "Escape")
    wait_for("the dialog closed", lambda: len(game.desktop.windows(game.process.pid)) == 1)


def a_destroyed_window_ends_the_program(game):
    wait_for("full screen", game.full_screen)
    time.sleep(1.0)  # the title is up
    game.desktop.xdotool("windowclose", str(game.window()))
    wait_for("the program's end", lambda: game.process.poll() is not None)
    assert game.process.returncode == 0, f"exit status {game.process.returncode}"


def a_terminate_signal_ends_the_program(game):
    """As at a session's logout, or when a handheld's front end closes the game."""
    wait_for("full screen", game.full_screen)
    time.sleep(1.0)  # the title is up, its music started
    game.process.send_signal(signal.SIGTERM)
    wait_for("the program's end", lambda: game.process.poll() is not None, seconds=5.0)
    assert game.process.returncode == -signal.SIGTERM, f"exit status {game.process.returncode}"


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--slot", required=True)
    parser.add_argument("tests", nargs="*", help="the tests to run (default: all)")
    args = parser.parse_args()
    missing = [p for p in ("Xvfb", "openbox", "xdotool", "xprop") if not shutil.which(p)]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIPPED
    failures = 0
    tests = (toggles_always_return_to_full_screen, the_dialog_stays_above_the_game,
             a_destroyed_window_ends_the_program, a_terminate_signal_ends_the_program)
    for test in [t for t in tests if not args.tests or t.__name__ in args.tests]:
        root = tempfile.mkdtemp(prefix="tamrik-wm-")
        desktop = Desktop(root)
        game = None
        try:
            game = Game(desktop, *install(root, args.binary, args.data, args.slot))
            test(game)
            print(f"PASS {test.__name__}")
        except (AssertionError, RuntimeError) as e:
            failures += 1
            print(f"FAIL {test.__name__}: {e}; windows: {game.describe() if game else '-'}")
        finally:
            if game:
                game.end()
            desktop.close()
            shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
