// The game-sized surface all drawing goes to.
#pragma once

// Creates gRenderTarget; a failure is fatal.
void CreateGameRenderTarget();
