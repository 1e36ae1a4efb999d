// The program's entry point, included by the file that defines main().
//
// On a desktop the system calls main() and this header changes nothing. On Android SDL's Java
// activity loads the game as a shared library and calls SDL_main(), which SDL_main.h makes of
// main() there, with C linkage (see docs/android.md).
#pragma once

#include <SDL_main.h>
