"""Walking Wordlark through its screens in an XtermSession: each step presses keys, then waits
for the screen it should lead to. Shared by the xterm smoke test and the README's pictures."""

from dataclasses import dataclass
from typing import Callable

from . import screens
from .cell_grid import CellGrid
from .xterm_session import XtermSession

Action = Callable[[XtermSession], None]

# A one-entry test file whose answer is not ASCII: "summer" and "été" in code page 437 (82 is é).
ONE_ENTRY_FILE_NAME = "SUMMER.TST"
ONE_ENTRY_FILE = b"VOL French summer\r\n001 summer\x01\x82t\x82\r\n"
ONE_ENTRY_ANSWER = "été"


@dataclass(frozen=True)
class Step:
    action: Action
    expected: str
    shows: Callable[[CellGrid], bool]


def press(*keys: str) -> Action:
    return lambda session: session.press(*keys)


def answer(text: str) -> Action:
    def type_and_enter(session):
        session.type(text)
        session.press("Return")
    return type_and_enter


def walk(session: XtermSession, steps: list[Step]) -> CellGrid:
    """The screen the last step led to; ScreenTimeout names the step whose screen never came."""
    screen = None
    for step in steps:
        step.action(session)
        screen = session.wait_for(step.expected, step.shows)
    return screen


def _nothing(session):
    pass


START = [Step(_nothing, "main menu, Run Test highlighted",
              lambda grid: screens.shows_menu(grid, 0))]


def choose_run_test(files: int) -> list[Step]:
    """From the main menu with Run Test highlighted to the chooser listing `files` files."""
    return [Step(press("Return"), f"file chooser listing {files} test files",
                 lambda grid: screens.shows_chooser(grid, files))]


OPEN_FIRST_FILE = [Step(press("Return"), "the first question", screens.shows_question)]


def answered(text: str, right: bool) -> list[Step]:
    verdict = "right (light green verdict)" if right else "wrong (red verdict)"
    return [Step(answer(text), f"the answer {text!r} judged {verdict}",
                 lambda grid: screens.shows_verdict(grid, right))]


def completed(percentage: int) -> list[Step]:
    """From the verdict on the last entry to the completion screen."""
    return [Step(press("space"), f"completion screen with {percentage}%",
                 lambda grid: screens.shows_completion(grid, percentage))]
