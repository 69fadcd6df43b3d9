// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "model/records.h"

namespace quillon {

// Copy and paste of one oscillator: the first 46 bytes of its block (its last five bytes, wave-shaping
// velocity, emphasis, keyboard-track modes and pan, stay with the program).
inline constexpr std::size_t kOscillatorCopySize = 46;
using OscillatorCopy = std::array<Byte, kOscillatorCopySize>;
OscillatorCopy copyOscillator(const ProgramRecord& program, int oscillator);
void pasteOscillator(ProgramRecord& program, int oscillator, const OscillatorCopy& copy);
// "OSC" and each byte left-aligned in three characters: 141 characters, for the system clipboard.
std::string oscillatorClipboardText(const OscillatorCopy& copy);
// Nothing unless the text is exactly 141 characters beginning with "OSC".
std::optional<OscillatorCopy> parseOscillatorClipboard(const std::string& text);

// A stage switch's next state on a click: off -> plus -> minus -> off.
inline int nextStage(int shown) {
    return (shown + 1) % 3;
}

// A line of an envelope picture, in the picture's own coordinates (y grows downwards).
struct EnvelopeLine {
    double x1, y1, x2, y2;
};

// The program editor's thumbnails: x from 0 to the right, y = 100 - value.
std::vector<EnvelopeLine> pitchEnvelopeThumbnail(const ProgramRecord& program);
std::vector<EnvelopeLine> vdfThumbnail(const ProgramRecord& program, int oscillator);
std::vector<EnvelopeLine> vdaThumbnail(const ProgramRecord& program, int oscillator);

// The envelope editors: a graph with four draggable handles over the values of one envelope.
enum class EnvelopeKind { Filter, Amplifier, Pitch };

struct EnvelopeGraph {
    EnvelopeKind kind;
    int group; // -1 for the pitch envelope, else the oscillator
    // The envelope's parameter indexes in order: VDF AT AL DT BP ST SL RT RL (18-25), VDA AT AL DT BP ST
    // SL RT (32-38), pitch SL AT AL DT RT RL (10-15).
    std::vector<int> indexes;
    std::vector<int> values; // shown values, same order
};

struct EnvelopeHandle {
    double left, top;
};

EnvelopeGraph envelopeGraph(EnvelopeKind kind, int group, const ProgramRecord& program);
// The size of the graph's coordinate space: 505 x 205, 505 x 105 or 405 x 205.
std::pair<double, double> envelopeSpace(EnvelopeKind kind);
std::array<EnvelopeHandle, 4> envelopeHandles(const EnvelopeGraph& graph);
std::vector<EnvelopeLine> envelopeLines(const EnvelopeGraph& graph);
// The handle whose square (7 units) strictly contains the point, or nothing.
std::optional<int> handleAt(const EnvelopeGraph& graph, double x, double y);
// Moves a handle to the point: its time and level follow, limited to their ranges.
void dragHandle(EnvelopeGraph& graph, int handle, double x, double y);
// The parameter indexes a handle edits, sent in this order when it is released.
std::vector<int> handleParameters(EnvelopeKind kind, int handle);

} // namespace quillon
