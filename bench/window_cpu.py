#!/usr/bin/env python3
"""CPU share of the real engine window while the demo waits at its title's click wait.

For each screen size and scale, starts an X server (Xvfb) of that size, installs the demo
title in a temporary folder, starts the engine on it, waits for the title, sets the scale
through the settings panel as a player would (right click twice, the wheel over the scale
spin, OK; the picture is checked to cover the new display rectangle),
and then measures the CPU time of the engine process (all its threads, user and system)
over a stretch of wall time: first with the mouse still over the picture, then with the
mouse moving around it. The mouse and the clicks come from the X server's test extension
(libXtst), so the engine sees a real pointer. Sound is off (SDL finds no audio driver), so
that the figure is the window's own.

Prints a Markdown table: screen, scale, CPU share with the mouse still and moving (per cent
of one core).
"""

import argparse
import ctypes
import math
import os
import shutil
import signal
import subprocess
import sys
import tempfile
import threading
import time

CLOCK_TICKS = os.sysconf("SC_CLK_TCK")

# Where the settings panel puts the scale spin and the OK button, relative to the panel's
# top-left corner (the panel opens at the mouse).
SCALE_SPIN = (296 + 20, 12 + 12)
OK_BUTTON = (288 + 44, 108 + 11)
PANEL_AT = (100, 100)


class Pointer:
    """The X server's pointer, moved and clicked through the test extension."""

    def __init__(self, display):
        self.x11 = ctypes.CDLL("libX11.so.6")
        self.xtst = ctypes.CDLL("libXtst.so.6")
        self.x11.XOpenDisplay.restype = ctypes.c_void_p
        self.x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.x11.XFlush.argtypes = [ctypes.c_void_p]
        self.x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.xtst.XTestFakeMotionEvent.argtypes = [
            ctypes.c_void_p, ctypes.c_int, ctypes.c_int, ctypes.c_int, ctypes.c_ulong]
        self.xtst.XTestFakeButtonEvent.argtypes = [
            ctypes.c_void_p, ctypes.c_uint, ctypes.c_int, ctypes.c_ulong]
        self.dpy = self.x11.XOpenDisplay(display.encode())
        if not self.dpy:
            raise RuntimeError("cannot open X display " + display)

    def move(self, x, y):
        self.xtst.XTestFakeMotionEvent(self.dpy, -1, int(x), int(y), 0)
        self.x11.XFlush(self.dpy)

    def click(self, button, x, y):
        self.move(x, y)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 1, 0)
        self.x11.XFlush(self.dpy)
        time.sleep(0.05)
        self.xtst.XTestFakeButtonEvent(self.dpy, button, 0, 0)
        self.x11.XFlush(self.dpy)

    def wheel(self, up):
        for pressed in (1, 0):
            self.xtst.XTestFakeButtonEvent(self.dpy, 4 if up else 5, pressed, 0)
            self.x11.XFlush(self.dpy)

    def pixels(self, x, y, width, height):
        """The screen's pixels in a rectangle, as raw 32-bit values."""
        x11 = self.x11
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XGetImage.restype = ctypes.c_void_p
        x11.XGetImage.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int, ctypes.c_int,
                                  ctypes.c_uint, ctypes.c_uint, ctypes.c_ulong, ctypes.c_int]
        image = x11.XGetImage(self.dpy, x11.XDefaultRootWindow(self.dpy), x, y, width, height,
                              0xFFFFFFFF, 2)  # ZPixmap
        data = ctypes.cast(image + 16, ctypes.POINTER(ctypes.c_void_p))[0]  # XImage.data
        return ctypes.string_at(data, width * height * 4)

    def close(self):
        self.x11.XCloseDisplay(self.dpy)


def cpu_seconds(pid):
    with open(f"/proc/{pid}/stat") as f:
        fields = f.read().rsplit(")", 1)[1].split()
    return (int(fields[11]) + int(fields[12])) / CLOCK_TICKS  # utime, stime


def share(pid, seconds):
    """Per cent of one core the process used over seconds of wall time."""
    c0, t0 = cpu_seconds(pid), time.monotonic()
    time.sleep(seconds)
    c1, t1 = cpu_seconds(pid), time.monotonic()
    return 100.0 * (c1 - c0) / (t1 - t0)


def start_xvfb(width, height):
    read, write = os.pipe()
    server = subprocess.Popen(
        ["Xvfb", "-displayfd", str(write), "-screen", "0", f"{width}x{height}x24", "-nolisten",
         "tcp"], pass_fds=[write], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(write)
    number = b""
    while not number.endswith(b"\n"):
        chunk = os.read(read, 16)
        if not chunk:
            raise RuntimeError("Xvfb did not start")
        number += chunk
    os.close(read)
    return server, ":" + number.decode().strip()


def install(root, binary, data, slot):
    game = os.path.join(root, "TAMRIK")
    settings = os.path.join(root, "settings")
    os.makedirs(game)
    os.makedirs(settings)
    shutil.copy2(binary, os.path.join(game, "tamrik"))
    shutil.copy2(slot, os.path.join(game, "DATA00"))
    with open(os.path.join(settings, "MORVANE.INI"), "w") as f:
        f.write(f"[TAMRIK]\nDatPath={os.path.abspath(data)}/\n")
    return os.path.join(game, "tamrik"), settings


def measure(args, width, height, scale):
    server, display = start_xvfb(width, height)
    root = tempfile.mkdtemp(prefix="tamrik-window-cpu-")
    engine = None
    pointer = None
    try:
        program, settings = install(root, args.binary, args.data, args.slot)
        env = dict(os.environ, DISPLAY=display, QT_QPA_PLATFORM="xcb", TAMRIK_WINDIR=settings,
                   SDL_AUDIODRIVER="none", HOME=root)
        engine = subprocess.Popen([program], env=env, stdout=subprocess.DEVNULL,
                                  stderr=subprocess.DEVNULL)
        pointer = Pointer(display)
        pointer.move(width // 2, height // 2)
        time.sleep(args.title_wait)  # the title's picture change ends at its click wait
        if engine.poll() is not None:
            raise RuntimeError("the engine ended before the title")
        if scale != 100:
            # A corner of the display rectangle at the larger of the two scales, which shows
            # wallpaper at the smaller one.
            big = max(scale, 100)
            corner = ((width - 640 * big // 100) // 2 + 2, (height - 480 * big // 100) // 2 + 2)
            before = pointer.pixels(*corner, 16, 16)
            pointer.click(3, *PANEL_AT)  # the picture view
            time.sleep(0.3)
            pointer.click(3, *PANEL_AT)  # the settings panel, at the mouse
            time.sleep(0.5)
            pointer.move(PANEL_AT[0] + SCALE_SPIN[0], PANEL_AT[1] + SCALE_SPIN[1])
            time.sleep(0.1)
            for _ in range(abs(scale - 100) // 5):
                pointer.wheel(scale > 100)
                time.sleep(0.2)
            pointer.click(1, PANEL_AT[0] + OK_BUTTON[0], PANEL_AT[1] + OK_BUTTON[1])
            time.sleep(0.5)
            if pointer.pixels(*corner, 16, 16) == before:
                raise RuntimeError(f"the scale of {scale} % did not take effect")
        cx, cy = width // 2, height // 2
        pointer.move(cx, cy)
        time.sleep(args.settle)
        still = share(engine.pid, args.seconds)

        moving = threading.Event()

        def circle():
            step = 0
            while not moving.is_set():
                angle = step * 2 * math.pi / 200  # once round every 200 moves
                pointer.move(cx + 200 * math.cos(angle), cy + 150 * math.sin(angle))
                step += 1
                time.sleep(0.01)

        mover = threading.Thread(target=circle)
        mover.start()
        time.sleep(args.settle)
        try:
            moved = share(engine.pid, args.seconds)
        finally:
            moving.set()
            mover.join()
        if engine.poll() is not None:
            raise RuntimeError("the engine ended during the measurement")
        return still, moved
    finally:
        if pointer:
            pointer.close()
        if engine and engine.poll() is None:
            engine.send_signal(signal.SIGKILL)
            engine.wait()
        server.terminate()
        server.wait()
        shutil.rmtree(root, ignore_errors=True)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--binary", required=True, help="the engine program")
    parser.add_argument("--data", required=True, help="the demo title's data folder")
    parser.add_argument("--slot", required=True, help="the demo title's start-up slot DATA00")
    parser.add_argument("--seconds", type=float, default=15, help="each measurement's length")
    parser.add_argument("--title-wait", type=float, default=8, help="seconds to the title")
    parser.add_argument("--settle", type=float, default=2, help="seconds before measuring")
    parser.add_argument("--config", action="append",
                        help="WIDTHxHEIGHT@SCALE (default: 1024x768@100, 1920x1080@100, "
                             "1920x1080@150)")
    args = parser.parse_args()
    configs = args.config or ["1024x768@100", "1920x1080@100", "1920x1080@150"]
    print("| Screen | Scale | Mouse still | Mouse moving |")
    print("| --- | --- | --- | --- |")
    for config in configs:
        size, scale = config.split("@")
        width, height = (int(v) for v in size.split("x"))
        still, moved = measure(args, width, height, int(scale))
        print(f"| {width} x {height} | {scale} % | {still:.1f} % | {moved:.1f} % |", flush=True)


if __name__ == "__main__":
    sys.exit(main())
