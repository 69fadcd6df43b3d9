// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/program_editor_rules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "model/program_parameters.h"

namespace quillon {

namespace {
// Byte offsets of the two oscillator blocks in a program record; oscillator & 1 picks one, so
// oscillator 0 uses 40 and oscillator 1 uses 91.
constexpr std::size_t kBlock[] = {40, 91};
constexpr double kHandleSize = 7;

int limited(double v, int minimum, int maximum) {
    // Rounds to the nearest whole number under the current rounding mode before clamping, so 98.6
    // becomes 99, and -3.2 with minimum 0 becomes 0.
    return std::clamp(static_cast<int>(std::nearbyint(v)), minimum, maximum);
}

// A time measured from `origin`: strictly inside 0..99 it is itself, beyond it 99, before it 0.
int timeFrom(double x, double origin) {
    const double t = x - origin;
    if (t <= 0)
        return 0;
    if (t >= 99)
        return 99;
    return limited(t, 0, 99);
}

int levelFrom(double y, bool amplifier) {
    // Screen y grows downward and level is 100 - y: the amplifier spans levels 99 to 0 over y 0 to
    // 100, the others 99 to -99 over y 0 to 199, so a filter y of 150 gives -50.
    const double bottom = amplifier ? 100 : 199;
    if (y <= 0)
        return 99;
    if (y >= bottom)
        return amplifier ? 0 : -99;
    return limited(100 - y, amplifier ? 0 : -99, 99);
}

int& at(EnvelopeGraph& g, int index) {
    const auto it = std::find(g.indexes.begin(), g.indexes.end(), index);
    // The index must be one of g.indexes; the returned reference lets dragHandle assign straight
    // into the graph's values.
    return g.values[static_cast<std::size_t>(it - g.indexes.begin())];
}

int value(const EnvelopeGraph& g, int index) {
    const auto it = std::find(g.indexes.begin(), g.indexes.end(), index);
    return it == g.indexes.end() ? 0 : g.values[static_cast<std::size_t>(it - g.indexes.begin())];
}
} // namespace

OscillatorCopy copyOscillator(const ProgramRecord& p, int oscillator) {
    OscillatorCopy copy{};
    std::copy_n(p.begin() + static_cast<std::ptrdiff_t>(kBlock[oscillator & 1]), kOscillatorCopySize,
                copy.begin());
    return copy;
}

void pasteOscillator(ProgramRecord& p, int oscillator, const OscillatorCopy& copy) {
    std::copy(copy.begin(), copy.end(), p.begin() + static_cast<std::ptrdiff_t>(kBlock[oscillator & 1]));
}

std::string oscillatorClipboardText(const OscillatorCopy& copy) {
    std::string text = "OSC";
    char field[8];
    for (const Byte b : copy) {
        // Each byte becomes a three-column left-aligned field, so bytes 5 and 120 give "5  120"
        // after OSC; the length of 3 + 3 per byte is what parseOscillatorClipboard checks.
        std::snprintf(field, sizeof field, "%-3u", static_cast<unsigned>(b));
        text += field;
    }
    return text;
}

std::optional<OscillatorCopy> parseOscillatorClipboard(const std::string& text) {
    if (text.size() != 3 + 3 * kOscillatorCopySize || text.compare(0, 3, "OSC") != 0)
        return std::nullopt;
    OscillatorCopy copy{};
    for (std::size_t i = 0; i < kOscillatorCopySize; ++i) {
        const std::string field = text.substr(3 + 3 * i, 3);
        // atoi reads the leading digits of each field and gives 0 for non-numeric ones; the mask
        // keeps one byte, so a field of 999 becomes 231.
        copy[i] = static_cast<Byte>(std::atoi(field.c_str()) & 0xFF);
    }
    return copy;
}

std::vector<EnvelopeLine> pitchEnvelopeThumbnail(const ProgramRecord& p) {
    // Reads parameters 10 to 15 with group -1, the same group that envelopeGraph uses for the
    // pitch kind.
    const double sl = shownValue(p, -1, 10), at = shownValue(p, -1, 11), al = shownValue(p, -1, 12),
                 dt = shownValue(p, -1, 13), rt = shownValue(p, -1, 14), rl = shownValue(p, -1, 15);
    // With y = 100 - level, the start level moves over the attack time to the attack level, decays
    // to the baseline, holds to x 300, then releases to the release level and holds it to x 500.
    return {{0, 100 - sl, at, 100 - al},
            {at, 100 - al, at + dt, 100},
            {at + dt, 100, 300, 100},
            {300, 100, 300 + rt, 100 - rl},
            {300 + rt, 100 - rl, 500, 100 - rl}};
}

namespace {
std::vector<EnvelopeLine> stagedThumbnail(const ProgramRecord& p, int o, int first, bool withReleaseLevel) {
    auto v = [&](int offset) { return static_cast<double>(shownValue(p, o, first + offset)); };
    const double at = v(0), al = v(1), dt = v(2), bp = v(3), st = v(4), sl = v(5), rt = v(6);
    const double rl = withReleaseLevel ? v(7) : 0;
    // Attack, decay and slope times add along x: times 10, 20 and 30 put the sustain start at x
    // 60, and the sustain holds to x 400.
    const double x1 = at, x2 = x1 + dt, x3 = x2 + st;
    std::vector<EnvelopeLine> lines{{0, 100, x1, 100 - al},
                                    {x1, 100 - al, x2, 100 - bp},
                                    {x2, 100 - bp, x3, 100 - sl},
                                    {x3, 100 - sl, 400, 100 - sl},
                                    {400, 100 - sl, 400 + rt, 100 - rl}};
    // Only the filter form has a release level, held out to x 600; the amplifier release ends at
    // level 0, that is y 100.
    if (withReleaseLevel)
        lines.push_back({400 + rt, 100 - rl, 600, 100 - rl});
    return lines;
}
} // namespace

std::vector<EnvelopeLine> vdfThumbnail(const ProgramRecord& p, int o) {
    return stagedThumbnail(p, o, 18, true);
}
std::vector<EnvelopeLine> vdaThumbnail(const ProgramRecord& p, int o) {
    return stagedThumbnail(p, o, 32, false);
}

EnvelopeGraph envelopeGraph(EnvelopeKind kind, int group, const ProgramRecord& p) {
    EnvelopeGraph g{kind, kind == EnvelopeKind::Pitch ? -1 : group, {}, {}};
    switch (kind) {
    case EnvelopeKind::Filter:
        g.indexes = {18, 19, 20, 21, 22, 23, 24, 25};
        break;
    case EnvelopeKind::Amplifier:
        g.indexes = {32, 33, 34, 35, 36, 37, 38};
        break;
    case EnvelopeKind::Pitch:
        g.indexes = {10, 11, 12, 13, 14, 15};
        break;
    }
    for (int index : g.indexes)
        g.values.push_back(shownValue(p, g.group, index));
    return g;
}

std::pair<double, double> envelopeSpace(EnvelopeKind kind) {
    switch (kind) {
    case EnvelopeKind::Filter:
        return {505, 205};
    case EnvelopeKind::Amplifier:
        return {505, 105};
    case EnvelopeKind::Pitch:
        return {405, 205};
    }
    return {505, 205};
}

std::array<EnvelopeHandle, 4> envelopeHandles(const EnvelopeGraph& g) {
    std::array<EnvelopeHandle, 4> h{};
    if (g.kind == EnvelopeKind::Pitch) {
        // Handles are the top-left corners of 7-unit squares at y = 96 - level, so level 0 sits at
        // 96 and level 99 at -3; x starts at 5, and the pitch release handle starts from 250 on
        // its own.
        h[0] = {5, 96.0 - value(g, 10)};
        h[1] = {5.0 + value(g, 11), 96.0 - value(g, 12)};
        h[2] = {h[1].left + value(g, 13), 96};
        h[3] = {250.0 + value(g, 14), 96.0 - value(g, 15)};
        return h;
    }
    const int first = g.kind == EnvelopeKind::Filter ? 18 : 32;
    h[0] = {value(g, first) + 5.0, 96.0 - value(g, first + 1)};
    h[1] = {h[0].left + value(g, first + 2), 96.0 - value(g, first + 3)};
    h[2] = {h[1].left + value(g, first + 4), 96.0 - value(g, first + 5)};
    // A fixed 97 units of sustain precede the release: filter times 10, 20, 30 and release 5 put
    // the handles at x 15, 35, 65 and 167; the amplifier's last handle stays at 96.
    h[3] = {h[2].left + 97 + value(g, first + 6),
            g.kind == EnvelopeKind::Filter ? 96.0 - value(g, first + 7) : 96.0};
    return h;
}

std::vector<EnvelopeLine> envelopeLines(const EnvelopeGraph& g) {
    const auto h = envelopeHandles(g);
    // The pitch release line starts from the fixed point 256, 102 rather than from the third
    // handle.
    if (g.kind == EnvelopeKind::Pitch)
        return {{8, h[0].top + 6, h[1].left + 3, h[1].top + 6},
                {h[1].left + 3, h[1].top + 6, h[2].left + 3, h[2].top + 6},
                {256, 102, h[3].left + 6, h[3].top + 6},
                {h[3].left + 6, h[3].top + 6, 500, h[3].top + 6}};
    const bool filter = g.kind == EnvelopeKind::Filter;
    const double d = filter ? 6 : 3;
    const double startY = filter ? 102 : 99;
    std::vector<EnvelopeLine> lines{{8, startY, h[0].left + 3, h[0].top + d},
                                    {h[0].left + 3, h[0].top + d, h[1].left + 3, h[1].top + d},
                                    {h[1].left + 3, h[1].top + d, h[2].left + 3, h[2].top + d}};
    const double sx = h[2].left + 3, sy = h[2].top + d;
    lines.push_back({sx, sy, sx + 100, sy});
    if (filter) {
        lines.push_back({sx + 100, sy, h[3].left + 6, h[3].top + 6});
        lines.push_back({h[3].left + 6, h[3].top + 6, 5005, h[3].top + 6});
    } else {
        lines.push_back({sx + 100, sy, h[3].left + 6, 99});
    }
    return lines;
}

std::optional<int> handleAt(const EnvelopeGraph& g, double x, double y) {
    const auto h = envelopeHandles(g);
    for (int i = 0; i < 4; ++i) {
        const auto& r = h[static_cast<std::size_t>(i)];
        // The bounds are strict, so a point on an edge misses; where handles overlap, the
        // lowest-numbered one wins.
        if (x > r.left && x < r.left + kHandleSize && y > r.top && y < r.top + kHandleSize)
            return i;
    }
    return std::nullopt;
}

void dragHandle(EnvelopeGraph& g, int handle, double x, double y) {
    // Positions are taken before any value changes, so each time is measured from the previous
    // handle's current place.
    const auto h = envelopeHandles(g);
    if (g.kind == EnvelopeKind::Pitch) {
        switch (handle) {
        case 0:
            at(g, 10) = levelFrom(y, false);
            break;
        case 1:
            at(g, 11) = timeFrom(x, h[0].left);
            at(g, 12) = levelFrom(y, false);
            break;
        case 2:
            at(g, 13) = timeFrom(x, h[1].left);
            break;
        case 3:
            // The pitch release time is x - 251 inside 250 to 350, 99 to the right of that and 0
            // to the left.
            at(g, 14) = x > 250 && x < 350 ? limited(x - 251, 0, 99) : (x >= 350 ? 99 : 0);
            at(g, 15) = levelFrom(y, false);
            break;
        default:
            break;
        }
        return;
    }
    const bool amplifier = g.kind == EnvelopeKind::Amplifier;
    const int first = amplifier ? 32 : 18;
    switch (handle) {
    case 0:
        // The first time counts from x 5: x 50 gives 45, anything from 105 on gives 99, and
        // anything from 4 down gives 0.
        at(g, first) = x > 4 && x < 105 ? limited(x - 5, 0, 99) : (x >= 105 ? 99 : 0);
        at(g, first + 1) = levelFrom(y, amplifier);
        break;
    case 1:
        at(g, first + 2) = timeFrom(x, h[0].left);
        at(g, first + 3) = levelFrom(y, amplifier);
        break;
    case 2:
        at(g, first + 4) = timeFrom(x, h[1].left);
        at(g, first + 5) = levelFrom(y, amplifier);
        break;
    case 3:
        // The release time is measured from 100 units past the third handle; only the filter also
        // takes a release level.
        at(g, first + 6) = timeFrom(x, h[2].left + 100);
        if (!amplifier)
            at(g, first + 7) = levelFrom(y, false);
        break;
    default:
        break;
    }
}

std::vector<int> handleParameters(EnvelopeKind kind, int handle) {
    switch (kind) {
    case EnvelopeKind::Filter:
        // Filter handle n maps to the pair 18 + 2n and 19 + 2n, so handle 3 maps to 24 and 25.
        return {18 + 2 * handle, 19 + 2 * handle};
    case EnvelopeKind::Amplifier:
        // Amplifier handle 3 maps to the release time alone, since the amplifier graph has no
        // release level.
        return handle == 3 ? std::vector<int>{38} : std::vector<int>{32 + 2 * handle, 33 + 2 * handle};
    case EnvelopeKind::Pitch: {
        static const std::vector<int> pitch[] = {{10}, {11, 12}, {13}, {14, 15}};
        return pitch[std::clamp(handle, 0, 3)];
    }
    }
    return {};
}

} // namespace quillon
