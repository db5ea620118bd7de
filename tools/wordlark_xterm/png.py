"""Writing an Image as a PNG file: 8-bit RGB, no interlace, one zlib stream."""

import struct
import zlib

from .image import Image

_SIGNATURE = b"\x89PNG\r\n\x1a\n"
_RGB_COLOUR_TYPE = 2
_NO_FILTER = b"\x00"


def _chunk(kind: bytes, payload: bytes) -> bytes:
    checksum = zlib.crc32(kind + payload)
    return struct.pack(">I", len(payload)) + kind + payload + struct.pack(">I", checksum)


def encode_png(image: Image) -> bytes:
    header = struct.pack(">IIBBBBB", image.width, image.height, 8, _RGB_COLOUR_TYPE, 0, 0, 0)
    stride = image.width * 3
    scanlines = b"".join(_NO_FILTER + image.rgb[y * stride:(y + 1) * stride]
                         for y in range(image.height))
    return (_SIGNATURE + _chunk(b"IHDR", header) + _chunk(b"IDAT", zlib.compress(scanlines, 9))
            + _chunk(b"IEND", b""))


def write_png(path, image: Image) -> None:
    with open(path, "wb") as file:
        file.write(encode_png(image))
