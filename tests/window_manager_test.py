"""The engine's real window under a window manager: Xvfb with openbox, driven by xdotool.

- Alt+Enter twenty times, the desktop window resized to another size before each return:
  every return to full screen covers the whole screen, and the options file follows.
- The options dialog (F1) switches the window mode and stays the window above the game.
- A window destroyed by another program (not asked to close) ends the game normally.
- A desktop window resized from outside to the screen's size comes back inside the screen.
- A 640 x 480 screen cannot hold the whole picture in a framed window: Alt+Enter (or the
  options dialog, or an options file that asks for a desktop window) keeps the game full
  screen and says why.
- The options dialog's widget test on a 640 x 480 and a 1280 x 800 screen: its key list
  shows whole where the screen has room, in Japanese and in English.

Every test starts its own X server, window manager and game, and ends them whatever happens.
Exit status 77 (skipped) when Xvfb, openbox or xdotool is missing.
"""

import argparse
import os
import select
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
# Generous for a loaded machine: every wait ends as soon as its state is reached.
WAIT = 30.0


def run(*args, env=None, check=True):
    result = subprocess.run(list(args), env=env, capture_output=True, text=True, timeout=30)
    if check and result.returncode != 0:
        raise RuntimeError(f"{' '.join(args)}: {result.stderr.strip()}")
    return result.stdout


def wait_for(what, condition, seconds=WAIT):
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

    def __init__(self, root, screen=SCREEN):
        self.screen = screen
        self.server = self.wm = None
        try:
            self.start(root)
        except BaseException:
            self.close()
            raise

    def start(self, root):
        read, write = os.pipe()
        self.server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(write), "-screen", "0",
             f"{self.screen[0]}x{self.screen[1]}x24", "-nolisten", "tcp"], pass_fds=[write],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(write)
        number = b""
        try:
            while not number.endswith(b"\n"):
                if not select.select([read], [], [], WAIT)[0]:
                    raise RuntimeError("Xvfb named no display")
                chunk = os.read(read, 16)
                if not chunk:
                    raise RuntimeError("Xvfb did not start")
                number += chunk
        finally:
            os.close(read)
        self.env = dict(os.environ, DISPLAY=":" + number.decode().strip(), HOME=root)
        self.wm = subprocess.Popen(["openbox", "--sm-disable"], env=self.env,
                                   stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        wait_for("openbox", lambda: "_NET_SUPPORTING_WM_CHECK(WINDOW)" in run(
            "xprop", "-root", "_NET_SUPPORTING_WM_CHECK", env=self.env, check=False), 60.0)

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

    def client_area(self, window):
        """Position and size of a window's client area on the screen, as the X server has them
        (xdotool's position counts a reparenting frame's offset twice)."""
        values = {}
        for line in run("xwininfo", "-id", str(window), env=self.env).splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        return tuple(int(values[k]) for k in
                     ("Absolute upper-left X", "Absolute upper-left Y", "Width", "Height"))

    def frame(self, window):
        """The window manager's frame around a window: left, right, top, bottom."""
        out = run("xprop", "-id", str(window), "_NET_FRAME_EXTENTS", env=self.env, check=False)
        if "=" not in out:
            return None
        return tuple(int(v) for v in out.split("=", 1)[1].split(","))

    def stacking(self):
        """The managed windows from the bottom to the top."""
        out = run("xprop", "-root", "_NET_CLIENT_LIST_STACKING", env=self.env)
        return [int(w.strip(), 16) for w in out.split("#", 1)[1].split(",")]

    def close(self):
        for process in (self.wm, self.server):
            if process is None or process.poll() is not None:
                continue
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
    def __init__(self, desktop, program, settings, lang="C.UTF-8"):
        self.desktop = desktop
        self.settings = settings
        # The engine speaks the language that the locale's variables name.
        env = dict(desktop.env, QT_QPA_PLATFORM="xcb", TAMRIK_WINDIR=settings,
                   SDL_AUDIODRIVER="dummy", LANG=lang, LC_ALL=lang)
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
        return len(found) == 1 and self.desktop.geometry(found[0]) == (0, 0) + self.desktop.screen

    def desktop_window(self):
        found = self.desktop.windows(self.process.pid)
        if len(found) != 1:
            return None
        geometry = self.desktop.geometry(found[0])
        return geometry if geometry[2] < self.desktop.screen[0] and geometry[1] > 0 else None

    def describe(self):
        """The process's visible windows and their client areas, for a failure's message."""
        mode = [line for line in options_file(self.settings).splitlines() if "Mode=" in line]
        states = {w: run("xprop", "-id", str(w), "_NET_WM_STATE", env=self.desktop.env,
                         check=False).strip() for w in self.desktop.windows(self.process.pid)}
        return ", ".join(f"{w}: {self.desktop.client_area(w)} {states[w]}" for w in states) + \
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


def a_desktop_window_resized_to_the_screen_comes_back_inside(game):
    wait_for("full screen at start", game.full_screen)
    game.key("alt+Return")
    before = wait_for("the desktop window", game.desktop_window)
    window = game.window()
    width, height = game.desktop.screen
    game.desktop.xdotool("windowsize", str(window), str(width), str(height))
    wait_for("the resize", lambda: game.desktop.client_area(window)[2:] != before[2:])

    def inside():
        x, y, w, h = game.desktop.client_area(window)
        left, right, top, bottom = game.desktop.frame(window) or (0, 0, 0, 0)
        return x - left >= 0 and y - top >= 0 and x + w + right <= width and y + h + bottom <= height
    wait_for("the frame back inside the screen", inside)


def a_small_screen_keeps_the_whole_picture(game):
    """640 x 480 holds the picture, but not the picture and a frame: Alt+Enter says so."""
    wait_for("full screen at start", game.full_screen)
    main = game.window()
    game.key("alt+Return")
    wait_for("the notice", lambda: len(game.desktop.windows(game.process.pid)) == 2)
    assert game.desktop.geometry(main) == (0, 0) + game.desktop.screen, "the game left full screen"
    assert "Mode=window" not in options_file(game.settings)
    notice = [w for w in game.desktop.windows(game.process.pid) if w != main][0]
    game.desktop.xdotool("windowactivate", "--sync", str(notice), check=False)
    game.desktop.xdotool("key", "Return")
    wait_for("the notice closed, the game full screen", game.full_screen)
    # The same from the options dialog: the notice shows above it, and both close.
    game.key("F1")
    wait_for("the options dialog", lambda: len(game.desktop.windows(game.process.pid)) == 2)
    dialog = [w for w in game.desktop.windows(game.process.pid) if w != main][0]
    game.desktop.xdotool("windowactivate", "--sync", str(dialog), check=False)
    game.desktop.xdotool("key", "Tab", "Tab", "Down")  # the window mode: "Desktop window"
    wait_for("the notice over the dialog", lambda: len(game.desktop.windows(game.process.pid)) == 3)
    stack = game.desktop.stacking()
    notice = [w for w in game.desktop.windows(game.process.pid) if w not in (main, dialog)][0]
    assert stack.index(notice) > stack.index(dialog), "the dialog covers the notice"
    game.desktop.xdotool("windowactivate", "--sync", str(notice), check=False)
    game.desktop.xdotool("key", "Return")
    wait_for("the notice closed", lambda: len(game.desktop.windows(game.process.pid)) == 2)
    game.desktop.xdotool("windowactivate", "--sync", str(dialog), check=False)
    game.desktop.xdotool("key", "Escape")
    wait_for("the dialog closed, the game full screen", game.full_screen)
    assert "Mode=window" not in options_file(game.settings)


def a_desktop_window_kept_for_a_larger_screen_starts_full_screen(game):
    """The options file asks for a desktop window, which a 640 x 480 screen cannot hold."""
    wait_for("the notice", lambda: len(game.desktop.windows(game.process.pid)) == 2)
    main = game.window()
    assert game.desktop.geometry(main) == (0, 0) + game.desktop.screen, "the game is not full screen"
    assert "Mode=fullscreen" in options_file(game.settings)
    notice = [w for w in game.desktop.windows(game.process.pid) if w != main][0]
    game.desktop.xdotool("windowactivate", "--sync", str(notice), check=False)
    game.desktop.xdotool("key", "Return")
    wait_for("the notice closed, the game full screen", game.full_screen)


a_desktop_window_kept_for_a_larger_screen_starts_full_screen.options = "[Window]\nMode=window\n"


def options_dialog_widget_test(binary):
    """The options dialog's widget test (tamrik_desktop_tests) on this desktop's screen."""
    def the_options_dialog_shows_its_key_list(desktop):
        env = dict(desktop.env, TAMRIK_TESTS_PLATFORM="xcb")
        result = subprocess.run(
            [binary, "--gtest_filter=OptionsDialog.ShowsEveryKeyLineWholeOnTheScreenInEveryLanguage"],
            env=env, capture_output=True, text=True, timeout=120)
        assert result.returncode == 0, result.stdout[-3000:] + result.stderr[-1000:]
    return the_options_dialog_shows_its_key_list


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--binary", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--slot", required=True)
    parser.add_argument("--widget-tests", help="tamrik_desktop_tests, whose options dialog test runs here")
    parser.add_argument("tests", nargs="*", help="the tests to run (default: all)")
    args = parser.parse_args()
    missing = [p for p in ("Xvfb", "openbox", "xdotool", "xprop") if not shutil.which(p)]
    if missing:
        print("skipped: missing " + ", ".join(missing))
        return SKIPPED
    # A test that takes the game is given one started on its desktop.
    tests = [
        (toggles_always_return_to_full_screen, SCREEN, "C.UTF-8"),
        (the_dialog_stays_above_the_game, SCREEN, "C.UTF-8"),
        (a_destroyed_window_ends_the_program, SCREEN, "C.UTF-8"),
        (a_terminate_signal_ends_the_program, SCREEN, "C.UTF-8"),
        (a_desktop_window_resized_to_the_screen_comes_back_inside, SCREEN, "en_US.UTF-8"),
        (a_small_screen_keeps_the_whole_picture, (640, 480), "ja_JP.UTF-8"),
        (a_desktop_window_kept_for_a_larger_screen_starts_full_screen, (640, 480), "en_US.UTF-8"),
    ]
    if args.widget_tests:
        dialog_test = options_dialog_widget_test(args.widget_tests)
        tests += [(dialog_test, (640, 480), None), (dialog_test, (1280, 800), None)]
    # ctest's time-out ends the test with SIGTERM: what it started is ended too.
    signal.signal(signal.SIGTERM, lambda *_: sys.exit(1))
    failures = 0
    for test, screen, lang in [t for t in tests if not args.tests or t[0].__name__ in args.tests]:
        name = f"{test.__name__} ({screen[0]}x{screen[1]}{', ' + lang if lang else ''})"
        root = tempfile.mkdtemp(prefix="tamrik-wm-")
        desktop = game = None
        try:
            desktop = Desktop(root, screen)
            if lang:
                program, settings = install(root, args.binary, args.data, args.slot)
                if hasattr(test, "options"):  # the options file the game finds at start
                    with open(os.path.join(settings, "tamrik.ini"), "w") as f:
                        f.write(test.options)
                game = Game(desktop, program, settings, lang)
                test(game)
            else:
                test(desktop)
            print(f"PASS {name}", flush=True)
        except Exception as e:  # noqa: BLE001 (every failure is reported, the next test runs)
            failures += 1
            try:
                windows = game.describe() if game else "-"
            except Exception:  # noqa: BLE001
                windows = "?"
            print(f"FAIL {name}: {type(e).__name__}: {e}; windows: {windows}", flush=True)
        finally:
            if game:
                game.end()
            if desktop:
                desktop.close()
            shutil.rmtree(root, ignore_errors=True)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
