"""A program in a real xterm on a private Xvfb display: keys typed through the X server as a
user's would be, screenshots of the window, the run's exit status and terminal modes."""

import os
import signal
import shutil
import subprocess
import tempfile
import time
from dataclasses import dataclass
from pathlib import Path

from .cell_grid import CellGrid
from .palette import xterm_resources
from .x_client import XClient, stop
from .xvfb import start_xvfb

REQUIRED_PROGRAMS = ("Xvfb", "xterm", "xdotool", "xwd")
# A monospaced font with the PC glyphs (shades, frames) in Debian's fonts-dejavu-core.
FONT = "DejaVu Sans Mono"
COLUMNS = 80
ROWS = 25
BORDER = 2
# Generous for a loaded machine; a healthy run waits a fraction of a second for each screen.
SCREEN_TIMEOUT = 10.0
_POLL_INTERVAL = 0.05
_RECORD_RUN = Path(__file__).with_name("record-run")


def missing_programs() -> list[str]:
    return [program for program in REQUIRED_PROGRAMS if shutil.which(program) is None]


class ScreenTimeout(AssertionError):
    def __init__(self, message: str, last_screen: CellGrid | None):
        super().__init__(message)
        self.last_screen = last_screen


@dataclass(frozen=True)
class RunRecord:
    status: int
    stty_before: str
    stty_after: str


def _wait(description: str, attempt, timeout: float):
    """attempt() until it gives something other than None; TimeoutError after `timeout`."""
    deadline = time.monotonic() + timeout
    while True:
        result = attempt()
        if result is not None:
            return result
        if time.monotonic() > deadline:
            raise TimeoutError(f"waited {timeout:g} s in vain for {description}")
        time.sleep(_POLL_INTERVAL)


class XtermSession:
    """Use as a context manager: everything started is stopped on leaving, even on failure."""

    def __init__(self, command: list[str], work_dir: Path, font_size: int = 12,
                 locale: str = "C.UTF-8"):
        self._command = [str(part) for part in command]
        self._work_dir = Path(work_dir)
        self._font_size = font_size
        self._locale = locale
        self._scratch = None
        self._server = None
        self._terminal = None
        self._environment = None
        self._x = None
        self.window = None

    def __enter__(self) -> "XtermSession":
        try:
            self._scratch = tempfile.TemporaryDirectory(prefix="wordlark-xterm-")
            self._start_server()
            self._start_terminal()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exception) -> None:
        self.close()

    @property
    def _records(self) -> Path:
        return Path(self._scratch.name)

    def _start_server(self) -> None:
        self._server, display = start_xvfb()
        self._environment = dict(os.environ, DISPLAY=display, LC_ALL=self._locale)
        self._x = XClient(self._environment)

    def _start_terminal(self) -> None:
        self._terminal = subprocess.Popen(
            ["xterm", "-geometry", f"{COLUMNS}x{ROWS}+0+0", "-b", str(BORDER), "+sb",
             "-fa", FONT, "-fs", str(self._font_size), *xterm_resources(),
             "-e", str(_RECORD_RUN), str(self._records), str(self._work_dir), *self._command],
            env=self._environment, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
            start_new_session=True)
        window_file = self._records / "window"
        self.window = _wait(
            "xterm window",
            lambda: window_file.read_text().split()[0] if window_file.exists() else None,
            SCREEN_TIMEOUT)
        # No window manager runs: the keyboard goes where the focus is put.
        self._x.xdotool("windowfocus", "--sync", self.window)

    def _stop_run(self) -> None:
        """Ends the recording shell's process group, the program in it included, should the
        program outlive its terminal."""
        window_file = self._records / "window" if self._scratch is not None else None
        if window_file is None or not window_file.exists():
            return
        try:
            os.killpg(int(window_file.read_text().split()[1]), signal.SIGKILL)
        except ProcessLookupError:
            pass

    def press(self, *keys: str) -> None:
        """X key names, e.g. "Down", "Return", "Escape", "space"."""
        self._x.press(*keys)

    def type(self, text: str) -> None:
        self._x.type(text)

    def screenshot(self) -> CellGrid:
        return CellGrid(self._x.dump(self.window, "-nobdrs"), COLUMNS, ROWS, BORDER)

    def wait_for(self, description: str, condition, timeout: float = SCREEN_TIMEOUT) -> CellGrid:
        """The first screenshot for which condition(grid) holds."""
        last = None

        def attempt():
            nonlocal last
            last = self.screenshot()
            return last if condition(last) else None

        try:
            return _wait(description, attempt, timeout)
        except TimeoutError as error:
            raise ScreenTimeout(str(error), last) from None

    def wait_until_still(self, timeout: float = SCREEN_TIMEOUT) -> CellGrid:
        """A screenshot equal to the one before it: the terminal has drawn everything it got."""
        previous = self.screenshot()

        def attempt():
            nonlocal previous
            current = self.screenshot()
            still = current.image == previous.image
            previous = current
            return current if still else None

        return _wait("a still screen", attempt, timeout)

    def wait_for_exit(self, timeout: float = SCREEN_TIMEOUT) -> RunRecord:
        try:
            self._terminal.wait(timeout=timeout)
        except subprocess.TimeoutExpired:
            raise TimeoutError(f"xterm still open {timeout:g} s after the program should end")
        status_file = self._records / "status"
        if not status_file.exists():
            raise RuntimeError("the program's run ended without recording its exit status")
        return RunRecord(int(status_file.read_text()),
                         (self._records / "stty-before").read_text().strip(),
                         (self._records / "stty-after").read_text().strip())

    def close(self) -> None:
        if self._terminal is not None and self._terminal.poll() is None:
            self._stop_run()
        stop(self._terminal)
        stop(self._server)
        if self._scratch is not None:
            self._scratch.cleanup()
            self._scratch = None
