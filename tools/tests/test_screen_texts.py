"""The screen-text table: complete in both languages, used by the generator, and loud when a text
is missing."""

import re
import unittest

from city.catalogue import SHAPES
from city.scene import make_scene
from city.texts import TEXTS_FILE, ScreenTextError, ScreenTexts, shape_text_id

HEBREW_LETTER = re.compile("[\u05d0-\u05ea]")


def table_entries():
    import json
    return json.loads(TEXTS_FILE.read_text(encoding="utf-8"))


class TableTest(unittest.TestCase):
    def test_every_entry_has_english_and_hebrew(self):
        texts = ScreenTexts.load()
        for text_id in texts.ids():
            with self.subTest(id=text_id):
                english, hebrew = texts.en(text_id), texts.he(text_id)
                self.assertTrue(english.strip())
                self.assertTrue(hebrew.strip())
                self.assertIsNone(HEBREW_LETTER.search(english), "Hebrew letters in the English text")
                self.assertIsNotNone(HEBREW_LETTER.search(hebrew), "no Hebrew letter in the Hebrew text")

    def test_the_generator_asks_only_for_ids_in_the_table_and_for_all_of_them(self):
        texts = ScreenTexts.load()
        make_scene(texts)   # raises ScreenTextError, naming the id, on a missing text
        self.assertEqual(set(texts.ids()) - texts.asked, set(), "entries nothing uses")

    def test_shape_captions_in_hebrew_match_the_stored_mission_names(self):
        # The captions are written in reading order; in visual order each shape's name must be the
        # one inside the stored level-chooser name ("רודכ" in "רודכ רוציל").
        texts = ScreenTexts.load()
        for shape in SHAPES:
            with self.subTest(shape=shape):
                self.assertIn(texts.he(shape_text_id("shape_caption", shape)),
                              texts.he(shape_text_id("mission_name", shape)).split(" "))


class MissingTextTest(unittest.TestCase):
    def assert_names(self, error, *words):
        for word in words:
            self.assertIn(word, str(error.exception))

    def test_a_missing_id_or_language_names_both(self):
        texts = ScreenTexts([{"id": "push_text", "en": "Push"}, {"id": "boat_title", "he": "ריבעהל"}])
        with self.assertRaises(ScreenTextError) as e:
            texts.he("push_text")
        self.assert_names(e, '"push_text"', "he")
        with self.assertRaises(ScreenTextError) as e:
            texts.en("boat_title")
        self.assert_names(e, '"boat_title"', "en")
        with self.assertRaises(ScreenTextError) as e:
            texts.en("race_finish")
        self.assert_names(e, '"race_finish"', "en")
        with self.assertRaises(ScreenTextError) as e:
            ScreenTexts([{"id": "push_text", "en": "Push", "he": ""}]).he("push_text")
        self.assert_names(e, '"push_text"', "he")

    def test_the_generator_stops_at_a_text_the_table_lacks(self):
        for dropped in ("boat_title", "mission_name.torus", "avatar_name.runner", "intro_title"):
            with self.subTest(dropped=dropped):
                entries = [e for e in table_entries() if e["id"] != dropped]
                with self.assertRaises(ScreenTextError) as e:
                    make_scene(ScreenTexts(entries))
                self.assert_names(e, f'"{dropped}"')

    def test_badly_formed_tables_are_refused(self):
        for entries in ([{"en": "Push", "he": "ץוחלל"}],
                        [{"id": "a", "en": "A", "he": "א"}, {"id": "a", "en": "B", "he": "ב"}],
                        [{"id": "a", "en": "A", "he": "א", "he_logical": "א"}],
                        [{"id": "a", "en": "A", "hebrew": "א"}],
                        {"id": "a"}):
            with self.subTest(entries=entries):
                with self.assertRaises(ScreenTextError):
                    ScreenTexts(entries)


if __name__ == "__main__":
    unittest.main()
