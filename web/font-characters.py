#!/usr/bin/env python3
"""Prints the characters the web build's font keeps: every character in the game's own texts
(the assets and the sources) and what a player may type into a name or read in another
player's: ASCII and its full-width forms, half-width katakana, and JIS X 0208's symbols, kana
and first-level kanji. Anything else a player types is drawn as the font's missing glyph.

    font-characters.py SOURCE_ROOT > characters.txt
"""
import pathlib
import sys

root = pathlib.Path(sys.argv[1])
folders = ["assets", "engine", "shell", "api", "login", "games", "fortune", "prizes",
           "ranking", "home", "app"]
endings = {".yaml", ".csv", ".svg", ".cpp", ".h"}

chars = set()
for folder in folders:
    for file in (root / folder).rglob("*"):
        if file.suffix in endings and file.is_file():
            chars.update(file.read_text(encoding="utf-8"))

chars.update(chr(c) for c in range(0x20, 0x7F))
chars.update(chr(c) for c in range(0xFF01, 0xFFA0))  # full-width ASCII, half-width katakana
# JIS X 0208 rows 1-8 (symbols, kana, Greek, Cyrillic) and 16-47 (first-level kanji).
for high in list(range(0xA1, 0xA9)) + list(range(0xB0, 0xD0)):
    for low in range(0xA1, 0xFF):
        try:
            chars.add(bytes([high, low]).decode("euc_jp"))
        except UnicodeDecodeError:
            pass

sys.stdout.write("".join(sorted(c for c in chars if c >= " ")))
