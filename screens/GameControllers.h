// Registers every controller class of the game with the engine, and the resets of their
// process-wide statics. Call once before loading a scene.
#pragma once

void registerGameControllers();
