// SPDX-License-Identifier: GPL-3.0-or-later
// Synthesises the game's two sounds as 16-bit mono PCM WAV at 44.1 kHz:
//   - the title tune (later encoded to MP3): a small chiptune in A minor,
//     pulse-wave lead, arpeggio, triangle bass and noise drums;
//   - the round-start cue: a short rising chime.
// Only fixed numbers and a fixed-seed noise generator are used, so two runs
// write the same bytes.
//
// Usage: synthe <tune.wav> <cue.wav>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int frequence = 44100;
constexpr double pi = 3.14159265358979323846;

using Piste = std::vector<double>;

double hertz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// Smooths the jump of a pulse wave so the high notes do not alias into
// harsh whistles (the usual polyBLEP correction).
double polyblep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double impulsion(double phase, double dt, double rapport) {
    double v = phase < rapport ? 1.0 : -1.0;
    v += polyblep(phase, dt);
    double decale = phase - rapport;
    if (decale < 0.0) decale += 1.0;
    v -= polyblep(decale, dt);
    return v;
}

double triangle(double phase) { return phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; }

// Attack, decay to a sustain level, then release after the note's end.
double enveloppe(double t, double duree, double attaque, double declin, double maintien,
                 double relache) {
    double niveau;
    if (t < attaque) niveau = t / attaque;
    else if (t < attaque + declin) niveau = 1.0 - (1.0 - maintien) * (t - attaque) / declin;
    else niveau = maintien;
    if (t > duree) niveau *= std::max(0.0, 1.0 - (t - duree) / relache);
    return niveau;
}

enum class Timbre { meneur, arpege, basse };

void note(Piste& piste, double debut, double duree, int midi, double volume, Timbre timbre) {
    const double f = hertz(midi);
    const double dt = f / frequence;
    const double relache = timbre == Timbre::basse ? 0.03 : 0.08;
    const int premier = int(debut * frequence);
    const int nombre = int((duree + relache) * frequence);
    double phase = 0.0;
    for (int i = 0; i < nombre && premier + i < int(piste.size()); ++i) {
        const double t = double(i) / frequence;
        double v = 0.0;
        double pas = dt;
        switch (timbre) {
        case Timbre::meneur: {
            // A gentle vibrato that only sets in once the note is held.
            const double profondeur = std::min(1.0, std::max(0.0, (t - 0.15) / 0.2)) * 0.004;
            pas = dt * (1.0 + profondeur * std::sin(2.0 * pi * 5.5 * t));
            v = impulsion(phase, pas, 0.25) * enveloppe(t, duree, 0.006, 0.12, 0.55, relache);
            break;
        }
        case Timbre::arpege:
            v = impulsion(phase, pas, 0.125) * enveloppe(t, duree, 0.003, 0.08, 0.25, relache);
            break;
        case Timbre::basse:
            v = triangle(phase) * enveloppe(t, duree, 0.004, 0.05, 0.8, relache);
            break;
        }
        piste[premier + i] += volume * v;
        phase += pas;
        if (phase >= 1.0) phase -= 1.0;
    }
}

// Fixed-seed white noise for the drums.
struct Bruit {
    std::uint32_t etat = 0x1234567u;
    double suivant() {
        etat ^= etat << 13;
        etat ^= etat >> 17;
        etat ^= etat << 5;
        return etat / 2147483648.0 - 1.0;
    }
};

void grosseCaisse(Piste& piste, double debut, double volume) {
    const int premier = int(debut * frequence);
    double phase = 0.0;
    for (int i = 0; i < int(0.25 * frequence) && premier + i < int(piste.size()); ++i) {
        const double t = double(i) / frequence;
        const double f = 45.0 + 110.0 * std::exp(-t * 30.0);  // falling pitch: the "thump"
        phase += f / frequence;
        piste[premier + i] += volume * std::sin(2.0 * pi * phase) * std::exp(-t * 14.0);
    }
}

void caisseClaire(Piste& piste, double debut, double volume, Bruit& bruit) {
    const int premier = int(debut * frequence);
    double passeBas = 0.0;
    for (int i = 0; i < int(0.18 * frequence) && premier + i < int(piste.size()); ++i) {
        const double t = double(i) / frequence;
        passeBas += 0.45 * (bruit.suivant() - passeBas);
        const double corps = std::sin(2.0 * pi * 185.0 * t) * std::exp(-t * 30.0);
        piste[premier + i] += volume * (0.7 * passeBas * std::exp(-t * 22.0) + 0.4 * corps);
    }
}

void charleston(Piste& piste, double debut, double volume, Bruit& bruit) {
    const int premier = int(debut * frequence);
    double precedent = 0.0;
    for (int i = 0; i < int(0.05 * frequence) && premier + i < int(piste.size()); ++i) {
        const double t = double(i) / frequence;
        const double b = bruit.suivant();
        // Difference of successive samples: keeps only the hiss.
        piste[premier + i] += volume * (b - precedent) * 0.5 * std::exp(-t * 90.0);
        precedent = b;
    }
}

// ---- The title tune ----------------------------------------------------

constexpr double tempo = 120.0;
constexpr double croche = 30.0 / tempo;  // an eighth note, in seconds
constexpr double mesure = 8 * croche;
constexpr int silence = -1;

struct Accord { int fondamentale; int tierce; int quinte; };  // MIDI notes, bass octave

// A minor: Am F C G, Am F C E, Dm G C Am, F G E Am.
const Accord Am{45, 48, 52}, F{41, 45, 48}, C{48, 52, 55}, G{43, 47, 50}, E{40, 44, 47},
    Dm{38, 41, 45};

struct Son { int midi; int croches; };

// Two bars of intro, sixteen bars of tune, three bars of ending.
const std::vector<Accord> grille = {
    Am, G,
    Am, F, C, G, Am, F, C, E,
    Dm, G, C, Am, F, G, E, Am,
    F, E, Am,
};

// The lead, bar by bar (eight eighths each), written an octave above where
// it sounds.
const std::vector<std::vector<Son>> melodie = {
    {{silence, 8}},
    {{silence, 8}},
    {{76, 2}, {81, 1}, {83, 1}, {84, 2}, {83, 1}, {81, 1}},
    {{84, 3}, {81, 1}, {77, 2}, {81, 2}},
    {{79, 1}, {76, 1}, {79, 1}, {84, 1}, {88, 2}, {86, 1}, {84, 1}},
    {{86, 2}, {83, 1}, {79, 1}, {83, 4}},
    {{76, 2}, {81, 1}, {83, 1}, {84, 2}, {88, 2}},
    {{89, 2}, {88, 1}, {84, 1}, {81, 2}, {84, 2}},
    {{88, 1}, {86, 1}, {84, 1}, {79, 1}, {76, 2}, {79, 2}},
    {{83, 2}, {86, 1}, {83, 1}, {80, 4}},
    {{81, 2}, {77, 1}, {81, 1}, {86, 2}, {84, 1}, {81, 1}},
    {{83, 2}, {79, 1}, {83, 1}, {86, 4}},
    {{88, 2}, {86, 1}, {84, 1}, {79, 2}, {84, 2}},
    {{81, 4}, {silence, 2}, {76, 2}},
    {{77, 1}, {81, 1}, {84, 1}, {89, 1}, {88, 2}, {84, 2}},
    {{86, 1}, {83, 1}, {79, 1}, {83, 1}, {86, 2}, {91, 2}},
    {{80, 2}, {83, 2}, {88, 2}, {86, 2}},
    {{84, 2}, {83, 1}, {80, 1}, {81, 4}},
    {{81, 2}, {84, 2}, {88, 4}},
    {{83, 8}},
    {{81, 8}},
};

Piste morceau() {
    const int mesures = int(grille.size());
    const double queue = 2.0;  // lets the last chord ring out
    Piste piste(std::size_t((mesures * mesure + queue) * frequence), 0.0);
    Bruit bruit;
    const int derniere = mesures - 1;

    for (int m = 0; m < mesures; ++m) {
        const double t0 = m * mesure;
        const Accord& a = grille[m];
        const bool fin = m == derniere;

        // Lead.
        double t = t0;
        for (const Son& s : melodie[m]) {
            const double d = s.croches * croche;
            if (s.midi != silence)
                note(piste, t, fin ? d + 0.5 : d * 0.92, s.midi - 12, 0.16, Timbre::meneur);
            t += d;
        }

        // Bass: root, root, octave, root, root, root, octave, fifth.
        if (fin) {
            note(piste, t0, mesure, a.fondamentale, 0.34, Timbre::basse);
        } else {
            const int motif[8] = {0, 0, 12, 0, 0, 0, 12, 7};
            for (int k = 0; k < 8; ++k)
                note(piste, t0 + k * croche, croche * 0.8, a.fondamentale + motif[k], 0.3,
                     Timbre::basse);
        }

        // Arpeggio in sixteenths over the chord, an octave up.
        const int tons[4] = {a.fondamentale + 12, a.tierce + 12, a.quinte + 12, a.fondamentale + 24};
        const int ordre[4] = {0, 1, 2, 3};
        const int seizes = fin ? 4 : 16;
        for (int k = 0; k < seizes; ++k) {
            const int indice = (k / 4) % 2 == 0 ? ordre[k % 4] : ordre[3 - k % 4];
            note(piste, t0 + k * croche / 2, croche * 0.4, tons[indice], 0.05, Timbre::arpege);
        }

        // Drums: kick on 1 and 3, snare on 2 and 4 once the tune has begun,
        // hi-hat on every eighth; the last bar keeps just one kick.
        if (fin) {
            grosseCaisse(piste, t0, 0.55);
            continue;
        }
        grosseCaisse(piste, t0, 0.55);
        grosseCaisse(piste, t0 + 4 * croche, 0.5);
        if (m >= 2) {
            caisseClaire(piste, t0 + 2 * croche, 0.28, bruit);
            caisseClaire(piste, t0 + 6 * croche, 0.28, bruit);
        }
        for (int k = 0; k < 8; ++k)
            charleston(piste, t0 + k * croche, k % 2 == 0 ? 0.12 : 0.07, bruit);
    }

    // Fade the last two seconds to silence.
    const int n = int(piste.size());
    const int fondu = 2 * frequence;
    for (int i = n - fondu; i < n; ++i) piste[i] *= double(n - i) / fondu;
    return piste;
}

// ---- The round-start cue ------------------------------------------------

// A bell-like tone: a few harmonics, the higher ones dying faster.
void clochette(Piste& piste, double debut, double f, double volume, double extinction) {
    const int premier = int(debut * frequence);
    const double harmoniques[3][2] = {{1.0, 1.0}, {2.0, 0.35}, {3.01, 0.12}};
    for (int i = premier; i < int(piste.size()); ++i) {
        const double t = double(i - premier) / frequence;
        const double attaque = std::min(1.0, t / 0.004);
        double v = 0.0;
        for (const auto& h : harmoniques)
            v += h[1] * std::sin(2.0 * pi * f * h[0] * t) * std::exp(-t * extinction * h[0]);
        piste[i] += volume * attaque * v;
    }
}

Piste signalDepart() {
    Piste piste(std::size_t(0.85 * frequence), 0.0);
    // A major arpeggio rising to its octave: "ready, set...".
    clochette(piste, 0.00, hertz(69), 0.30, 9.0);
    clochette(piste, 0.10, hertz(73), 0.30, 9.0);
    clochette(piste, 0.20, hertz(76), 0.30, 8.0);
    clochette(piste, 0.30, hertz(81), 0.40, 5.0);
    const int n = int(piste.size());
    const int fondu = int(0.15 * frequence);
    for (int i = n - fondu; i < n; ++i) piste[i] *= double(n - i) / fondu;
    return piste;
}

// ---- Output --------------------------------------------------------------

void normaliser(Piste& piste, double crete) {
    double max = 0.0;
    for (double v : piste) max = std::max(max, std::abs(v));
    if (max > 0.0)
        for (double& v : piste) v *= crete / max;
}

void mot16(std::ofstream& f, std::uint16_t v) {
    const char o[2] = {char(v & 0xff), char(v >> 8)};
    f.write(o, 2);
}

void mot32(std::ofstream& f, std::uint32_t v) {
    const char o[4] = {char(v & 0xff), char((v >> 8) & 0xff), char((v >> 16) & 0xff),
                       char(v >> 24)};
    f.write(o, 4);
}

bool ecrireWav(const std::string& chemin, const Piste& piste) {
    std::ofstream f(chemin, std::ios::binary);
    if (!f) return false;
    const std::uint32_t octets = std::uint32_t(piste.size() * 2);
    f.write("RIFF", 4);
    mot32(f, 36 + octets);
    f.write("WAVEfmt ", 8);
    mot32(f, 16);            // size of the format chunk
    mot16(f, 1);             // PCM
    mot16(f, 1);             // mono
    mot32(f, frequence);
    mot32(f, frequence * 2); // bytes per second
    mot16(f, 2);             // bytes per frame
    mot16(f, 16);            // bits per sample
    f.write("data", 4);
    mot32(f, octets);
    for (double v : piste) {
        const double borne = std::clamp(v, -1.0, 1.0);
        mot16(f, std::uint16_t(std::int16_t(std::lround(borne * 32767.0))));
    }
    return bool(f);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <tune.wav> <cue.wav>\n", argv[0]);
        return 2;
    }
    Piste air = morceau();
    // Headroom for the MP3 encoder, whose output can overshoot the input.
    normaliser(air, 0.8);
    Piste depart = signalDepart();
    normaliser(depart, 0.7);
    if (!ecrireWav(argv[1], air) || !ecrireWav(argv[2], depart)) {
        std::fprintf(stderr, "cannot write the WAV files\n");
        return 1;
    }
    return 0;
}
