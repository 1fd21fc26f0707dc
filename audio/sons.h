#pragma once
// The two audio cues over SDL2_mixer. Every call returns at once; when no
// device or file could be had, the cue is silent and the game goes on.

// Starts SDL audio, opens the mixer, loads Audio/music.mp3 then
// Audio/gmSound.wav (relative to the working directory).
void demarrer_audio();
// Title music from its beginning, once.
void jouer_musique();
// Halts the title music; nothing when it is not playing.
void arreter_musique();
// The round-start sound gmS, once, on a free channel.
void jouer_gmS();
// Stops every sound, frees both cues, closes the mixer, quits SDL.
void couper_audio();
