/*
 * Both caches start empty: no blend mode recorded and no texture bound.
 */
#include "graphics/draw_caches.h"

int32_t gBlendModeCache = kBlendModeUnknown;
IDirect3DTexture9* gBoundTexture = nullptr;
