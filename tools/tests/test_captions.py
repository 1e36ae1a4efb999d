"""The captions of the voice lines: broken at spaces into lines that fit the caption strip,
Hebrew put into visual order line by line so the lines still read from the top down, and one
on every voice clip of the scene."""

import unittest

from city.assets import make_assets
from city.captions import CAPTION_LINE_CHARS, break_lines, caption
from city.texts import to_visual


class BreakLinesTest(unittest.TestCase):
    CASES = [
        ("", 10, ""),
        ("Well done!", 10, "Well done!"),
        ("Well done, you did it!", 10, "Well done,\nyou did\nit!"),
        ("a wordthatislongerthanten b", 10, "a\nwordthatislongerthanten\nb"),
        ("one\ntwo three", 10, "one\ntwo three"),
        ("  spaced   out  ", 20, "spaced out"),
    ]

    def test_cases(self):
        for text, width, broken in self.CASES:
            with self.subTest(text=text):
                self.assertEqual(break_lines(text, width), broken)


class CaptionTest(unittest.TestCase):
    LINES = {"voice/en/x": {"text": "Run to the finish line before the time runs out. Ready, set, go!"},
             "voice/he/x": {"text": "רוצו לקו הסיום לפני שהזמן נגמר. למקומות, היכון, צא!"}}

    def test_a_hebrew_caption_is_broken_before_it_is_reversed(self):
        shown = caption("voice/he/x", self.LINES)
        reading = break_lines(self.LINES["voice/he/x"]["text"])
        self.assertEqual(shown, to_visual(reading))
        self.assertEqual(len(shown.split("\n")), len(reading.split("\n")))
        # The first line shown holds the first words read, its first word at the right end.
        self.assertTrue(shown.split("\n")[0].endswith(to_visual("רוצו")))

    def test_an_english_caption_keeps_its_order(self):
        self.assertEqual(caption("voice/en/x", self.LINES), break_lines(self.LINES["voice/en/x"]["text"]))

    def test_a_clip_without_a_line_has_none(self):
        self.assertIsNone(caption("voice/en/y", self.LINES))

    def test_every_voice_clip_of_the_scene_has_a_caption_that_fits(self):
        clips = [c for c in make_assets()["clips"] if c["name"].startswith("voice/")]
        self.assertGreater(len(clips), 70)
        for clip in clips:
            with self.subTest(clip=clip["name"]):
                self.assertTrue(clip.get("caption"))
                self.assertLessEqual(max(len(line) for line in clip["caption"].split("\n")), CAPTION_LINE_CHARS)


if __name__ == "__main__":
    unittest.main()
