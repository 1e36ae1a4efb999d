"""What the game holds, by index: the shape and action missions, and how many there are of the
things the game counts (avatars, levels, hidden shapes, cube kinds, ambient effects)."""

# Shape missions, by index (PlayerController.mission).
SHAPES = ["Sphere", "Cylinder", "Cone", "Torus", "Pyramid", "Prism", "Cube"]
SHAPE_MESHES = ["sphere", "cylinder", "cone", "torus", "pyramid", "prism", "box"]
SHAPE_COLOURS = [(0.9, 0.25, 0.25), (0.25, 0.45, 0.9), (0.95, 0.6, 0.15), (0.6, 0.3, 0.8),
                 (0.95, 0.85, 0.2), (0.3, 0.75, 0.35), (0.2, 0.75, 0.8)]

# Action missions, by index (PlayerController.missionAction): template name and tag.
ACTION_MISSIONS = [
    ("MissionBowling", "missionBowling"), ("MissionGulot", "missionGulot"),
    ("MissionFindPyramids", "missionFindPyramids"), ("MissionFindPrisms", "missionFindPrisms"),
    ("MissionRun", "missionRun"), ("MissionBoat", "missionBoat"),
    ("MissionBuildingCubes", "missionBuildingCubes"),
]

# The avatars, by index (GameController.avatar); their names are screen texts "avatar_name.<id>".
AVATARS = ["ethan", "footballer", "shopkeeper", "tourist", "nerd", "mountie", "hippie", "biker", "grandpa",
           "luchador", "prisoner", "runner"]
AVATAR_COUNT = len(AVATARS)
LEVEL_COUNT = 7
FIND_COUNT = 4          # pyramids and prisms to find
BUILD_CUBE_KINDS = 8    # the cube kinds of the building mission
ENVIROMENTAL_COUNT = 6
