"""The captions of the voice lines: the words of each line (assets/voice/lines.json) as the game
shows them in its caption strip while the line plays.

A caption is broken into lines of at most CAPTION_LINE_CHARS characters, at spaces, before a
Hebrew one is put into visual order, so its lines still read from the top down."""

import json

from .common import REPO_ROOT
from .texts import to_visual

LINES_FILE = REPO_ROOT / "assets/voice/lines.json"
CAPTION_LINE_CHARS = 42


def voice_lines():
    """The voice lines by clip name: {"voice/en/intro_audio": {"text": ...}, ...}."""
    return json.loads(LINES_FILE.read_text(encoding="utf-8"))


def break_lines(text, width=CAPTION_LINE_CHARS):
    """`text` broken at spaces into lines of at most `width` characters (a longer word stands on a
    line of its own); the line breaks already in it are kept."""
    out = []
    for paragraph in text.split("\n"):
        line = ""
        for word in paragraph.split():
            if line and len(line) + 1 + len(word) > width:
                out.append(line)
                line = word
            else:
                line = f"{line} {word}" if line else word
        out.append(line)
    return "\n".join(out)


def caption(clip_name, lines):
    """The caption of a voice clip ("voice/<language>/<field>"), Hebrew in visual order; None
    for a clip without a line."""
    entry = lines.get(clip_name)
    if entry is None:
        return None
    broken = break_lines(entry["text"])
    return to_visual(broken) if clip_name.startswith("voice/he/") else broken
