// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The two audio cues over SDL2_mixer. Every call but demarrer_audio and
// couper_audio returns at once; when no device or file could be had, the
// cue is silent and the game goes on.
// Any call is safe in any order and from any thread (the round thread plays
// gmS while the UI thread may stop the music or shut everything down).

// The mixer's own header rather than a declaration of its types here: the
// music's struct is named _Mix_Music up to SDL2_mixer 2.6 and Mix_Music
// from 2.8 on (Debian 13).
#include <SDL_mixer.h>

// Starts SDL audio, opens the mixer, loads Audio/music.mp3 then
// Audio/gmSound.wav (relative to the working directory), and returns when
// that is done. Each thing that cannot be had writes one warning line to
// stderr. Nothing when already open or being opened, unless couper_son has
// shut it down: then all of it starts afresh. The other calls never wait for
// a start: until it ends, they find the audio closed.
void demarrer_audio();
// demarrer_audio on a thread of its own, which nobody waits for: the game
// may end while a start is held up.
void demarrer_audio_en_fond();
// Last call of a thread of ours that used the audio: SDL keeps its error
// text for each thread that met an error (a cue with no free channel, for
// one), and frees it by itself only for the threads it made.
void finir_fil_audio();
// Title music from its beginning, once. Asked for before demarrer_audio has
// opened the mixer, it starts as soon as the mixer is open, unless
// arreter_musique, couper_son or couper_audio comes first.
void jouer_musique();
// Halts the title music; nothing when it is not playing.
void arreter_musique();
// The round-start sound gmS, once, on a free channel.
void jouer_gmS();
// Shut-down's step: every sound stops at once, both cues are freed, and no
// later request plays anything. Returns at once; the mixer stays open,
// mixing silence, until couper_audio or the end of the process.
void couper_son();
// Silences as above if not done yet, then closes the mixer and its device
// and quits SDL. Closing the device waits out SDL's drain of its buffers.
// A start under way is waited for up to 2 s; past that, the start closes
// what it opened when it ends, and this returns false.
bool couper_audio();

// The loaded cues, null when missing or shut down. Owned by the five
// operations above, which guard them with their own lock: read them only
// from the thread that starts and shuts down the audio.
extern Mix_Chunk* gmS;
extern Mix_Music* musique_titre;
