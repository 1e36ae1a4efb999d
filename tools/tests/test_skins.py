"""The avatars' skins: painted on the rig's own layout, committed as the painter writes them, opaque
wherever a piece must show, and cut away only where a skin means it to be."""

import re
import subprocess
import sys
import tempfile
import unittest
from pathlib import Path

import make_skins
from city.common import REPO_ROOT

RIG_SOURCE = REPO_ROOT / "src/platform/animation/humanoid_rig.cpp"
SKINS = REPO_ROOT / "assets/textures/skins"


def snake(name):
    return re.sub(r"(?<!^)(?=[A-Z])", "_", name).lower()


def painted(index):
    canvas = make_skins.Canvas()
    make_skins.AVATARS[index](canvas)
    return canvas


def alphas(canvas, region):
    x0, y0, x1, y1 = (round(v) for v in canvas.inner(region))
    return {canvas.px[(y * canvas.w + x) * 4 + 3] for y in range(y0, y1) for x in range(x0, x1)}


class SkinsTest(unittest.TestCase):
    def test_the_painter_uses_the_rigs_own_regions(self):
        rows = re.findall(r"\{([0-9.f, ]+)\},\s*// (\w+)", RIG_SOURCE.read_text(encoding="utf-8"))
        rig = {snake(name): tuple(float(v.strip().rstrip("f")) for v in numbers.split(",")) for numbers, name in rows}
        self.assertEqual(rig, make_skins.REGIONS)

    def test_regenerating_gives_the_committed_skins(self):
        with tempfile.TemporaryDirectory() as folder:
            run = subprocess.run([sys.executable, "-B", str(REPO_ROOT / "tools/make_skins.py"), folder],
                                 capture_output=True, text=True)
            self.assertEqual(run.returncode, 0, run.stderr)
            for i in range(len(make_skins.AVATARS)):
                name = f"avatar_{i:02d}.png"
                self.assertTrue((Path(folder) / name).read_bytes() == (SKINS / name).read_bytes(),
                                f"{name} differs from what tools/make_skins.py paints: run it again")

    def test_only_the_nerd_and_the_mountie_cut_away_half_of_their_shared_piece(self):
        nerd, mountie = make_skins.AVATARS.index(make_skins.nerd), make_skins.AVATARS.index(make_skins.mountie)
        for i in range(len(make_skins.AVATARS)):
            with self.subTest(avatar=make_skins.AVATARS[i].__name__):
                canvas = painted(i)
                for region in make_skins.REGIONS:
                    cut = (i == nerd and region == "headwear") or (i == mountie and region == "eyewear")
                    self.assertEqual(alphas(canvas, region), {0} if cut else {255}, region)


if __name__ == "__main__":
    unittest.main()
