// The recorded 2D render state that every frame starts from.
#pragma once

// Records gStateBlock2D; a failure to record is fatal.
void Create2DStateBlock();
