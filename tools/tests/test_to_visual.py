"""to_visual: Hebrew in reading order to the visual order the game stores and draws."""

import unittest

from city.texts import ScreenTexts, to_visual


class ToVisualTest(unittest.TestCase):
    # (reading order, visual order)
    CASES = [
        ("", ""),
        ("שלום", "םולש"),
        ("ליצור כדור", "רודכ רוציל"),
        ("עיר הצורות", "תורוצה ריע"),
        ("כדור.", ".רודכ"),                              # the full stop ends up on the left
        ("שורה א\nשורה ב", "א הרוש\nב הרוש"),            # each line on its own, lines in order
        ("א\n", "א\n"),
        ("\n\nב", "\n\nב"),
        ("יש 12 מקצועות", "תועוצקמ 12 שי"),              # a number keeps its digits in order
        ("6", "6"),
        ("2024", "2024"),
        ("בעל 6 ו-12", "12-ו 6 לעב"),                    # two numbers swap places, each intact
        ("12 34", "34 12"),
        ("abc", "cba"),
    ]

    def test_cases(self):
        for reading, visual in self.CASES:
            with self.subTest(reading=reading):
                self.assertEqual(to_visual(reading), visual)
                self.assertEqual(to_visual(visual), reading, "to_visual is its own inverse")

    def test_a_stored_description_back_and_forth(self):
        # The cube's description as the game stores it (visual order, with the numbers 6, 8 and 12
        # that a plain reversal would turn into 6, 8 and 21), against its text as one reads it.
        stored = ScreenTexts.load().he("shape_description.cube")
        reading = ("קובייה היא פאון משוכלל בעל 6 פאות\n"
                   "ריבועיות הניצבות כל אחת לכל שכנותיה\n"
                   "לקובייה יש 8 קודקודים\n"
                   "ו- 12 מקצועות שווים באורכם.")
        self.assertEqual(to_visual(reading), stored)
        self.assertEqual(to_visual(stored), reading)


if __name__ == "__main__":
    unittest.main()
