#pragma once
// The state the game keeps for the whole process, outside any scene: tuning values and globals, the
// profile's caches, the configuration tables, the reporting layer, hooks and listeners, and every
// plain singleton. Objects of a scene and the services attached to the running application die with
// it and need no reset.

/// Puts all of it back as a new process has it. Called between runs in one process (each test case
/// starts from it), when no application is running or before the next one boots.
void ResetGameState();

/// Registers every component type the game's templates and scenes name (the engine's, then each
/// game folder's); the program calls it once at start and the tests' fixtures before they load.
/// Registering again is harmless.
void RegisterGameComponents();
