// chargement-image: the program's main routine on our screen runtime, in a real window.
#include "runtime/session/session.h"

#if CHARGEMENT_SDL_BACKEND
#include "runtime/window/sdl/sdl_backend.h"
#else
#include "runtime/window/headless/headless_backend.h"
#endif

int main(int argc, char** argv) {
#if CHARGEMENT_SDL_BACKEND
  window::sdl_backend backend;
#else
  window::headless_backend backend;
#endif
  session::run(argc, argv, backend);
}
