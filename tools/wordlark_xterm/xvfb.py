"""A private Xvfb display, for the xterm runs and the window's."""

import os
import select
import subprocess
import time

_REPORT_TIMEOUT = 10.0


def start_xvfb(screen: str = "1280x1024x24") -> tuple[subprocess.Popen, str]:
    """The server and its display name (":N"); the caller stops the server."""
    reader, writer = os.pipe()
    server = None
    try:
        # -displayfd lets the server pick a free display and say which once it accepts
        # clients, so that parallel runs never race for a number.
        server = subprocess.Popen(
            ["Xvfb", "-displayfd", str(writer), "-screen", "0", screen, "-nolisten", "tcp"],
            pass_fds=[writer], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        os.close(writer)
        writer = None
        return server, ":" + _read_display(reader)
    except BaseException:
        if server is not None:
            server.kill()
            server.wait()
        raise
    finally:
        os.close(reader)
        if writer is not None:
            os.close(writer)


def _read_display(reader: int) -> str:
    received = b""
    deadline = time.monotonic() + _REPORT_TIMEOUT
    while not received.endswith(b"\n"):
        remaining = deadline - time.monotonic()
        if remaining <= 0 or not select.select([reader], [], [], remaining)[0]:
            raise TimeoutError("Xvfb did not report its display")
        chunk = os.read(reader, 64)
        if not chunk:
            raise RuntimeError("Xvfb ended before reporting its display")
        received += chunk
    return received.decode().strip()
