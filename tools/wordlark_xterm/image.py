"""An RGB picture in memory: what a window dump gives and what a PNG file takes."""

from collections import Counter
from dataclasses import dataclass

Colour = tuple[int, int, int]


@dataclass(frozen=True)
class Image:
    width: int
    height: int
    rgb: bytes  # rows top to bottom, three bytes a pixel, no padding

    def __post_init__(self):
        if len(self.rgb) != self.width * self.height * 3:
            raise ValueError(f"{len(self.rgb)} bytes cannot be a "
                             f"{self.width}x{self.height} RGB image")

    def pixel(self, x: int, y: int) -> Colour:
        start = (y * self.width + x) * 3
        return tuple(self.rgb[start:start + 3])

    def crop(self, left: int, top: int, width: int, height: int) -> "Image":
        if left < 0 or top < 0 or left + width > self.width or top + height > self.height:
            raise ValueError(f"{width}x{height}+{left}+{top} lies outside "
                             f"{self.width}x{self.height}")
        starts = (((top + y) * self.width + left) * 3 for y in range(height))
        return Image(width, height, b"".join(self.rgb[start:start + width * 3] for start in starts))

    def colours(self) -> Counter:
        """How many pixels have each colour."""
        return Counter(self.rgb[i:i + 3] for i in range(0, len(self.rgb), 3))
