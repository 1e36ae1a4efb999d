#!/usr/bin/env python3
"""Checks the source tree's two house rules; exits non-zero naming each break.

1. The engine's floors (docs/architecture.md): a file under src/platform/<folder>/ includes only
   files of its own floor or of floors below it, and nothing of the game.
2. No on-screen text in C++: a string literal holding a non-ASCII character (Hebrew, typographic
   quotes) belongs in assets/texts/screen_texts.json, from where the city generator writes it into
   the scene.

Run from anywhere: tools/check_layers.py [SOURCE_ROOT]
"""
import re
import sys
from pathlib import Path

# Lowest first. A folder may include its own floor and every floor before it.
FLOORS = [
    ["time", "random", "text"],
    ["services"],
    ["scene"],
    ["input"],
    ["gui"],
    ["render"],
    ["audio", "physics", "animation", "ads", "navigation"],
    ["touch"],
    ["runner"],
]
FLOOR_OF = {folder: level for level, folders in enumerate(FLOORS) for folder in folders}

INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# A C++ string literal (plain, u8 or raw strings are rare enough here to take as plain).
LITERAL = re.compile(r'"(?:[^"\\\n]|\\.)*"')


def folder_of(path: Path, platform: Path) -> str:
    rel = path.relative_to(platform)
    return rel.parts[0] if len(rel.parts) > 1 else ""


def check_floors(src: Path) -> list:
    platform = src / "platform"
    problems = []
    for path in sorted(platform.rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h"):
            continue
        folder = folder_of(path, platform)
        if folder not in FLOOR_OF:
            problems.append(f"{path}: the folder '{folder or '(platform root)'}' is on no floor; "
                            "add it to FLOORS here and to docs/architecture.md")
            continue
        for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
            m = INCLUDE.match(line)
            if not m:
                continue
            target = m.group(1)
            parts = target.split("/")
            if parts[0] != "platform":
                if (path.parent / target).exists():
                    continue  # a header beside it
                problems.append(f"{path}:{number}: includes \"{target}\", which is not engine code")
                continue
            other = parts[1] if len(parts) > 2 else ""
            if other not in FLOOR_OF:
                problems.append(f"{path}:{number}: includes \"{target}\", on no floor")
            elif FLOOR_OF[other] > FLOOR_OF[folder]:
                problems.append(f"{path}:{number}: {folder}/ (floor {FLOOR_OF[folder]}) includes "
                                f"\"{target}\" from {other}/ (floor {FLOOR_OF[other]}), a floor above it")
    return problems


def strip_comments(text: str) -> str:
    """Blanks // and /* */ comments, keeping line numbers and string literals."""
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if c == '"':
            m = LITERAL.match(text, i)
            end = m.end() if m else i + 1
            out.append(text[i:end])
            i = end
        elif text.startswith("//", i):
            j = text.find("\n", i)
            i = n if j < 0 else j
        elif text.startswith("/*", i):
            j = text.find("*/", i + 2)
            j = n if j < 0 else j + 2
            out.append("\n" * text.count("\n", i, j))
            i = j
        elif c == "'":
            j = i + 1
            while j < n and text[j] != "'":
                j += 2 if text[j] == "\\" else 1
            out.append(text[i:j + 1])
            i = j + 1
        else:
            out.append(c)
            i += 1
    return "".join(out)


def check_text_literals(src: Path) -> list:
    problems = []
    for path in sorted(src.rglob("*")):
        if path.suffix not in (".hpp", ".cpp", ".h"):
            continue
        code = strip_comments(path.read_text(encoding="utf-8"))
        for number, line in enumerate(code.splitlines(), 1):
            for m in LITERAL.finditer(line):
                if any(ord(ch) > 127 for ch in m.group(0)):
                    problems.append(f"{path}:{number}: a non-ASCII string literal {m.group(0)[:40]}...; "
                                    "on-screen texts live in assets/texts/screen_texts.json")
    return problems


def main() -> int:
    root = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent
    src = root / "src"
    problems = check_floors(src) + check_text_literals(src)
    for p in problems:
        print(p, file=sys.stderr)
    if problems:
        print(f"check_layers: {len(problems)} problem(s)", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
