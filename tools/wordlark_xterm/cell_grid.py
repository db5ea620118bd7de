"""The character cells of a terminal window's screenshot: which colour fills a cell and which
colour its glyph is drawn in, so that a screen can be recognised without reading its text."""

from dataclasses import dataclass

from .image import Colour, Image
from .palette import TERMINAL_COLOURS


@dataclass(frozen=True)
class Cell:
    background: Colour
    ink: frozenset  # the colours of the glyph's fully covered pixels


@dataclass(frozen=True)
class CellGrid:
    image: Image
    columns: int
    rows: int
    border: int  # xterm's inner border, in pixels, around the cells

    def __post_init__(self):
        inner_width = self.image.width - 2 * self.border
        inner_height = self.image.height - 2 * self.border
        if inner_width % self.columns or inner_height % self.rows:
            raise ValueError(f"a {self.image.width}x{self.image.height} window with a border of "
                             f"{self.border} does not hold {self.columns}x{self.rows} cells")

    @property
    def cell_width(self) -> int:
        return (self.image.width - 2 * self.border) // self.columns

    @property
    def cell_height(self) -> int:
        return (self.image.height - 2 * self.border) // self.rows

    def cell(self, row: int, column: int) -> Cell:
        picture = self.image.crop(self.border + column * self.cell_width,
                                  self.border + row * self.cell_height,
                                  self.cell_width, self.cell_height)
        counts = picture.colours()
        background = counts.most_common(1)[0][0]
        # Anti-aliased edges blend ink and background; only pixels of another terminal colour are
        # ink, so a blend never passes for a colour the program did not ask for.
        ink = frozenset(tuple(colour) for colour in counts
                        if colour != background and tuple(colour) in TERMINAL_COLOURS)
        return Cell(tuple(background), ink)

    def row(self, row: int, first: int = 0, last: int | None = None) -> list[Cell]:
        last = self.columns - 1 if last is None else last
        return [self.cell(row, column) for column in range(first, last + 1)]

    def inked_columns(self, row: int) -> list[int]:
        return [column for column, cell in enumerate(self.row(row)) if cell.ink]

    def inked_rows(self) -> list[int]:
        return [row for row in range(self.rows) if self.inked_columns(row)]
