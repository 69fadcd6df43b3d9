// SPDX-License-Identifier: GPL-3.0-or-later
#include "virtual01w/sample_memory.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/combi_parameters.h"
#include "model/effect_parameters.h"
#include "model/initial_records.h"
#include "model/name_tables.h"
#include "model/program_parameters.h"

namespace quillon {

namespace {

// ---- Tables ----

// An envelope in the editor's terms: times 0-99, levels as shown.
struct Envelope {
    int attackTime, attackLevel, decayTime, breakPoint, slopeTime, sustainLevel, releaseTime;
};

struct EffectPair {
    int fx1, fx2;  // effect types
    int placement; // 0 serial, 1 parallel 1, 2 parallel 2
};

// A family of instruments: what its programs are called and built from, and how they sound.
struct Family {
    std::string_view noun;                       // after an adjective in the program names
    std::string_view shortName;                  // in the names of the combinations
    std::array<std::string_view, 4> multisounds; // by their names in the instrument's list
    int mode;                                    // 0 SINGLE, 1 DOUBLE, 2 DRUMS
    int octave;                                  // -1 16', 0 8'
    Envelope amp;                                // VDA EG
    Envelope filter;                             // VDF EG
    int cutoff, filterEg, velocity;              // VDF cutoff and EG intensity, VDA velocity amplitude
    int vibrato;                                 // pitch MG intensity
    bool waveShaping;
    std::array<EffectPair, 3> effects;
};

// Effect types by number: 1 Hall, 2 Ensemble Hall, 3 Concert Hall, 4 Room, 7 Wet Plate, 8 Dry Plate,
// 9 Spring Rev, 13 Stereo Delay, 14 Cross Delay, 18 Multi-Tap 3, 19 Chorus 1, 20 Chorus 2, 21 Quad
// Chorus, 25 Flanger 1, 28 Exciter, 29 Enhancer, 30 Distortion, 31 Over Drive, 32 Phaser 1, 34 Rotary
// Spkr, 35 Auto Pan, 37 Parametric EQ, 40 Delay/Hall, 41 Delay/Room.
// Each family: its names, multisounds, mode, octave, VDA EG, VDF EG, cutoff, filter EG, velocity,
// vibrato, wave shaping, three choices of effects.
// clang-format off
constexpr std::array<Family, 16> kFamilies{{
    {"Piano", "Pno", {"A.Piano", "A.Piano", "PianoPad 1", "Hard EP"}, 0, 0,
     {0, 99, 62, 70, 68, 0, 32}, {0, 99, 48, 55, 60, 20, 40}, 52, 45, 55, 0, false,
     {{{28, 1, 0}, {19, 3, 0}, {37, 2, 0}}}},
    {"E.Piano", "EP", {"E.Piano 1", "E.Piano 2", "Soft EP", "DWGS E.P.1"}, 1, 0,
     {0, 99, 58, 60, 72, 20, 30}, {0, 90, 40, 50, 55, 25, 35}, 48, 40, 60, 0, false,
     {{{19, 1, 0}, {35, 4, 0}, {32, 7, 0}}}},
    {"Strings", "Str", {"StringEns.", "StrEns.LP1", "AnaString", "Violin"}, 1, 0,
     {38, 99, 50, 95, 60, 92, 45}, {30, 80, 60, 70, 70, 60, 50}, 62, 30, 25, 12, false,
     {{{21, 3, 0}, {19, 2, 0}, {29, 1, 0}}}},
    {"Brass", "Brs", {"Brass 1", "Brass 2", "BrightHorn", "Trumpet"}, 1, 0,
     {8, 99, 40, 90, 50, 85, 18}, {10, 99, 35, 70, 55, 55, 20}, 40, 62, 45, 8, false,
     {{{28, 1, 0}, {37, 4, 0}, {29, 7, 0}}}},
    {"Organ", "Org", {"Organ 1", "Organ 2", "PercOrgan1", "DWGSOrgan1"}, 0, 0,
     {0, 99, 0, 99, 0, 99, 6}, {0, 0, 0, 0, 0, 0, 0}, 80, 0, 0, 0, false,
     {{{34, 4, 0}, {31, 34, 0}, {19, 8, 0}}}},
    {"Bells", "Bel", {"Digi.Bell", "BrightBell", "Tuned Bell", "Ether Bell"}, 1, 0,
     {0, 99, 75, 40, 80, 0, 60}, {0, 99, 55, 40, 70, 10, 50}, 70, 30, 50, 0, true,
     {{{13, 1, 0}, {19, 2, 0}, {14, 3, 2}}}},
    {"Pad", "Pad", {"PWM", "Analog", "Syn Vox", "Spectrum 1"}, 1, -1,
     {55, 99, 70, 90, 75, 85, 65}, {45, 70, 70, 60, 75, 40, 60}, 45, 40, 20, 18, true,
     {{{21, 2, 0}, {25, 1, 0}, {32, 3, 2}}}},
    {"Bass", "Bs", {"E. Bass 1", "Fretless", "SynthBass1", "Slap Bass1"}, 0, -1,
     {0, 99, 55, 60, 50, 40, 12}, {0, 99, 35, 40, 45, 20, 15}, 38, 55, 50, 0, false,
     {{{37, 4, 0}, {28, 9, 0}, {30, 8, 0}}}},
    {"Choir", "Cho", {"Choir", "Soft Choir", "Ahhs", "Air Vox"}, 1, 0,
     {45, 99, 60, 95, 70, 90, 55}, {35, 70, 60, 70, 70, 60, 55}, 58, 25, 20, 15, false,
     {{{19, 3, 0}, {21, 1, 0}, {29, 2, 0}}}},
    {"Flute", "Flt", {"HardFlute1", "Pan Flute", "Tin Flute", "Bottle"}, 0, 0,
     {14, 99, 40, 90, 50, 88, 25}, {10, 90, 40, 70, 50, 60, 25}, 55, 35, 40, 22, false,
     {{{13, 1, 0}, {19, 7, 0}, {18, 4, 0}}}},
    {"Guitar", "Gtr", {"G.Guitar", "F.Guitar", "E.Guitar", "MuteGuitar"}, 0, 0,
     {0, 99, 68, 55, 70, 0, 28}, {0, 99, 45, 50, 55, 20, 30}, 50, 40, 55, 0, false,
     {{{19, 4, 0}, {31, 13, 0}, {25, 1, 0}}}},
    {"Lead", "Ld", {"Saw", "Square", "Pulse 25%", "Sync.Wave"}, 1, 0,
     {2, 99, 45, 85, 55, 80, 20}, {5, 99, 40, 65, 50, 45, 20}, 45, 58, 35, 25, true,
     {{{31, 13, 0}, {30, 14, 0}, {20, 18, 0}}}},
    {"Mallet", "Mlt", {"Marimba", "Vibe", "Kalimba", "Music Box"}, 0, 0,
     {0, 99, 55, 30, 60, 0, 40}, {0, 99, 40, 40, 50, 10, 40}, 60, 35, 60, 0, false,
     {{{35, 1, 0}, {19, 4, 0}, {13, 7, 0}}}},
    {"Reeds", "Sax", {"Tenor Sax", "Alto Sax", "Clarinet", "Oboe"}, 0, 0,
     {10, 99, 40, 90, 50, 85, 20}, {8, 95, 40, 70, 50, 55, 20}, 46, 50, 45, 15, false,
     {{{28, 4, 0}, {37, 1, 0}, {19, 8, 0}}}},
    {"Sweep", "Swp", {"Spectrum 2", "Lub Wave", "Stadium", "Tron Up"}, 1, -1,
     {60, 99, 80, 85, 80, 75, 75}, {70, 99, 80, 50, 80, 20, 70}, 30, 75, 15, 10, true,
     {{{25, 40, 0}, {32, 1, 0}, {14, 2, 2}}}},
    {"Drums", "Drm", {"", "", "", ""}, 2, 0,
     {0, 99, 50, 50, 50, 50, 30}, {0, 99, 40, 40, 40, 40, 30}, 75, 10, 45, 0, false,
     {{{4, 8, 0}, {37, 4, 0}, {41, 9, 0}}}},
}};
// clang-format on

constexpr std::array<std::string_view, 40> kAdjectives{
    "Grand", "Warm",   "Soft",   "Bright", "Dark",   "Wide",   "Deep",   "Fat",    "Airy",   "Glass",
    "Pure",  "Rich",   "Thin",   "Slow",   "Hard",   "Lush",   "Cold",   "Old",    "Smooth", "Clear",
    "Round", "Space",  "Velvet", "Sharp",  "Dry",    "Gentle", "Silver", "Wild",   "Golden", "Misty",
    "Crisp", "Hollow", "Noble",  "Sweet",  "Stormy", "Quiet",  "Royal",  "Dreamy", "Icy",    "Sunny"};

// The ways a combination plays its programs.
enum class CombiKind { Layer, Split, Velocity, Stack, Multi };
// What the names of each kind end in, and the short form for a long adjective.
constexpr std::array<std::string_view, 5> kCombiNouns{"Layer", "Split", "Velo", "Stack", "Band"};
constexpr std::array<std::string_view, 5> kCombiShortNouns{"Lyr", "Spl", "Vel", "Stk", "Bnd"};

constexpr int kDrumsFamily = 15;
constexpr int kBassFamily = 7;

// ---- Deterministic variation ----

// A well-mixed number from the slot and what is being varied: the same on every start.
std::uint32_t mix(std::uint32_t a, std::uint32_t b) {
    std::uint64_t z = (static_cast<std::uint64_t>(a) << 32 | b) + 0x9E3779B97F4A7C15ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return static_cast<std::uint32_t>(z ^ (z >> 31));
}

class Variation {
public:
    Variation(int bank, int number) : m_slot(static_cast<std::uint32_t>(bank * 1000 + number)) {}
    // A whole number from 0 to n - 1 for the k-th thing varied.
    int pick(int n) { return static_cast<int>(mix(m_slot, m_next++) % static_cast<std::uint32_t>(n)); }
    // `base` moved by up to `spread` either way.
    int around(int base, int spread) { return base - spread + pick(2 * spread + 1); }
    // Nothing one time in `odds`, otherwise around(base, spread).
    int sometimes(int odds, int base, int spread) {
        const bool none = pick(odds) == 0;
        const int value = around(base, spread);
        return none ? 0 : value;
    }

private:
    std::uint32_t m_slot;
    std::uint32_t m_next = 0;
};

int familyOf(int bank, int number) {
    // Bank B starts five families on, so A00 and B00 are different instruments.
    return (number + 5 * bank) % static_cast<int>(kFamilies.size());
}

int multisoundNumber(std::string_view name) {
    static const NameTable names = buildMultisoundNames(false, {});
    for (std::size_t i = 0; i < names.size(); ++i)
        if (std::string_view(names[i]).substr(6) == name)
            return static_cast<int>(i);
    return 0;
}

// "Grand Piano" does not fit ten characters: "Grand Pno".
std::string nameOf(std::string_view adjective, std::string_view noun, std::string_view shortNoun) {
    std::string name = std::string(adjective) + " ";
    name += name.size() + noun.size() <= 10 ? noun : shortNoun;
    return name.substr(0, 10);
}

// ---- Programs ----

// A shown value stored within its parameter's range.
void set(ProgramRecord& p, int group, int index, int shown) {
    if (const auto info = programParameter(group, index))
        setProgramParameter(p, group, index, std::clamp(shown, info->minimum, info->maximum));
}

void setEnvelope(ProgramRecord& p, int osc, int first, const Envelope& e, Variation& v, bool signedLevels) {
    const int lowest = signedLevels ? -99 : 0;
    set(p, osc, first + 0, v.around(e.attackTime, 6));
    set(p, osc, first + 1, std::max(lowest, v.around(e.attackLevel, 4)));
    set(p, osc, first + 2, v.around(e.decayTime, 8));
    set(p, osc, first + 3, v.around(e.breakPoint, 6));
    set(p, osc, first + 4, v.around(e.slopeTime, 8));
    set(p, osc, first + 5, v.around(e.sustainLevel, 6));
    set(p, osc, first + 6, v.around(e.releaseTime, 8));
}

void setOscillator(ProgramRecord& p, int osc, const Family& f, Variation& v, int multisound) {
    set(p, osc, 100, multisound);
    set(p, osc, 101, f.octave);
    // Pitch: a touch of pitch EG for blown sounds, a vibrato on the joystick and after touch.
    set(p, osc, 0, f.vibrato > 10 ? v.around(8, 6) : 0);
    set(p, osc, 1, 0);
    set(p, osc, 3, v.around(55, 8));
    set(p, osc, 4, v.around(20, 10));
    set(p, osc, 5, v.around(15, 10));
    set(p, osc, 6, f.vibrato ? v.around(f.vibrato, 4) : 0);
    set(p, osc, 8, v.around(2, 2));
    set(p, osc, 9, v.around(4, 3));
    // Filter.
    set(p, osc, 11, v.around(f.cutoff, 10));
    set(p, osc, 12, 60); // keyboard tracking about middle C
    set(p, osc, 13, v.around(-20, 20));
    set(p, osc, 14, v.around(f.filterEg, 10));
    set(p, osc, 15, v.pick(3) * 10);
    set(p, osc, 16, v.around(10, 10));
    set(p, osc, 17, v.around(30, 20));
    setEnvelope(p, osc, 18, f.filter, v, true);
    set(p, osc, 25, 0); // release level
    // Amplifier.
    set(p, osc, 26, v.around(osc == 0 ? 92 : 80, 7));
    set(p, osc, 27, 60);
    set(p, osc, 28, v.around(-8, 8));
    set(p, osc, 29, v.around(f.velocity, 10));
    set(p, osc, 30, v.sometimes(2, 20, 15));
    set(p, osc, 31, v.sometimes(2, 25, 15));
    setEnvelope(p, osc, 32, f.amp, v, false);
    // Wave shaping off, or a table with its envelope.
    set(p, osc, 60, f.waveShaping ? 0 : 1);
    if (f.waveShaping) {
        set(p, osc, 61, v.pick(60));
        set(p, osc, 62, v.around(40, 20));
        set(p, osc, 63, v.around(50, 20));
        set(p, osc, 64, v.around(30, 20));
        set(p, osc, 65, v.around(10, 10));
    }
    set(p, osc, 55, v.sometimes(2, 20, 15)); // emphasis
    set(p, osc, 57, 3);
    set(p, osc, 58, 3);
    set(p, osc, 59, osc == 0 ? 5 : v.around(5, 2)); // pans about the centre
}

EffectsBlock effectsFor(const Family& f, Variation& v) {
    const EffectPair& pair = f.effects[static_cast<std::size_t>(v.pick(3))];
    EffectsEdit e;
    e.placement = pair.placement;
    const std::array<int, 2> types{pair.fx1, pair.fx2};
    for (std::size_t i = 0; i < 2; ++i) {
        EffectValues& fx = e.fx[i];
        setupEffectType(fx, types[i]);
        // Each slot moved a little from the type's own setting.
        const auto& slots = effectSlots(types[i]);
        for (std::size_t k = 0; k < 7; ++k)
            if (slots[k].used && slots[k].maximum - slots[k].minimum >= 20)
                fx.slotValues[k] =
                    std::clamp(v.around(fx.slotValues[k], (slots[k].maximum - slots[k].minimum) / 20),
                               slots[k].minimum, slots[k].maximum);
        fx.slotValues[7] = i == 0 ? 25 + 5 * v.pick(16) : 15 + 5 * v.pick(6); // balance
        fx.on = 1;
        fx.routing = i == 0 ? 0 : 100;
        fx.modSource = v.pick(4);
        fx.modIntensity = fx.modSource ? v.around(0, 10) : 0;
    }
    return writeEffectsBlock(e);
}

// ---- Combinations ----

// A program of a family in banks A and B (0-99 A, 100-199 B): the k-th of that family.
int programOf(int family, int k) {
    const int bank = k % 2;
    const int first = ((family - 5 * bank) % 16 + 16) % 16;
    return 100 * bank + first + 16 * ((k / 2) % 6);
}

struct TimbreSetup {
    int program, volume, transpose, detune, pan, keyTop, keyBottom, velocityTop, velocityBottom, channel;
};

void setTimbre(CombiRecord& c, int t, const TimbreSetup& s) {
    const std::size_t at = kTimbreOffset + kTimbreSize * static_cast<std::size_t>(t);
    const auto stored = [](int v) { return static_cast<Byte>(v < 0 ? v + 256 : v); };
    c[at + 0] = stored(s.program);
    c[at + 1] = stored(s.volume);
    c[at + 2] = stored(s.transpose);
    c[at + 3] = stored(s.detune);
    c[at + 4] = stored(s.pan);
    c[at + 5] = stored(s.keyTop);
    c[at + 6] = stored(s.keyBottom);
    c[at + 7] = stored(s.velocityTop);
    c[at + 8] = stored(s.velocityBottom);
    c[at + 9] = 15;                      // program change, damper, after touch and controllers pass
    c[at + 10] = stored(s.channel & 15); // ON
}

} // namespace

ProgramRecord sampleProgram(int bank, int number) {
    const int family = familyOf(bank, number);
    const Family& f = kFamilies[static_cast<std::size_t>(family)];
    Variation v(bank, number);
    ProgramRecord p = initialProgram();
    const std::string adjective(kAdjectives[static_cast<std::size_t>((number / 16 + 7 * bank) % 40)]);
    setRecordName(p, nameOf(adjective, f.noun, f.shortName));

    const int first = v.pick(4);
    // A family of one oscillator doubles it in every third row of the bank (never in the first).
    const int mode = f.mode == 2 ? 2 : (f.mode == 1 || (number / 16) % 3 == 2 ? 1 : 0);
    set(p, -1, 0, mode);
    set(p, -1, 1, 0); // polyphonic
    set(p, -1, 2, 0);
    if (mode == 2) {
        set(p, 0, 100, v.pick(2)); // drum kit
        set(p, 0, 101, 0);
    } else {
        setOscillator(p, 0, f, v, multisoundNumber(f.multisounds[static_cast<std::size_t>(first)]));
    }
    // The second oscillator: in DOUBLE mode another of the family's multisounds a little detuned, or an
    // octave below for the deep families; set in every mode, as the instrument keeps it.
    const int second = (first + 1 + v.pick(3)) % 4;
    setOscillator(p, 1, f, v,
                  mode == 2 ? 0 : multisoundNumber(f.multisounds[static_cast<std::size_t>(second)]));
    set(p, -1, 7, f.octave < 0 && v.pick(2) ? 12 : 0); // interval
    set(p, -1, 8, mode == 1 ? v.around(0, 6) + 4 : 0); // detune
    set(p, -1, 9, 0);
    // Pitch EG: brass and reeds bend up into the note.
    const bool blown = family == 3 || family == 13;
    set(p, -1, 10, blown ? v.around(-12, 6) : 0);
    set(p, -1, 11, blown ? v.around(6, 3) : 0);
    set(p, -1, 12, 0);
    set(p, -1, 13, v.around(20, 10));
    set(p, -1, 14, v.around(25, 10));
    set(p, -1, 15, 0);
    set(p, -1, 16, 0);
    set(p, -1, 17, blown ? v.around(20, 10) : 0);
    // The filter's MG and the controllers.
    set(p, -1, 18, v.pick(5));
    set(p, -1, 19, v.pick(4));
    set(p, -1, 20, 0);
    set(p, -1, 21, v.around(45, 15));
    set(p, -1, 22, v.around(10, 10));
    set(p, -1, 23, f.vibrato > 15 ? v.around(10, 8) : 0);
    set(p, -1, 24, 0);
    set(p, -1, 25, v.around(20, 15));
    set(p, -1, 26, v.around(15, 10));
    set(p, -1, 27, v.around(10, 10));
    set(p, -1, 28, 2);
    set(p, -1, 29, v.around(40, 20));
    set(p, -1, 30, v.around(40, 25));

    const EffectsBlock fx = effectsFor(f, v);
    std::copy(fx.begin(), fx.end(), p.begin() + kProgramEffectsOffset);
    return composeProgram(p, recordName(p));
}

CombiRecord sampleCombi(int bank, int number) {
    Variation v(bank + 100, number);
    const auto kind = static_cast<CombiKind>((number + 2 * bank) % 5);
    CombiRecord c = initialCombi();
    const std::string adjective(kAdjectives[static_cast<std::size_t>((number / 5 + 20 * bank) % 40)]);
    setRecordName(c, nameOf(adjective, kCombiNouns[static_cast<std::size_t>(kind)],
                            kCombiShortNouns[static_cast<std::size_t>(kind)]));

    // Two families that play together (never the drums, which only the multis use).
    const int a = (3 * (number / 5) + 7 * bank + v.pick(3)) % kDrumsFamily;
    int b = (a + 1 + 2 * v.pick(6)) % kDrumsFamily;
    if (b == a)
        b = (a + 2) % kDrumsFamily;
    const int k = v.pick(12);
    const auto full = [](int program, int volume) {
        return TimbreSetup{program, volume, 0, 0, 5, 127, 0, 127, 1, 0};
    };
    switch (kind) {
    case CombiKind::Layer:
        setTimbre(c, 0, full(programOf(a, k), v.around(112, 8)));
        setTimbre(
            c, 1,
            {programOf(b, k + 1), v.around(90, 12), 0, v.around(0, 5), v.around(5, 3), 127, 0, 127, 1, 0});
        break;
    case CombiKind::Split: {
        const int split = 48 + v.pick(13);
        const int upper = a == kBassFamily ? b : a;
        setTimbre(c, 0, {programOf(kBassFamily, k), v.around(110, 8), 0, 0, 5, split - 1, 0, 127, 1, 0});
        setTimbre(c, 1, {programOf(upper, k + 1), v.around(105, 10), 0, 0, 5, 127, split, 127, 1, 0});
        break;
    }
    case CombiKind::Velocity: {
        const int hard = 90 + v.pick(20);
        setTimbre(c, 0, {programOf(a, k), v.around(108, 8), 0, 0, 5, 127, 0, hard - 1, 1, 0});
        setTimbre(c, 1, {programOf(b, k + 1), v.around(112, 8), 0, 0, 5, 127, 0, 127, hard, 0});
        break;
    }
    case CombiKind::Stack:
        setTimbre(c, 0, full(programOf(a, k), v.around(105, 8)));
        setTimbre(c, 1, {programOf(a, k + 3), v.around(85, 10), 12, v.around(6, 3), 3, 127, 0, 127, 1, 0});
        setTimbre(c, 2, {programOf(b, k + 1), v.around(95, 10), 0, v.around(-6, 3), 7, 127, 0, 127, 1, 0});
        setTimbre(c, 3, {programOf(b, k + 2), v.around(80, 10), -12, 0, 5, 127, 0, 127, 1, 0});
        break;
    case CombiKind::Multi:
        // A band for the sequencer: one part a channel, the drums on channel 10.
        for (int t = 0; t < 8; ++t) {
            const int family = t == 7 ? kDrumsFamily : (a + 2 * t) % kDrumsFamily;
            setTimbre(c, t,
                      {programOf(family, k + t), v.around(100, 15), 0, 0, v.around(5, 4), 127, 0, 127, 1,
                       t == 7 ? 9 : t});
        }
        break;
    }
    const EffectsBlock fx = effectsFor(kFamilies[static_cast<std::size_t>(a)], v);
    std::copy(fx.begin(), fx.end(), c.begin() + kCombiEffectsOffset);
    return composeCombi(c, recordName(c));
}

} // namespace quillon
