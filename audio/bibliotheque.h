// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SDL2 and SDL2_mixer, loaded when the audio starts rather than with the
// program: with the decoders SDL2_mixer brings along they are some forty
// libraries, as long to load as Qt itself, and the game's first frame needs
// none of them. The audio thread loads them once the first frame is out.
//
// Each function the audio uses is reached as sdl::NAME, with SDL's own type.
#include <SDL.h>
#include <SDL_mixer.h>

#include "systeme/bibliotheques.h"

#include <string>

#define ZENTIRO_FONCTIONS_SDL(F)                                                             \
    F(SDL_GetError) F(SDL_SetHint) F(SDL_Init) F(SDL_Quit) F(SDL_RWFromFile) F(Mix_Init)   \
    F(Mix_Quit) F(Mix_OpenAudio) F(Mix_CloseAudio) F(Mix_LoadMUS) F(Mix_LoadWAV_RW)        \
    F(Mix_FreeMusic) F(Mix_FreeChunk) F(Mix_PlayMusic) F(Mix_HaltMusic) F(Mix_PlayChannel) \
    F(Mix_HaltChannel) F(SDL_TLSCleanup)

namespace sdl {

ZENTIRO_FONCTIONS_SDL(ZENTIRO_DECLARER_FONCTION)

// Loads both libraries and finds every function, once; later calls return
// the first answer. False, with the loader's reason in erreur, when any of
// it is missing. Safe from any thread.
bool charger(std::string& erreur);

}  // namespace sdl
