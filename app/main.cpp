// The program's entry point on every platform: on a phone SDL calls it as SDL_main from its
// activity, on a desktop it is main itself.
#include <SDL_main.h>

#include "app/Start.h"

int main(int argc, char* argv[]) {
    return twinsightStart(argc, argv);
}
