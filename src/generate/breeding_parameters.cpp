// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/breeding_parameters.h"

#include <algorithm>

namespace quillon {

namespace {

struct Row {
    const char* name;
    int minimum, maximum;
};

// Bytes 0-90: the common part and oscillator 1; oscillator 2 (bytes 91-141) repeats bytes 40-90.
// The multisound maxima (bytes 12 and 15) are set by the model option.
constexpr Row kRows[] = {
    {"PROGRAM Name 0", 32, 127},
    {"PROGRAM Name 1", 32, 127},
    {"PROGRAM Name 2", 32, 127},
    {"PROGRAM Name 3", 32, 127},
    {"PROGRAM Name 4", 32, 127},
    {"PROGRAM Name 5", 32, 127},
    {"PROGRAM Name 6", 32, 127},
    {"PROGRAM Name 7", 32, 127},
    {"PROGRAM Name 8", 32, 127},
    {"PROGRAM Name 9", 32, 127},
    {"OSCILLATOR MODE", 0, 2},
    {"ASSIGN/HOLD", 0, 2},
    {"OSC-1 MULTISOUND", 0, 254},
    {"OSC-1 MULTISND BANK", 0, 1},
    {"OSC-1 OCTAVE", -2, 1},
    {"OSC-2 MULTISOUND", 0, 254},
    {"OSC-2 MULTISND BANK", 0, 1},
    {"OSC-2 OCTAVE", -2, 1},
    {"INTERVAL", -12, 12},
    {"DETUNE", -50, 50},
    {"DELAY Start", 0, 99},
    {"PEG START Level", -99, 99},
    {"PEG ATTACK Time", 0, 99},
    {"PEG ATTACK Level", -99, 99},
    {"PEG DECAY Time", 0, 99},
    {"PEG Release Time", 0, 99},
    {"PEG Release Level", -99, 99},
    {"PEG TIME VELOCITY SENSE", -99, 99},
    {"PEG LEVEL VELOCITY SENSE", -99, 99},
    {"CUT MG WAVE Form", 0, 228},
    {"CUT MG FREQUENCY", 0, 99},
    {"CUT MG DELAY", 0, 99},
    {"CUT MG INTENSITY", 0, 99},
    {"AFT PITCH BEND RANGE", -12, 12},
    {"AFT VDF CUTOFF", -99, 99},
    {"AFT VDG MG INT", 0, 99},
    {"AFT VDA AMPLITUDE", -99, 99},
    {"JSK PITCH BEND RANGE", -12, 12},
    {"JSK VDF SWEEP INT.", -99, 99},
    {"JSK VDF MG INT.", 0, 99},
    // The pitch EG intensity is signed like every other EG intensity: a downward sweep must stay one.
    {"OSC-1 PITCH EG INTENSITY", -99, 99},
    {"PMG1 WAVE Form", 0, 132},
    {"PGM1 FREQUENCY", 0, 99},
    {"PGM1 DELAY", 0, 99},
    {"PGM1 FADE IN", 0, 99},
    {"PGM1 INTENSITY", 0, 99},
    {"PGM1 FREQ MOD BY KBD TRK", -99, 99},
    {"PGM1 INTENSITY MOD BY AT", 0, 99},
    {"PGM1 INTENSITY MOD BY JS", 0, 99},
    {"PGM1 FREQ MOD BY AT+JS", 0, 9},
    {"VDF1 CUTOFF Value", 0, 99},
    {"VDF1 KBD TRACK KEY", 0, 127},
    {"VDF1 CUTOFF KBD TRACK", -99, 99},
    {"VDF1 EG INTENSITY", 0, 99},
    {"VDF1 EG TIME KBD TRACK", 0, 99},
    {"VDF1 EG TIME VEL. SENSE", 0, 99},
    {"VDF1 EG INT. VEL. SENSE", -99, 99},
    {"VDF1 ATTACK Time", 0, 99},
    {"VDF1 ATTACK Level", -99, 99},
    {"VDF1 DECAY Time", 0, 99},
    {"VDF1 BREAK Point", -99, 99},
    {"VDF1 SLOPE Time", 0, 99},
    {"VDF1 SUSTAIN Level", -99, 99},
    {"VDF1 Release Time", 0, 99},
    {"VDF1 Release Level", -99, 99},
    {"VDA1 OSCILLATOR Level", 0, 99},
    {"VDA1 KBD TRACK KEY", 0, 127},
    {"VDA1 AMP. KBD TRACK INT.", -99, 99},
    {"VDA1 AMP.VELOCITY SENSE", -99, 99},
    {"VDA1 EG TIME KBD TRACK ", 0, 99},
    {"VDA1 EG TIME VELOCITY SENSE", 0, 99},
    {"VDA1 ATTACK Time", 0, 99},
    {"VDA1 ATTACK Level", 0, 99},
    {"VDA1 DECAY Time", 0, 99},
    {"VDA1 BREAK Point", 0, 99},
    {"VDA1 SLOPE Time", 0, 99},
    {"VDA1 SUSTAIN Level", 0, 99},
    {"VDA1 Release Time", 0, 99},
    {"VDF1 EG TIME K.T SW&POL", 0, 255},
    {"VDF1 EG TIME VEL. SW&POL", 0, 255},
    {"VDA1 EG TIME K.T SW&POL", 0, 255},
    {"VDA1 EG TIME VEL. SW&POL", 0, 255},
    {"WSH1 TABLE NO.", 0, 187},
    {"WSH1 START level", 0, 99},
    {"WSH1 DECAY Time", 0, 99},
    {"WSH1 SUSTAIN Level", 0, 99},
    {"WSH1 VELOCITY SENSE", -99, 99},
    {"EMPH1 INTENSITY", 0, 99},
    {"EMPH1 VELOCITY SENSE", -99, 99},
    // The filter's mode in bits 0-1 and the amplifier's in bits 4-5: ALL/ALL is 51.
    {"F-1:A-1 KBD TRACK MODE", 0, 51},
    // Pan runs from A through B to C, C D, D and All (0-14).
    {"OSC-1 PANPOT", 0, 14},
};
static_assert(std::size(kRows) == 91);

constexpr std::size_t kSecondOscillator = 51; // bytes 91-141 repeat bytes 40-90

const std::array<std::string, kBredParameterCount>& names() {
    static const auto table = [] {
        std::array<std::string, kBredParameterCount> n;
        for (std::size_t k = 0; k < std::size(kRows); ++k)
            n[k] = std::string(" ") + kRows[k].name;
        for (std::size_t k = 91; k < kBredParameterCount; ++k) {
            std::string name = n[k - kSecondOscillator];
            std::replace(name.begin(), name.end(), '1', '2');
            n[k] = name;
        }
        return n;
    }();
    return table;
}

bool oneOf(std::size_t k, std::initializer_list<std::size_t> bytes) {
    return std::find(bytes.begin(), bytes.end(), k) != bytes.end();
}

// Bits 0-2 waveform (above 4 reads as 4), bit 7 key sync.
std::string waveformText(int v, const NameTables& t) {
    std::string text = lookup(t.modWaveform, std::min(v % 8, 4));
    if (v >= 128)
        text += " SYNC";
    return text;
}

// Four stages A, D, S, R: bits 0-3 switch them on, bits 4-7 make them negative.
std::string stageSwitchText(int v, const NameTables& t) {
    static constexpr const char* kStages[] = {"A", "D", "S", "R"};
    std::string text;
    for (int s = 0; s < 4; ++s) {
        const int shown = !((v >> s) & 1) ? 0 : ((v >> (s + 4)) & 1) ? 2 : 1;
        text += std::string(s ? " " : "") + kStages[s] + ":" + lookup(t.stageSwitch, shown);
    }
    return text;
}

} // namespace

BreedingLimits breedingLimits(bool proModel) {
    BreedingLimits limits{};
    for (std::size_t k = 0; k < std::size(kRows); ++k)
        limits[k] = {kRows[k].minimum, kRows[k].maximum};
    for (std::size_t k = 91; k < kBredParameterCount; ++k)
        limits[k] = limits[k - kSecondOscillator];
    limits[12].maximum = limits[15].maximum = proModel ? 255 : 254;
    return limits;
}

const std::string& breedingParameterName(std::size_t k) {
    static const std::string none;
    return k < kBredParameterCount ? names()[k] : none;
}

std::string breedingParameterLine(std::size_t k) {
    return std::to_string(k) + " " + breedingParameterName(k);
}

int breedingValue(const BreedingLimits& limits, std::size_t k, Byte stored) {
    if (k < kBredParameterCount && limits[k].minimum < 0 && stored >= 128)
        return stored - 256;
    return stored;
}

Byte storedByte(int value) {
    return static_cast<Byte>(value < 0 ? value + 256 : value);
}

int keyTrackModes(int value) {
    return value % 4 + (value / 16) % 4 * 16;
}

BreedingLimit kidsParameterRange(const BreedingLimits& limits, std::size_t k) {
    if (k == 82 || k == 133)
        return {-1, 59};
    return k < kBredParameterCount ? limits[k] : BreedingLimit{};
}

Byte kidsParameterByte(std::size_t k, int v) {
    if (k == 29)
        v = (v / 32 % 4) * 32 + (v / 128) * 128 + std::min(v % 8, 4);
    else if (k == 41 || k == 92)
        v = (v / 128) * 128 + std::min(v % 8, 4);
    else if ((k == 82 || k == 133) && v == -1)
        v = 255;
    else if (k == 89 || k == 140) {
        if (v >= 4 && v <= 10)
            v = 3;
        else if (v >= 11 && v <= 15)
            v = 16;
        v = keyTrackModes(v);
    }
    return storedByte(v);
}

std::string kidsParameterText(std::size_t k, int v, const NameTables& t) {
    if (k < 10)
        return std::string(1, static_cast<char>(v));
    if (k == 10)
        return lookup(t.oscillatorMode, v);
    if (k == 12 || k == 15)
        return lookup(t.multisounds, v);
    if (k == 14 || k == 17)
        return lookup(t.octave, v + 2);
    if (k == 29)
        return waveformText(v, t) + " " + lookup(t.filterModOscillator, v / 32 % 4);
    if (k == 41 || k == 92)
        return waveformText(v, t);
    // Keyboard-track keys named as the program editor names them.
    if (oneOf(k, {51, 66, 102, 117}))
        return noteName(v);
    if ((k >= 78 && k <= 81) || (k >= 129 && k <= 132))
        return stageSwitchText(v, t);
    if (k == 82 || k == 133)
        return v == -1 || v >= 60 ? "OFF" : lookup(t.waveShapes, v);
    if (k == 89 || k == 140)
        return "VF:" + lookup(t.keyTrackMode, v % 4) + " VA:" + lookup(t.keyTrackMode, v / 16 % 4);
    if (k == 90 || k == 141)
        return lookup(t.pan, v);
    return std::to_string(v);
}

} // namespace quillon
