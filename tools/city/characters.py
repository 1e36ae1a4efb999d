"""The people of the game on the engine's humanoid rig: the animator that plays its clips from the
game's parameters, the skinned pieces a character wears, and the objects kept on its bones.

The rig, its clips and its wardrobe of parts are the engine's (src/platform/animation/
humanoid_rig.hpp); a skin texture (tools/make_skins.py) dresses the body and every piece it wears.
"""

from .common import mesh, num, obj

RIG = "humanoid"

# The clips of the blend on "Speed_f", from standing to running.
SPEED_PARAMETER = "Speed_f"
SPEED_CLIPS = ["idle", "walk", "run"]

# The avatar's "Speed_f" is its step per frame (Parts of the player: the keyboard's walk is
# `speed` 0.1 and its run 0.4; the stick walks from 0.225 to 0.525 and runs above): fully walking
# at 0.1, fully running at 0.5, a mix between.
AVATAR_SPEEDS = (0.1, 0.5)
# A walker's "Speed_f" is its agent's speed in units per second: a stroll at 1.0, a run at 3.5.
WALKER_SPEEDS = (1.0, 3.5)

# Each bool parameter the game sets and the clip it plays over the walk, in the order they lie
# over one another (the later over the earlier): the pushing of the sides, the walkers' wave, the
# talkers' five gestures (dancing moves the whole body), sitting last, over everything.
LAYERS = [
    ("Pushing_b", "push"),
    ("Wave_b", "wave"),
    ("Hands_On_Hips_b", "hands_on_hips"),
    ("Cross_Arms_b", "cross_arms"),
    ("Check_Time_b", "check_time"),
    ("Wipe_Mouth_b", "wipe_mouth"),
    ("Dance_b", "dance"),
    ("Sitting_b", "sit"),
]
FADE_SECONDS = 0.2


def humanoid_animator(speeds=AVATAR_SPEEDS):
    walk, run = speeds
    return {
        "type": "Animator", "controller": RIG,
        "blendParameter": SPEED_PARAMETER, "blendClips": SPEED_CLIPS, "blendThresholds": [0, num(walk), num(run)],
        "layerParameters": [p for p, _ in LAYERS], "layerClips": [c for _, c in LAYERS],
        "fadeSeconds": num(FADE_SECONDS),
    }


def skinned_piece(name, parts, texture, active=None):
    """A piece of a character bent by its bones: `parts` of the rig's mesh in `texture`. It stands
    at the character's origin (the bones place it)."""
    return obj(name, active=active, components=[mesh("skinned", (1, 1, 1), (1, 1, 1), texture=texture),
                                                 {"type": "SkinnedMesh", "parts": list(parts)}])


# Where the bones' joints stand at rest, for objects kept on them (humanoid_rig.cpp).
BONE_JOINTS = {
    "hips": (0, 0.82, 0), "chest": (0, 1.08, 0), "head": (0, 1.36, 0),
    "hand_l": (-0.245, 0.80, 0), "hand_r": (0.245, 0.80, 0),
    "foot_l": (-0.10, 0.10, 0), "foot_r": (0.10, 0.10, 0),
}
# The middle of the head, where a look-at looks from.
HEAD_CENTER = (0, 1.53, 0)


def bone_anchor(name, bone, position=None):
    """An empty object that follows a bone: something to hold or to look from. It stays where it
    is put against the rig at rest (by default on the bone's joint)."""
    return obj(name, position=position if position is not None else BONE_JOINTS[bone],
               components=[{"type": "BoneAttachment", "bone": bone}])
