/*
 * Holds the one shared DrawState and restores its defaults: no transform or tile, zero offsets,
 * size -1, unit scale, no rotation, blend 0, opaque white corners.
 */
#include "graphics/draw_state.h"

DrawState gDrawState;

void ResetDrawState() {
  gDrawState = DrawState{false,
                         false,
                         0,
                         0,
                         0,
                         0,
                         -1,
                         -1,
                         1.0,
                         1.0,
                         0.0,
                         0,
                         {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu}};
}
