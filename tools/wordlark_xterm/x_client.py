"""What the xterm runs and the window's do on their private display: typing with xdotool,
dumping a window with xwd, and stopping what they started."""

import subprocess

from .image import Image
from .xwd import read_xwd

# Generous for a loaded machine; a healthy command takes a fraction of a second.
COMMAND_TIMEOUT = 10.0


class XClient:
    def __init__(self, environment: dict):
        self.environment = environment

    def xdotool(self, *arguments: str) -> str:
        return subprocess.run(["xdotool", *arguments], env=self.environment, check=True,
                              capture_output=True, text=True, timeout=COMMAND_TIMEOUT).stdout

    def press(self, *keys: str) -> None:
        """X key names, e.g. "Down", "Return", "Escape", "space"."""
        self.xdotool("key", "--delay", "30", *keys)

    def type(self, text: str) -> None:
        self.xdotool("type", "--delay", "30", text)

    def dump(self, window: str, *options: str) -> Image:
        dump = subprocess.run(["xwd", "-silent", *options, "-id", window], env=self.environment,
                              check=True, capture_output=True, timeout=COMMAND_TIMEOUT).stdout
        return read_xwd(dump)


def stop(process: subprocess.Popen | None) -> None:
    if process is None or process.poll() is not None:
        return
    process.terminate()
    try:
        process.wait(timeout=2)
    except subprocess.TimeoutExpired:
        process.kill()
        process.wait()
