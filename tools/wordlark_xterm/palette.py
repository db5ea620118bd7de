"""The sixteen terminal colours the xterm is started with, so that a screenshot's pixels can be
told apart whatever X resources the machine has: xterm's own defaults, named as the program's
screens use them."""

BLACK = (0, 0, 0)
RED = (205, 0, 0)
GREEN = (0, 205, 0)
BROWN = (205, 205, 0)
BLUE = (0, 0, 238)
MAGENTA = (205, 0, 205)
CYAN = (0, 205, 205)
LIGHT_GREY = (229, 229, 229)
DARK_GREY = (127, 127, 127)
LIGHT_RED = (255, 0, 0)
LIGHT_GREEN = (0, 255, 0)
YELLOW = (255, 255, 0)
LIGHT_BLUE = (92, 92, 255)
LIGHT_MAGENTA = (255, 0, 255)
LIGHT_CYAN = (0, 255, 255)
WHITE = (255, 255, 255)

TERMINAL_COLOURS = (
    BLACK, RED, GREEN, BROWN, BLUE, MAGENTA, CYAN, LIGHT_GREY,
    DARK_GREY, LIGHT_RED, LIGHT_GREEN, YELLOW, LIGHT_BLUE, LIGHT_MAGENTA, LIGHT_CYAN, WHITE,
)


def xterm_resources() -> list[str]:
    """xterm -xrm arguments that set the palette above, its default colours included."""
    def hex_colour(colour):
        return "#" + "".join(f"{channel:02x}" for channel in colour)

    resources = [f"XTerm*color{index}: {hex_colour(colour)}"
                 for index, colour in enumerate(TERMINAL_COLOURS)]
    resources += [f"XTerm*foreground: {hex_colour(LIGHT_GREY)}",
                  f"XTerm*background: {hex_colour(BLACK)}"]
    return [argument for resource in resources for argument in ("-xrm", resource)]
