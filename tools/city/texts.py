"""The on-screen texts of the game, in English and Hebrew, from the authored table
assets/texts/screen_texts.json: a list of entries {"id", "en", "he"}.

The game draws every text left to right as stored, so Hebrew is stored in visual order. An entry
gives its Hebrew either as "he", already in visual order (kept byte for byte), or as "he_logical",
in the order it is read and typed, which to_visual() turns into visual order.
"""

import json
import re

from .common import REPO_ROOT

TEXTS_FILE = REPO_ROOT / "assets/texts/screen_texts.json"
LANGUAGES = ("en", "he")

# A run of digits reads left to right inside a Hebrew line, so it moves as one piece.
_DIGITS_OR_CHARACTER = re.compile(r"[0-9]+|.", re.S)


def to_visual(text):
    """Hebrew in reading order to visual order: each line's characters reversed, runs of digits
    kept in reading order, the line breaks and the order of the lines kept. It is its own inverse."""
    return "\n".join("".join(reversed(_DIGITS_OR_CHARACTER.findall(line))) for line in text.split("\n"))


def shape_text_id(group, shape):
    """The id of one shape mission's text in a group of seven: "mission_title.sphere"."""
    return f"{group}.{shape.lower()}"


class ScreenTextError(Exception):
    """A text the generator asks for is not in the table, or the table is not well formed."""


class ScreenTexts:
    """The table by id. It notes every id asked for, so the tests can see which ones are used."""

    def __init__(self, entries, source="the screen-text table"):
        self.source = source
        self.asked = set()
        self._entries = {}
        if not isinstance(entries, list):
            raise ScreenTextError(f"{source}: expected a list of entries")
        for n, entry in enumerate(entries):
            text_id = entry.get("id") if isinstance(entry, dict) else None
            if not isinstance(text_id, str) or not text_id:
                raise ScreenTextError(f"{source}: entry {n} has no id")
            if text_id in self._entries:
                raise ScreenTextError(f'{source}: the id "{text_id}" is given twice')
            if "he" in entry and "he_logical" in entry:
                raise ScreenTextError(f'{source}: "{text_id}" gives both "he" and "he_logical"; give one')
            unknown = set(entry) - {"id", "en", "he", "he_logical"}
            if unknown:
                raise ScreenTextError(f'{source}: "{text_id}" has unknown keys {sorted(unknown)}')
            self._entries[text_id] = entry

    @classmethod
    def load(cls, path=TEXTS_FILE):
        try:
            entries = json.loads(path.read_text(encoding="utf-8"))
        except (OSError, ValueError) as e:
            raise ScreenTextError(f"cannot read the screen texts {path}: {e}") from e
        return cls(entries, str(path))

    def ids(self):
        return list(self._entries)

    def text(self, text_id, language):
        """The text of `text_id` in `language` ("en" or "he"; Hebrew in visual order)."""
        if language not in LANGUAGES:
            raise ScreenTextError(f'screen text "{text_id}": no language "{language}"; the languages are {LANGUAGES}')
        self.asked.add(text_id)
        entry = self._entries.get(text_id)
        if entry is None:
            raise ScreenTextError(f'screen text "{text_id}" ({language}) is not in {self.source}')
        if language == "he" and "he_logical" in entry:
            value = to_visual(entry["he_logical"]) if isinstance(entry["he_logical"], str) else None
        else:
            value = entry.get(language)
        if not isinstance(value, str) or not value:
            wanted = '"he" or "he_logical"' if language == "he" else '"en"'
            raise ScreenTextError(f'screen text "{text_id}" has no {language} text ({wanted}) in {self.source}')
        return value

    def en(self, text_id):
        return self.text(text_id, "en")

    def he(self, text_id):
        return self.text(text_id, "he")
