"""The city scene's generator, by area: each module writes the part of the scene that the game
folder of the same name uses (shell, player, shapes, missions, city life), on top of the shared
building blocks (common), the city's layout (places, ground, buildings, furniture, world), the
assets and the on-screen texts. scene.make_scene() puts them together; tools/make_city.py writes it.
"""
