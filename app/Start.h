// The start of the game, the same for a phone and a desktop: the command line read, the Java
// VM attached on a phone, and the player run.
#pragma once

int twinsightStart(int argc, char* argv[]);
