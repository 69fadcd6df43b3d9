// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/name_tables.h"
#include "model/records.h"

namespace quillon {

// The wave shaping of one oscillator as its editor shows it: the shape list's entry (0 off, n shape
// n - 1), velocity sensitivity and the three-value envelope.
struct WaveShapeValues {
    int velocity = 0; // -99..99
    int start = 0;    // 0..99
    int decay = 0;    // 0..99
    int sustain = 0;  // 0..99
    int entry = 0;    // 0 "   OFF  ", 1..60 shapes 0..59
    bool operator==(const WaveShapeValues&) const = default;
};

// The oscillator parameters these values travel under.
namespace wave_index {
inline constexpr int kOnOff = 60;
inline constexpr int kShape = 61;
inline constexpr int kStart = 62;
inline constexpr int kDecay = 63;
inline constexpr int kSustain = 64;
inline constexpr int kVelocity = 65;
} // namespace wave_index

WaveShapeValues waveShapeValues(const ProgramRecord& program, int oscillator);

// "   OFF  " and the 60 shapes, "00 Sine " first.
std::vector<std::string> waveShapeList(const NameTables& tables);

// The parameter a list entry sets: on/off = 1 (off) for entry 0, else the shape entry - 1.
struct WaveShapeChoice {
    int index;
    int value;
};
WaveShapeChoice waveShapeChoice(int entry);

// Outside DOUBLE mode only the first oscillator plays: whatever panel was last selected, a choice acts
// on it.
int waveShapeTarget(int selectedPanel, bool doubleMode);

// The graph of one oscillator in a space 205 wide and 105 high.
struct WaveGraph {
    int startLeft, startTop; // start handle
    int decayLeft, decayTop; // decay handle
    int x1, y1, x2, y2;      // the decay line; the sustain line runs from (x2, y2) to (205, y2)
};
inline constexpr int kWaveGraphWidth = 205;
inline constexpr int kWaveGraphHeight = 105;
WaveGraph waveGraph(int start, int decay, int sustain);

// A dragged handle: its level from y (0 at or below the bottom, 99 at or above the top; halves to even)
// and a decay handle's time from x.
int waveLevelFromY(double y);
int waveDecayFromX(double x);

// Reset, Paste and Restore apply ten values one step at a time (the instrument takes them in turn):
// OSC 1 velocity, start, decay, sustain, list entry, then the same for OSC 2 only in DOUBLE mode.
struct WaveStep {
    int oscillator;
    int index; // 65, 62, 63, 64, or -1 for the list entry
    int value;
};
std::vector<WaveStep> waveApplySteps(const std::array<WaveShapeValues, 2>& values, bool doubleMode);

// A step sequence bound to the program it started on: it stops for good when the program or the mode
// changes under it, so no step lands in another program.
class WaveStepper {
public:
    // Ignored while a sequence runs.
    bool start(std::vector<WaveStep> steps, unsigned long programGeneration);
    void cancel() { m_steps.clear(); }
    bool running() const { return m_next < m_steps.size(); }
    std::optional<WaveStep> next(unsigned long programGeneration);

private:
    std::vector<WaveStep> m_steps;
    std::size_t m_next = 0;
    unsigned long m_generation = 0;
};

} // namespace quillon
