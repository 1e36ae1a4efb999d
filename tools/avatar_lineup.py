#!/usr/bin/env python3
"""Draws the twelve avatars side by side, offscreen, to look at them: each dressed as the game
dresses it (the player's own pieces, its skin on the body and on its one extra piece), in a pose
given by the animator parameters the game sets.

    tools/avatar_lineup.py OUT.png [--pose idle|walk|run|push|wave|sit|gestures|mixed]
                           [--exe build/shapetown] [--view front|side|back] [--only N]

The scene and its script are written beside OUT.png (OUT.scene/); the skins are the ones
tools/make_skins.py painted under assets/textures/skins/.
"""
import argparse
import json
import subprocess
import sys
from pathlib import Path

sys.dont_write_bytecode = True
TOOLS = Path(__file__).resolve().parent
sys.path.insert(0, str(TOOLS))
from city.characters import humanoid_animator  # noqa: E402
from city.common import REPO_ROOT, mesh, obj  # noqa: E402
from city.player import avatar_pieces  # noqa: E402

NAMES = ["Ethan", "Footballer", "Shopkeeper", "Tourist", "Nerd", "Mountie", "Hippie", "Biker", "Grandpa",
         "Luchador", "Prisoner", "Runner"]
# The extra piece of each avatar, by child index (GameController::extra_piece_by_avatar).
EXTRA_PIECE = [-1, 6, 14, 15, 11, 11, 9, 1, 2, 10, -1, -1]
GESTURES = ["Dance_b", "Hands_On_Hips_b", "Cross_Arms_b", "Check_Time_b", "Wipe_Mouth_b", "Wave_b"]
SPACING = 1.1


def skin(i):
    return f"skin/avatar_{i:02d}"


def avatar(i, x, yaw=0):
    children = avatar_pieces()
    extras = {index for index in EXTRA_PIECE if index >= 0}
    for index, child in enumerate(children):
        if index == 0 or index == EXTRA_PIECE[i]:
            child.pop("active", None)
        elif index in extras:
            child["active"] = False
        for c in child.get("components", []):
            if c["type"] == "MeshRenderer":
                c["texture"] = skin(i)
    return obj(f"Avatar_{i:02d}", position=(x, 0, 0), rotation=(0, yaw, 0), components=[humanoid_animator()],
               children=children)


def pose_commands(i, pose):
    name = f"Avatar_{i:02d}"
    if pose == "walk":
        return [f"call {name}.Animator.SetFloat Speed_f 0.1"]
    if pose == "run":
        return [f"call {name}.Animator.SetFloat Speed_f 0.5"]
    if pose == "push":
        return [f"call {name}.Animator.SetFloat Speed_f 0.1", f"call {name}.Animator.SetBool Pushing_b true"]
    if pose == "wave":
        return [f"call {name}.Animator.SetBool Wave_b true"]
    if pose == "sit":
        return [f"call {name}.Animator.SetBool Sitting_b true"]
    if pose == "gestures":
        return [f"call {name}.Animator.SetBool {GESTURES[i % len(GESTURES)]} true"]
    if pose == "mixed":
        mixed = ["idle", "walk", "run", "push", "wave", "sit"]
        return pose_commands(i, mixed[i % len(mixed)]) if mixed[i % len(mixed)] != "idle" else []
    return []


def main(argv):
    ap = argparse.ArgumentParser()
    ap.add_argument("out")
    ap.add_argument("--pose", default="idle")
    ap.add_argument("--exe", default=str(REPO_ROOT / "build/shapetown"))
    ap.add_argument("--view", default="front")
    ap.add_argument("--only", type=int, default=None)
    ap.add_argument("--seconds", type=float, default=1.3)
    ap.add_argument("--size", default="1800x560")
    args = ap.parse_args(argv[1:])

    out = Path(args.out).resolve()
    root = out.with_suffix(".scene")
    (root / "scenes").mkdir(parents=True, exist_ok=True)
    textures = root / "textures"
    if not textures.exists():
        textures.symlink_to(REPO_ROOT / "assets/textures")

    which = [args.only] if args.only is not None else list(range(12))
    xs = {i: ((len(which) - 1) / 2 - k) * SPACING for k, i in enumerate(which)}  # Ethan on the left, seen from the front
    width = max(xs.values()) - min(xs.values()) + SPACING
    distance = max(2.6, width * 0.62)
    eye_y = 1.05 if args.only is None else 1.1
    # The camera stands in front of the row; the avatars turn to show it their front, right side or back.
    camera = obj("Camera", position=(0, eye_y, distance), rotation=(4, 180, 0),
                 components=[{"type": "Camera", "fieldOfView": 40 if args.only is None else 30}])
    yaw = {"front": 0, "side": -90, "back": 180}[args.view]
    world = [
        obj("Sun", position=(0, 20, 0), rotation=(50, 160, 0),
            components=[{"type": "Light", "color": [1.0, 0.95, 0.84], "intensity": 0.55, "shadows": True, "shadowStrength": 0.6}]),
        obj("Sky", components=[{"type": "Environment", "skyColor": [0.28, 0.58, 0.96], "horizonColor": [0.78, 0.9, 1.0],
                                "ambientSky": [0.64, 0.68, 0.76], "ambientGround": [0.56, 0.52, 0.44]}]),
        obj("Ground", position=(0, -0.05, 0), components=[mesh("box", (40, 0.1, 20), (0.55, 0.75, 0.45))]),
        obj("Bench", position=(0, 0.18, -0.3), components=[mesh("box", (40, 0.36, 0.5), (0.6, 0.45, 0.3))])
        if args.pose == "sit" and args.view == "front" else None,
        camera,
    ]
    world = [o for o in world if o]
    world += [avatar(i, xs[i], yaw) for i in which]
    scene = {"assets": {"clips": [], "textures": [{"name": skin(i), "file": f"textures/skins/avatar_{i:02d}.png"} for i in range(12)]},
             "templates": {}, "world": world}
    scene_file = root / "scenes/lineup.json"
    scene_file.write_text(json.dumps(scene, indent=1))
    script = root / "lineup.script"
    lines = [f"0.05 {command}" for i in which for command in pose_commands(i, args.pose)]
    script.write_text("\n".join(lines) + "\n")
    w, h = args.size.split("x")
    command = [args.exe, "--offscreen", "--scene", str(scene_file), "--seconds", str(args.seconds), "--script", str(script),
               "--screenshot", str(out), "--window", f"{w}x{h}"]
    result = subprocess.run(command, capture_output=True, text=True)
    if result.returncode != 0:
        print(result.stdout + result.stderr, file=sys.stderr)
        return result.returncode
    print(f"avatar_lineup: wrote {out}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
