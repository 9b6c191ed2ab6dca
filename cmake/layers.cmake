# The layers of the game's code, lowest first. The sources of a layer include headers of
# their own folder and of the layers before it, never of one after it: a layer that must
# tell a higher one something does it through a seam that the program's entry sets. The
# programs on top (main.cpp, check/, commands/) and the tests, benchmarks, fuzz targets
# and tools may include any layer.
set(STORMHALLOW_LAYERS kit store town combat league publish flow sysop)
set(STORMHALLOW_PROGRAM_FOLDERS check commands)
set(STORMHALLOW_FREE_FOLDERS tests bench fuzz tools)
