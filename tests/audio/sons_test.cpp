// SPDX-License-Identifier: GPL-3.0-or-later
// The audio cues over SDL's dummy driver: every operation in every order,
// from two threads, with files present, missing or broken, and no device.
#include "commun/capture.h"
#include "audio/sons.h"
#include "commun/acces.h"
#include "commun/dossier.h"

#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <thread>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// MPEG-1 layer III frames, 128 kbit/s, 44.1 kHz, mono, whose side
// information is all zero: a decoder turns each into 1152 silent samples.
std::string mp3_silencieux(int trames) {
    std::string trame(417, '\0');
    trame[0] = '\xFF';
    trame[1] = '\xFB';
    trame[2] = '\x90';
    trame[3] = '\xC4';
    std::string s;
    for (int i = 0; i < trames; ++i)
        s += trame;
    return s;
}

// A 16-bit mono WAV of a 440 Hz tone.
std::string wav_bip(double secondes) {
    const std::uint32_t freq = 22050, n = static_cast<std::uint32_t>(secondes * freq);
    std::string s;
    auto mot = [&](std::uint32_t v, int octets) {
        for (int i = 0; i < octets; ++i)
            s += static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    s += "RIFF";
    mot(36 + 2 * n, 4);
    s += "WAVEfmt ";
    mot(16, 4);
    mot(1, 2); // PCM
    mot(1, 2); // mono
    mot(freq, 4);
    mot(2 * freq, 4);
    mot(2, 2);
    mot(16, 2);
    s += "data";
    mot(2 * n, 4);
    for (std::uint32_t i = 0; i < n; ++i)
        mot(static_cast<std::uint16_t>(static_cast<std::int16_t>(
                8000 * std::sin(2 * std::numbers::pi * 440 * i / freq))),
            2);
    return s;
}

int lignes_zentiro(const std::string& erreurs) {
    int n = 0;
    for (std::size_t debut = 0; debut < erreurs.size();) {
        n += erreurs.compare(debut, 10, "Zentiro : ") == 0;
        const auto fin = erreurs.find('\n', debut);
        debut = fin == std::string::npos ? erreurs.size() : fin + 1;
    }
    return n;
}

// Runs a test in a working directory of its own, as the game runs in run/.
class Sons : public testing::Test {
protected:
    void SetUp() override {
        fs::create_directory(dossier.chemin() / "Audio");
        avant = fs::current_path();
        fs::current_path(dossier.chemin());
    }
    void TearDown() override {
        couper_audio();
        fs::current_path(avant);
    }
    void poser(const std::string& musique, const std::string& bip) {
        ecrire(dossier / "Audio/music.mp3", musique);
        ecrire(dossier / "Audio/gmSound.wav", bip);
    }
    // Every operation, each twice, before anything is open or after shut-down.
    static void tout_sans_effet() {
        couper_son();
        jouer_musique();
        arreter_musique();
        jouer_gmS();
        jouer_gmS();
        arreter_musique();
        jouer_musique();
        couper_audio();
        couper_audio();
        EXPECT_FALSE(essai::audio_ouvert());
        EXPECT_EQ(gmS, nullptr);
        EXPECT_EQ(musique_titre, nullptr);
    }

    DossierTemporaire dossier;
    fs::path avant;
};

TEST_F(Sons, ChaqueOperationDansChaqueOrdre) {
    poser(mp3_silencieux(200), wav_bip(0.3));
    tout_sans_effet(); // nothing open yet

    essai::capturer_erreurs();
    demarrer_audio();
    demarrer_audio(); // already open: nothing
    EXPECT_EQ(essai::erreurs_capturees(), "");
    ASSERT_TRUE(essai::audio_ouvert());
    ASSERT_NE(musique_titre, nullptr);
    ASSERT_NE(gmS, nullptr);
    // The mixer reads our frames as MP3: 200 frames of 1152 samples.
    EXPECT_EQ(Mix_GetMusicType(musique_titre), MUS_MP3);
    EXPECT_NEAR(Mix_MusicDuration(musique_titre), 200 * 1152 / 44100.0, 0.05);

    arreter_musique(); // stop before play
    EXPECT_FALSE(Mix_PlayingMusic());
    jouer_musique();
    jouer_musique(); // twice: starts again from the beginning
    EXPECT_TRUE(Mix_PlayingMusic());
    arreter_musique();
    EXPECT_FALSE(Mix_PlayingMusic()); // silent when the call returns
    arreter_musique();

    jouer_gmS();
    jouer_gmS(); // two rounds in a row: mixed on two channels
    EXPECT_EQ(Mix_Playing(-1), 2);
    jouer_musique();
    couper_audio(); // while both play
    tout_sans_effet();

    // The close request's shut-down: silent when the call returns, and
    // silent for good, though the mixer stays open until couper_audio.
    demarrer_audio();
    jouer_musique();
    jouer_gmS();
    ASSERT_TRUE(Mix_PlayingMusic());
    couper_son();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_EQ(gmS, nullptr);
    EXPECT_EQ(musique_titre, nullptr);
    jouer_musique();
    jouer_gmS();
    EXPECT_FALSE(Mix_PlayingMusic());
    EXPECT_EQ(Mix_Playing(-1), 0);
    EXPECT_TRUE(essai::audio_ouvert());
    couper_son();
    // Started again after it (the tests do): afresh, cues and all.
    demarrer_audio();
    jouer_musique();
    EXPECT_TRUE(Mix_PlayingMusic());
    couper_son();
    couper_audio();
    tout_sans_effet();

    demarrer_audio(); // the tests reopen; the game never does
    EXPECT_TRUE(essai::audio_ouvert());
    EXPECT_NE(gmS, nullptr);
}

TEST_F(Sons, LaMusiqueNeJoueQuUneFois) {
    poser(mp3_silencieux(20), wav_bip(0.1)); // about half a second
    demarrer_audio();
    ASSERT_NE(musique_titre, nullptr);
    jouer_musique();
    ASSERT_TRUE(Mix_PlayingMusic());
    // The dummy driver plays in real time; the track ends by itself and
    // does not come back.
    const auto limite = std::chrono::steady_clock::now() + 10s;
    while (Mix_PlayingMusic() && std::chrono::steady_clock::now() < limite)
        std::this_thread::sleep_for(10ms);
    EXPECT_FALSE(Mix_PlayingMusic());
    std::this_thread::sleep_for(700ms);
    EXPECT_FALSE(Mix_PlayingMusic());
    jouer_musique(); // and plays again on request
    EXPECT_TRUE(Mix_PlayingMusic());
}

TEST_F(Sons, ManqueDeuxFichiersSilencieuxEtDeuxAvertissements) {
    struct Cas {
        const char* nom;
        bool poser;
        std::string musique, bip;
    };
    const Cas cas[] = {
        {"absents", false, "", ""},
        {"illisibles", true, "Ceci n'est pas de la musique.", "RIFF pas un son"},
        {"vides", true, "", ""},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.nom);
        if (c.poser)
            poser(c.musique, c.bip);
        essai::capturer_erreurs();
        demarrer_audio();
        const std::string erreurs = essai::erreurs_capturees();
        EXPECT_TRUE(essai::audio_ouvert());
        EXPECT_EQ(musique_titre, nullptr);
        EXPECT_EQ(gmS, nullptr);
        // Our own lines only: libmpg123 adds notes of its own about the
        // frames it could not read.
        EXPECT_EQ(lignes_zentiro(erreurs), 2) << erreurs;
        EXPECT_NE(erreurs.find("Zentiro : son indisponible (Audio/music.mp3) : "),
                  std::string::npos) << erreurs;
        EXPECT_NE(erreurs.find("Zentiro : son indisponible (Audio/gmSound.wav) : "),
                  std::string::npos) << erreurs;
        jouer_musique();
        jouer_gmS();
        arreter_musique();
        EXPECT_EQ(Mix_Playing(-1), 0);
        couper_audio();
        tout_sans_effet();
    }
}

TEST_F(Sons, SansPeripheriqueLeJeuResteMuet) {
    poser(mp3_silencieux(20), wav_bip(0.1));
    // No driver at all fails at SDL's start; the disk driver asked to write
    // where no file can be made starts, and then refuses to open its output.
    struct Cas {
        const char* pilote;
        const char* fichier;
        const char* ligne;
    };
    const Cas cas[] = {
        {"absent", nullptr, "Zentiro : son indisponible (SDL audio) : "},
        {"disk", "/dossier-absent/sortie.raw", "Zentiro : son indisponible (sortie audio) : "},
    };
    const char* pilote = SDL_getenv("SDL_AUDIODRIVER");
    const std::string ancien = pilote ? pilote : "";
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.pilote);
        setenv("SDL_AUDIODRIVER", c.pilote, 1);
        if (c.fichier) setenv("SDL_DISKAUDIOFILE", c.fichier, 1);
        essai::capturer_erreurs();
        demarrer_audio();
        const std::string erreurs = essai::erreurs_capturees();
        unsetenv("SDL_DISKAUDIOFILE");
        EXPECT_FALSE(essai::audio_ouvert());
        EXPECT_EQ(std::count(erreurs.begin(), erreurs.end(), '\n'), 1) << erreurs;
        EXPECT_EQ(lignes_zentiro(erreurs), 1) << erreurs;
        EXPECT_EQ(erreurs.rfind(c.ligne, 0), 0u) << erreurs;
        tout_sans_effet();
    }
    if (pilote)
        setenv("SDL_AUDIODRIVER", ancien.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
}

TEST_F(Sons, ManchesEtArretDepuisDeuxFils) {
    // The round thread plays gmS while the UI thread stops the music, shuts
    // the audio down and (here only) opens it again.
    poser(mp3_silencieux(50), wav_bip(0.05));
    demarrer_audio();
    std::atomic<bool> fini = false;
    std::thread manche([&] {
        while (!fini) {
            jouer_gmS();
            std::this_thread::yield();
        }
        finir_fil_audio();
    });
    for (int i = 0; i < 10; ++i) {
        jouer_musique();
        arreter_musique();
        // The round thread keeps asking for gmS: none plays after this.
        couper_son();
        std::this_thread::sleep_for(2ms);
        EXPECT_EQ(Mix_Playing(-1), 0);
        couper_audio();
        EXPECT_FALSE(essai::audio_ouvert());
        demarrer_audio();
        EXPECT_TRUE(essai::audio_ouvert());
    }
    couper_audio();
    fini = true;
    manche.join();
    tout_sans_effet();
}

TEST(SonsDuJeu, LesFichiersDeRunSeDecodent) {
    const char* run = std::getenv("ZENTIRO_RUN");
    if (!run || !fs::exists(fs::path(run) / "Audio/music.mp3") ||
        !fs::exists(fs::path(run) / "Audio/gmSound.wav"))
        GTEST_SKIP() << "run/Audio/music.mp3 ou run/Audio/gmSound.wav absent (ZENTIRO_RUN="
                     << (run ? run : "non défini") << ")";
    const fs::path avant = fs::current_path();
    fs::current_path(run);
    essai::capturer_erreurs();
    demarrer_audio();
    EXPECT_EQ(essai::erreurs_capturees(), "");
    ASSERT_NE(musique_titre, nullptr);
    ASSERT_NE(gmS, nullptr);
    EXPECT_EQ(Mix_GetMusicType(musique_titre), MUS_MP3);
    const double duree = Mix_MusicDuration(musique_titre);
    EXPECT_GT(duree, 1.0);

    // Decoding the whole track into samples proves every frame reads, and
    // that it is not silence.
    int freq = 0, canaux = 0;
    Uint16 format = 0;
    ASSERT_TRUE(Mix_QuerySpec(&freq, &format, &canaux));
    Mix_Chunk* pcm = Mix_LoadWAV("Audio/music.mp3");
    ASSERT_NE(pcm, nullptr) << Mix_GetError();
    const double secondes =
        static_cast<double>(pcm->alen) / (freq * canaux * SDL_AUDIO_BITSIZE(format) / 8);
    EXPECT_NEAR(secondes, duree, 0.1);
    auto audible = [](const Mix_Chunk* c) {
        const auto* e = reinterpret_cast<const std::int16_t*>(c->abuf);
        int max = 0;
        for (Uint32 i = 0; i < c->alen / 2; ++i)
            max = std::max(max, std::abs(static_cast<int>(e[i])));
        return max > 1000;
    };
    EXPECT_TRUE(audible(pcm));
    EXPECT_TRUE(audible(gmS));
    Mix_FreeChunk(pcm);
    couper_audio();
    fs::current_path(avant);
}

} // namespace
