// SPDX-License-Identifier: GPL-3.0-or-later
// Listens to what the game played: the raw output that SDL's "disk" audio
// driver wrote, in the mixer's default format (44100 Hz, 16-bit signed
// little-endian, stereo), and tells where the title music starts from its
// beginning and where the round-start sound plays.
//
// Usage: ecoute OUTPUT.raw MUSIC GMSOUND [CLOSE_OFFSET]
//
// MUSIC and GMSOUND are the game's own files, decoded here by SDL_mixer into
// the same format. CLOSE_OFFSET is the size the output file had when the
// close request was sent. Prints, one per line, times in seconds of output:
//   musique T R     the title music starts from its beginning at T (R: the
//                   waveforms' correlation there, 1 for the very same samples)
//   signal T R      the round-start sound starts at T
//   son A B         sound (not silence) from A to B; gaps under 0.25 s joined
//   duree D         the whole output
//   fermeture T     where the close request fell, and
//   son_apres_fermeture S   how much sound came after it
#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int frequence = 44100;
// Envelope frames: about 6 ms.
constexpr int trame = 256;
// Quieter than this, a frame is silence (the mixer writes exact zeros when
// nothing plays).
constexpr double seuil_son = 50.0;

using Signal = std::vector<float>;

// Interleaved stereo 16-bit samples to one mono channel.
Signal mono(const std::uint8_t* octets, std::size_t taille) {
    Signal s(taille / 4);
    for (std::size_t i = 0; i < s.size(); ++i) {
        std::int16_t g, d;
        std::memcpy(&g, octets + 4 * i, 2);
        std::memcpy(&d, octets + 4 * i + 2, 2);
        s[i] = (float(g) + float(d)) / 2.0f;
    }
    return s;
}

Signal decoder(const char* fichier) {
    Mix_Chunk* c = Mix_LoadWAV(fichier);
    if (!c) {
        std::fprintf(stderr, "ecoute : %s illisible : %s\n", fichier, Mix_GetError());
        std::exit(1);
    }
    Signal s = mono(c->abuf, c->alen);
    Mix_FreeChunk(c);
    return s;
}

std::vector<double> enveloppe(const Signal& s) {
    std::vector<double> e(s.size() / trame);
    for (std::size_t f = 0; f < e.size(); ++f) {
        double somme = 0;
        for (int i = 0; i < trame; ++i) somme += double(s[f * trame + i]) * s[f * trame + i];
        e[f] = std::sqrt(somme / trame);
    }
    return e;
}

// Pearson correlation of a[0..n) and b[0..n); 0 when either is flat.
template <class A, class B>
double correlation(const A* a, const B* b, std::size_t n) {
    double sa = 0, sb = 0, saa = 0, sbb = 0, sab = 0;
    for (std::size_t i = 0; i < n; ++i) {
        sa += a[i];
        sb += b[i];
        saa += double(a[i]) * a[i];
        sbb += double(b[i]) * b[i];
        sab += double(a[i]) * b[i];
    }
    const double va = saa - sa * sa / n, vb = sbb - sb * sb / n;
    if (va <= 1e-9 || vb <= 1e-9) return 0;
    return (sab - sa * sb / n) / std::sqrt(va * vb);
}

// Where in the output the first `duree` seconds of ref start: envelopes
// find the candidates, the waveform itself decides, to the sample.
struct Trouve {
    double t, r;
};

std::vector<Trouve> trouver(const Signal& sortie, const std::vector<double>& env_sortie,
                            const Signal& ref, double duree) {
    const std::size_t n = std::min(ref.size(), std::size_t(duree * frequence));
    const std::vector<double> env_ref = enveloppe(Signal(ref.begin(), ref.begin() + n));
    const std::size_t k = env_ref.size();
    std::vector<Trouve> trouve;
    if (env_sortie.size() < k) return trouve;
    std::vector<double> c(env_sortie.size() - k + 1);
    for (std::size_t f = 0; f < c.size(); ++f) c[f] = correlation(&env_sortie[f], env_ref.data(), k);
    // The waveform over half a second at most: enough to tell a start from
    // a later bar that resembles it, cheap enough to slide a frame either way.
    const std::size_t m = std::min(n, std::size_t(frequence / 2));
    for (std::size_t f = 0; f < c.size(); ++f) {
        if (c[f] < 0.7) continue;
        // Only the best frame of its neighbourhood.
        const std::size_t a = f >= k / 2 ? f - k / 2 : 0, b = std::min(c.size(), f + k / 2 + 1);
        if (*std::max_element(c.begin() + a, c.begin() + b) > c[f]) continue;
        double meilleur = 0;
        long ou = 0;
        for (long d = long(f * trame) - 2 * trame; d <= long(f * trame) + 2 * trame; ++d) {
            if (d < 0 || std::size_t(d) + m > sortie.size()) continue;
            const double r = correlation(sortie.data() + d, ref.data(), m);
            if (r > meilleur) {
                meilleur = r;
                ou = d;
            }
        }
        const double t = double(ou) / frequence;
        if (meilleur >= 0.9 && (trouve.empty() || t - trouve.back().t > duree / 2))
            trouve.push_back({t, meilleur});
    }
    return trouve;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 5) {
        std::fprintf(stderr, "usage : %s SORTIE.raw MUSIQUE GMSOUND [OCTET_FERMETURE]\n", argv[0]);
        return 2;
    }
    // The references, decoded by the library into the library's default
    // format: the format the game's mixer opens in.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_Init(SDL_INIT_AUDIO) != 0 ||
        Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, MIX_DEFAULT_CHANNELS, 1024) != 0) {
        std::fprintf(stderr, "ecoute : pas de mixeur : %s\n", SDL_GetError());
        return 1;
    }
    const Signal musique = decoder(argv[2]);
    const Signal signal = decoder(argv[3]);
    Mix_CloseAudio();
    SDL_Quit();

    std::ifstream f(argv[1], std::ios::binary);
    const std::vector<std::uint8_t> octets{std::istreambuf_iterator<char>(f),
                                           std::istreambuf_iterator<char>()};
    const Signal sortie = mono(octets.data(), octets.size());
    const std::vector<double> env = enveloppe(sortie);

    for (const Trouve& t : trouver(sortie, env, musique, 2.0))
        std::printf("musique %.3f %.3f\n", t.t, t.r);
    for (const Trouve& t : trouver(sortie, env, signal, 0.8))
        std::printf("signal %.3f %.3f\n", t.t, t.r);

    const double par_trame = double(trame) / frequence;
    long debut = -1, fin = -1;
    for (std::size_t i = 0; i <= env.size(); ++i) {
        const bool son = i < env.size() && env[i] > seuil_son;
        if (son) {
            if (debut >= 0 && double(long(i) - fin) * par_trame > 0.25) {
                std::printf("son %.3f %.3f\n", debut * par_trame, (fin + 1) * par_trame);
                debut = -1;
            }
            if (debut < 0) debut = long(i);
            fin = long(i);
        }
    }
    if (debut >= 0) std::printf("son %.3f %.3f\n", debut * par_trame, (fin + 1) * par_trame);
    std::printf("duree %.3f\n", double(sortie.size()) / frequence);

    if (argc == 5) {
        const std::size_t ferme = std::strtoull(argv[4], nullptr, 10) / 4;
        std::size_t apres = 0;
        for (std::size_t i = ferme / trame; i < env.size(); ++i) apres += env[i] > seuil_son;
        std::printf("fermeture %.3f\n", double(ferme) / frequence);
        std::printf("son_apres_fermeture %.3f\n", apres * par_trame);
    }
    return 0;
}
