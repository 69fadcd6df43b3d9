// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/wave_shaping.h"

#include <algorithm>
#include <cmath>

#include "model/program_parameters.h"

namespace quillon {

// With on/off nonzero, the entry is 0 whatever shape is stored. Otherwise a stored shape 12 gives
// entry 13.
WaveShapeValues waveShapeValues(const ProgramRecord& p, int o) {
    WaveShapeValues v;
    v.velocity = shownValue(p, o, wave_index::kVelocity);
    v.start = shownValue(p, o, wave_index::kStart);
    v.decay = shownValue(p, o, wave_index::kDecay);
    v.sustain = shownValue(p, o, wave_index::kSustain);
    const bool off = shownValue(p, o, wave_index::kOnOff) != 0;
    // A stored table 60-63 has no entry: shown as the last one.
    v.entry = off ? 0 : std::min(shownValue(p, o, wave_index::kShape), 59) + 1;
    return v;
}

std::vector<std::string> waveShapeList(const NameTables& tables) {
    // Putting the off label first makes a list index equal to WaveShapeValues::entry.
    std::vector<std::string> list{"   OFF  "};
    list.insert(list.end(), tables.waveShapes.begin(), tables.waveShapes.end());
    return list;
}

WaveShapeChoice waveShapeChoice(int entry) {
    // Any entry of 0 or less turns the shape off, and entries above 60 act as 60. For example,
    // entry 13 gives {kShape, 12}.
    if (entry <= 0)
        return {wave_index::kOnOff, 1};
    return {wave_index::kShape, std::min(entry, 60) - 1};
}

int waveShapeTarget(int selectedPanel, bool doubleMode) {
    return doubleMode && selectedPanel == 1 ? 1 : 0;
}

// Levels count upwards from y 97. For example, start 40, decay 30 and sustain 20 put the handles
// at (1, 57) and (30, 77), and the decay line runs from (2, 60) to (32, 80).
WaveGraph waveGraph(int start, int decay, int sustain) {
    WaveGraph g{};
    g.startLeft = 1;
    g.startTop = 97 - start;
    g.decayLeft = decay;
    g.decayTop = 97 - sustain;
    g.x1 = 2;
    g.y1 = g.startTop + 3;
    g.x2 = g.decayLeft + 2;
    g.y2 = g.decayTop + 3;
    return g;
}

int waveLevelFromY(double y) {
    if (y <= 0)
        return 99;
    if (y >= 100)
        return 0;
    // For example, y 37.5 gives 62.5, which rounds to 62. y 0.4 gives 100, which the clamp brings
    // down to 99.
    return std::clamp(static_cast<int>(std::nearbyint(100 - y)), 0, 99);
}

int waveDecayFromX(double x) {
    if (x >= 103)
        return 99;
    if (x <= 2)
        return 0;
    // For example, x 50.5 gives 46. Between 2 and 4 the result is negative and clamps to 0.
    return std::clamp(static_cast<int>(std::nearbyint(x - 4)), 0, 99);
}

std::vector<WaveStep> waveApplySteps(const std::array<WaveShapeValues, 2>& values, bool doubleMode) {
    std::vector<WaveStep> steps;
    for (int o = 0; o < (doubleMode ? 2 : 1); ++o) {
        const WaveShapeValues& v = values[static_cast<std::size_t>(o)];
        steps.push_back({o, wave_index::kVelocity, v.velocity});
        steps.push_back({o, wave_index::kStart, v.start});
        steps.push_back({o, wave_index::kDecay, v.decay});
        steps.push_back({o, wave_index::kSustain, v.sustain});
        // Index -1 marks the list entry, which is sent as an entry number and not under a
        // parameter index.
        steps.push_back({o, -1, v.entry});
    }
    return steps;
}

// Starting an empty sequence returns false and leaves nothing running.
bool WaveStepper::start(std::vector<WaveStep> steps, unsigned long programGeneration) {
    if (running())
        return false;
    m_steps = std::move(steps);
    m_next = 0;
    m_generation = programGeneration;
    return !m_steps.empty();
}

std::optional<WaveStep> WaveStepper::next(unsigned long programGeneration) {
    if (!running())
        return std::nullopt;
    // When the generation differs, the whole sequence is dropped, not just this step. Every later
    // call returns nothing until start is called again.
    if (programGeneration != m_generation) {
        cancel();
        m_next = 0;
        return std::nullopt;
    }
    // Returns the current step and advances. After the last step, running() is false.
    return m_steps[m_next++];
}

} // namespace quillon
