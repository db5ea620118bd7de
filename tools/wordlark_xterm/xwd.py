"""Reading the X Window Dump files that xwd writes (X11 XWD version 7, TrueColor visuals)."""

import struct

from .image import Image

_HEADER_FIELDS = (
    "header_size", "file_version", "pixmap_format", "pixmap_depth", "pixmap_width",
    "pixmap_height", "xoffset", "byte_order", "bitmap_unit", "bitmap_bit_order", "bitmap_pad",
    "bits_per_pixel", "bytes_per_line", "visual_class", "red_mask", "green_mask", "blue_mask",
    "bits_per_rgb", "colormap_entries", "ncolors", "window_width", "window_height", "window_x",
    "window_y", "window_bdrwidth",
)
_Z_PIXMAP = 2
_TRUE_COLOR = 4
_DIRECT_COLOR = 5
_COLOUR_ENTRY_SIZE = 12


class XwdError(ValueError):
    pass


def _channel(value: int, mask: int) -> int:
    """The 8-bit intensity that `mask` selects from a pixel value."""
    shift = (mask & -mask).bit_length() - 1
    maximum = mask >> shift
    return ((value & mask) >> shift) * 255 // maximum


def read_xwd(data: bytes) -> Image:
    # The header is big-endian whatever the machine; only the pixels follow `byte_order`.
    if len(data) < 4 * len(_HEADER_FIELDS):
        raise XwdError("too short for an XWD header")
    header = dict(zip(_HEADER_FIELDS, struct.unpack_from(">25I", data)))
    if header["file_version"] != 7:
        raise XwdError(f"XWD version {header['file_version']}, not 7")
    if header["pixmap_format"] != _Z_PIXMAP:
        raise XwdError("only ZPixmap dumps are read")
    if header["visual_class"] not in (_TRUE_COLOR, _DIRECT_COLOR):
        raise XwdError("only TrueColor and DirectColor visuals are read")
    bytes_per_pixel = header["bits_per_pixel"] // 8
    if header["bits_per_pixel"] not in (24, 32):
        raise XwdError(f"{header['bits_per_pixel']} bits a pixel are not read")

    width, height = header["pixmap_width"], header["pixmap_height"]
    stride = header["bytes_per_line"]
    start = header["header_size"] + header["ncolors"] * _COLOUR_ENTRY_SIZE
    if len(data) < start + stride * height:
        raise XwdError("the pixels are cut short")
    endian = "big" if header["byte_order"] == 1 else "little"
    masks = header["red_mask"], header["green_mask"], header["blue_mask"]

    pixels = b"".join(data[start + y * stride:start + y * stride + width * bytes_per_pixel]
                      for y in range(height))
    return Image(width, height, _to_rgb(pixels, bytes_per_pixel, endian, masks))


def _to_rgb(pixels: bytes, bytes_per_pixel: int, endian: str, masks) -> bytes:
    byte_offsets = [_byte_offset(mask, bytes_per_pixel, endian) for mask in masks]
    rgb = bytearray(len(pixels) // bytes_per_pixel * 3)
    if None not in byte_offsets:
        # Every channel is a whole byte (the usual 24-bit depth): slicing is fast enough to poll.
        for channel, offset in enumerate(byte_offsets):
            rgb[channel::3] = pixels[offset::bytes_per_pixel]
        return bytes(rgb)
    for index in range(0, len(pixels), bytes_per_pixel):
        value = int.from_bytes(pixels[index:index + bytes_per_pixel], endian)
        target = index // bytes_per_pixel * 3
        rgb[target:target + 3] = bytes(_channel(value, mask) for mask in masks)
    return bytes(rgb)


def _byte_offset(mask: int, bytes_per_pixel: int, endian: str):
    """Where in a pixel's bytes the channel of `mask` lies, or None when it is not one byte."""
    shift = (mask & -mask).bit_length() - 1
    if mask >> shift != 0xFF or shift % 8 != 0:
        return None
    significance = shift // 8
    return bytes_per_pixel - 1 - significance if endian == "big" else significance
