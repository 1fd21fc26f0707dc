// SPDX-License-Identifier: GPL-3.0-or-later
#include "audio/sons.h"

#include "systeme/diag.h"

#include "audio/bibliotheque.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

Mix_Chunk* gmS = nullptr;
Mix_Music* musique_titre = nullptr;

namespace {

// SDL_mixer serialises its own playback, but not our two pointers and the
// open flag: without this lock a shut-down on the UI thread could free gmS
// while the round thread hands it to Mix_PlayChannel. No SDL_mixer hook
// calls back into this file, so holding it across mixer calls cannot
// deadlock with the mixing thread. It is never held while the audio starts:
// SDL_Init also connects to the session and system buses, and a bus that
// does not answer holds it for 25 s per bus; the round and the close, which
// take this lock, must not wait for that.
std::mutex verrou;
// Signalled when a start ends, for couper_audio.
std::condition_variable demarrage_fini;
// The mixer and its device are open.
bool ouvert = false;
// couper_son has silenced everything; the device is still open.
bool coupe = false;
// A start is under way outside the lock.
bool demarrage = false;
// couper_audio was asked for while a start was under way: whoever ends the
// start closes what it opened.
bool fermeture_attendue = false;
// The title music was asked for before the audio was open: the game starts
// the audio after its first frame, and asks for the music with that frame.
bool musique_attendue = false;

// About 23 ms of sound: large enough not to crackle on a busy desktop,
// small enough that the round-start sound is heard with the countdown.
constexpr int taille_tampon = 1024;

void avertir(const char* quoi) {
    systeme::signaler(std::string("son indisponible (") + quoi + ") : " + sdl::SDL_GetError());
}

// Under the lock. With both cues freed, no later request has anything to
// play: the mixer, still open, mixes silence.
void taire() {
    if (!ouvert)
        return;
    // Both halts wait for the mixing callback in progress: when they return,
    // the next buffer the device gets is silence.
    sdl::Mix_HaltChannel(-1);
    sdl::Mix_HaltMusic();
    sdl::Mix_FreeMusic(musique_titre);
    musique_titre = nullptr;
    sdl::Mix_FreeChunk(gmS);
    gmS = nullptr;
    coupe = true;
}

// Under the lock. SDL's audio thread sleeps out two buffers "to drain"
// before closing the device lets go of it, some 50 to 70 ms: this is why
// the game's shut-down only silences (couper_son) and leaves the device to
// the end of the process.
void fermer() {
    sdl::Mix_CloseAudio();
    sdl::Mix_Quit();
    sdl::SDL_Quit();
    ouvert = false;
    coupe = false;
}

// What a start opened, handed over under the lock once it is all there.
struct Ouverture {
    bool ouvert = false;
    Mix_Music* musique = nullptr;
    Mix_Chunk* son = nullptr;
};

// The slow part of a start, outside the lock: the libraries, SDL, the
// device and the two cues.
Ouverture ouvrir() {
    Ouverture o;
    std::string raison;
    if (!sdl::charger(raison)) {
        systeme::signaler("son indisponible (SDL audio) : " + raison);
        return o;
    }
    // SDL would otherwise turn SIGINT and SIGTERM into events that nobody
    // reads here, and the game would no longer stop when asked to.
    sdl::SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (sdl::SDL_Init(SDL_INIT_AUDIO) != 0) {
        avertir("SDL audio");
        sdl::SDL_Quit();
        return o;
    }
    // Loads the MP3 decoder up front; should it be missing, loading the
    // music below fails and says so.
    sdl::Mix_Init(MIX_INIT_MP3);
    if (sdl::Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS,
                           taille_tampon) != 0) {
        avertir("sortie audio");
        sdl::Mix_Quit();
        sdl::SDL_Quit();
        return o;
    }
    o.ouvert = true;
    o.musique = sdl::Mix_LoadMUS("Audio/music.mp3");
    if (!o.musique)
        avertir("Audio/music.mp3");
    // Opened apart from the decoding so that a missing file is reported as
    // such, not as the decoder's complaint about a null source.
    SDL_RWops* wav = sdl::SDL_RWFromFile("Audio/gmSound.wav", "rb");
    o.son = wav ? sdl::Mix_LoadWAV_RW(wav, 1) : nullptr;
    if (!o.son)
        avertir("Audio/gmSound.wav");
    return o;
}

} // namespace

void demarrer_audio() {
    {
        std::lock_guard garde(verrou);
        if (demarrage || (ouvert && !coupe))
            return;
        // Started again after a shut-down (the tests do; the game never
        // does): from a closed device, as the first time.
        if (ouvert)
            fermer();
        demarrage = true;
    }
    const Ouverture o = ouvrir();
    {
        std::lock_guard garde(verrou);
        demarrage = false;
        ouvert = o.ouvert;
        musique_titre = o.musique;
        gmS = o.son;
        // A shut-down asked for during the start applies to what it opened.
        if (coupe) {
            coupe = false;
            taire();
        } else if (musique_attendue && musique_titre) {
            sdl::Mix_PlayMusic(musique_titre, 0);
        }
        musique_attendue = false;
        if (fermeture_attendue && ouvert)
            fermer();
        fermeture_attendue = false;
    }
    demarrage_fini.notify_all();
}

void demarrer_audio_en_fond() {
    std::thread([] {
        demarrer_audio();
        finir_fil_audio();
    }).detach();
}

void finir_fil_audio() {
    // Set only once the libraries were found; before that SDL kept nothing.
    if (sdl::SDL_TLSCleanup)
        sdl::SDL_TLSCleanup();
}

void jouer_musique() {
    std::lock_guard garde(verrou);
    // 0 loops: played once, then silence (SDL_mixer also reads 1 as once).
    if (ouvert && musique_titre)
        sdl::Mix_PlayMusic(musique_titre, 0);
    else if (!ouvert)
        musique_attendue = true;
}

void arreter_musique() {
    std::lock_guard garde(verrou);
    musique_attendue = false;
    if (ouvert)
        sdl::Mix_HaltMusic();
}

void jouer_gmS() {
    std::lock_guard garde(verrou);
    // -1: the first free channel; when all are busy the cue is skipped.
    if (ouvert && gmS)
        sdl::Mix_PlayChannel(-1, gmS, 0);
}

void couper_son() {
    std::lock_guard garde(verrou);
    musique_attendue = false;
    if (demarrage)
        coupe = true;
    taire();
}

bool couper_audio() {
    std::unique_lock garde(verrou);
    musique_attendue = false;
    // A start under way normally ends within a second; one that a bus holds
    // up is left to close what it opens itself.
    if (!demarrage_fini.wait_for(garde, std::chrono::seconds(2), [] { return !demarrage; })) {
        coupe = true;
        fermeture_attendue = true;
        return false;
    }
    if (ouvert) {
        taire();
        fermer();
    }
    return true;
}
