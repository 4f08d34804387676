"""The worker's query and answer texts as the Python tests read and write them."""

import re


def attribute(text, name):
    """The value of the first attribute name="…" of an answer, or None."""
    match = re.search(rf'\b{name}="([^"]*)"', text)
    return match.group(1) if match else None


def quoted(param):
    """A parameter of a standing worker's query line: in double quotes when it holds a space."""
    return f'"{param}"' if " " in param else param
