"""Wordlark's screens as a screenshot shows them: each test below recognises one screen by the
colours of a few of its cells, where its text cannot be read."""

from .cell_grid import CellGrid
from .palette import BLACK, BLUE, GREEN, LIGHT_GREEN, RED, WHITE, YELLOW

TITLE_ROW = 0
MENU_FIRST_ITEM_ROW = 9
MENU_ITEMS = 5
MENU_HIGHLIGHT_COLUMNS = (31, 48)
CHOOSER_FIRST_ROW = 3
CHOOSER_HIGHLIGHT_COLUMNS = (3, 76)
VERDICT_ROW = 5
COMPLETION_ROWS = [1, 3, 4]  # "Test finished!", "You have learned N%", "Press any key..."
COMPLETION_SCORE_ROW = 3


def _filled(grid: CellGrid, row: int, columns: tuple[int, int], background) -> bool:
    return all(cell.background == background for cell in grid.row(row, *columns))


def shows_backdrop(grid: CellGrid) -> bool:
    """The yellow on blue title row over the green shade (row 24 is never covered by a box)."""
    title = grid.row(TITLE_ROW)
    return (all(cell.background == BLUE for cell in title)
            and any(YELLOW in cell.ink for cell in title)
            and all(cell.background == BLACK and GREEN in cell.ink for cell in grid.row(24)))


def shows_menu(grid: CellGrid, highlighted: int) -> bool:
    """The main menu with item `highlighted` (0 is Run Test) white on blue, the others not."""
    if not shows_backdrop(grid):
        return False
    for item in range(MENU_ITEMS):
        row = MENU_FIRST_ITEM_ROW + item
        expected = BLUE if item == highlighted else BLACK
        if not _filled(grid, row, MENU_HIGHLIGHT_COLUMNS, expected):
            return False
    return any(WHITE in cell.ink
               for cell in grid.row(MENU_FIRST_ITEM_ROW + highlighted, *MENU_HIGHLIGHT_COLUMNS))


def shows_chooser(grid: CellGrid, files: int) -> bool:
    """The file chooser listing `files` files with the first one highlighted."""
    rows = range(CHOOSER_FIRST_ROW, CHOOSER_FIRST_ROW + files)
    return (shows_backdrop(grid)
            and _filled(grid, rows[0], CHOOSER_HIGHLIGHT_COLUMNS, BLUE)
            and all(grid.inked_columns(row) for row in rows)
            and not any(cell.ink for cell in grid.row(rows[-1] + 1, *CHOOSER_HIGHLIGHT_COLUMNS)))


def _plain_black(grid: CellGrid) -> bool:
    """Neither title row nor shade: a test's own screen."""
    return all(cell.background == BLACK for cell in grid.row(TITLE_ROW) + grid.row(24))


def shows_question(grid: CellGrid) -> bool:
    """A question waiting for its answer: the status line and the question, no verdict yet."""
    inked = grid.inked_rows()
    return _plain_black(grid) and inked[:2] == [0, 2] and VERDICT_ROW not in inked


def shows_verdict(grid: CellGrid, right: bool) -> bool:
    """The answer judged: "That's Right!" in light green, or the wrong-answer line in red."""
    if not _plain_black(grid):
        return False
    ink = set().union(*(cell.ink for cell in grid.row(VERDICT_ROW)))
    return ink == ({LIGHT_GREEN} if right else {RED})


def shows_completion(grid: CellGrid, percentage: int) -> bool:
    """The last screen of a test; the score row's length tells the percentage's digits."""
    if not _plain_black(grid) or grid.inked_rows() != COMPLETION_ROWS:
        return False
    last_column = len(f"You have learned {percentage}%") - 1
    return grid.inked_columns(COMPLETION_SCORE_ROW)[-1] == last_column
