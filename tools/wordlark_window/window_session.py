"""`wordlark --window` on a private Xvfb display: keys typed through the X server with xdotool,
the window's pixels read back with xwd, the run's exit status."""

import os
import shutil
import subprocess
import time
from pathlib import Path

from wordlark_xterm.image import Image
from wordlark_xterm.x_client import XClient, stop
from wordlark_xterm.xvfb import start_xvfb

from .close_request import request_close

REQUIRED_PROGRAMS = ("Xvfb", "xdotool", "xwd")
CELL_WIDTH = 9
CELL_HEIGHT = 16
# Generous for a loaded machine; a healthy run waits a fraction of a second for each screen.
SCREEN_TIMEOUT = 10.0
_POLL_INTERVAL = 0.05


def missing_programs() -> list[str]:
    return [program for program in REQUIRED_PROGRAMS if shutil.which(program) is None]


class WindowSession:
    """Use as a context manager: everything started is stopped on leaving, even on failure."""

    def __init__(self, program: Path, work_dir: Path, arguments: tuple[str, ...] = (),
                 environment: dict | None = None):
        """`environment` is set over the session's own; a variable given as None is removed."""
        self._command = [str(program), "--window", *arguments]
        self._work_dir = Path(work_dir)
        self._environment = environment or {}
        self._display = None
        self._server = None
        self._program = None
        self._x = None
        self.window = None

    def __enter__(self) -> "WindowSession":
        try:
            self._server, self._display = start_xvfb("1024x768x24")
            environment = dict(os.environ, DISPLAY=self._display)
            # The program is a sanitized build in the tests: Mesa's EGL, which the window
            # never uses, leaks when SDL unloads it; without it SDL draws in software.
            environment["SDL_VIDEO_EGL_DRIVER"] = "wordlark-no-egl.so"
            environment["SDL_AUDIODRIVER"] = "dummy"
            # D-Bus and the X input method, which SDL starts for a real display, keep memory
            # to the end that LeakSanitizer reports; the in-process tests check the program's.
            environment["ASAN_OPTIONS"] = "detect_leaks=0"
            for name, value in self._environment.items():
                if value is None:
                    environment.pop(name, None)
                else:
                    environment[name] = value
            self._x = XClient(environment)
            self._program = subprocess.Popen(self._command, cwd=self._work_dir,
                                             env=environment, stdout=subprocess.DEVNULL,
                                             stderr=subprocess.PIPE)
            self.window = self._x.xdotool("search", "--sync", "--classname",
                                          "^wordlark-window$").split()[0]
            self._x.xdotool("windowfocus", "--sync", self.window)
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exception) -> None:
        self.close()

    def press(self, *keys: str) -> None:
        self._x.press(*keys)

    def type(self, text: str) -> None:
        self._x.type(text)

    def screenshot(self) -> Image:
        return self._x.dump(self.window)

    def request_close(self) -> None:
        """What the window manager's Close button does."""
        request_close(self._display, int(self.window))

    def wait_for(self, description: str, condition, timeout: float | None = None) -> Image:
        """The first screenshot that satisfies condition(image); AssertionError after the
        timeout (SCREEN_TIMEOUT unless told), carrying the last screenshot as `picture`."""
        deadline = time.monotonic() + (SCREEN_TIMEOUT if timeout is None else timeout)
        while True:
            picture = self.screenshot()
            if condition(picture):
                return picture
            if time.monotonic() > deadline or self._program.poll() is not None:
                failure = AssertionError(f"the window never showed {description}")
                failure.picture = picture
                raise failure
            time.sleep(_POLL_INTERVAL)

    def wait_for_exit(self) -> tuple[int, str]:
        """The exit status (negative: the signal) and what the program wrote to stderr."""
        _, errors = self._program.communicate(timeout=SCREEN_TIMEOUT)
        return self._program.returncode, errors.decode(errors="replace")

    def close(self) -> None:
        stop(self._program)
        stop(self._server)


def cell_colours(picture: Image, row: int, column: int) -> set:
    """The colours of the dots of a cell (rows and columns from 1), at scale 1."""
    cell = picture.crop((column - 1) * CELL_WIDTH, (row - 1) * CELL_HEIGHT, CELL_WIDTH,
                        CELL_HEIGHT)
    return {tuple(colour) for colour in cell.colours()}
