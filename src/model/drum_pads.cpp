// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/drum_pads.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace quillon {

namespace {

// Splits on LF and drops one CR at each line's end. A final newline adds no empty line, because
// the loop stops once the text is used up; "a\n\nb" gives "a", "", "b".
std::vector<std::string_view> linesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        std::string_view line = text.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        if (end == std::string_view::npos)
            break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Trims spaces only, and from_chars must use up the whole rest: " 38 " gives 38, while "38x", "+5"
// and an empty line give nothing.
std::optional<int> numberIn(std::string_view line, int minimum, int maximum) {
    while (!line.empty() && line.front() == ' ')
        line.remove_prefix(1);
    while (!line.empty() && line.back() == ' ')
        line.remove_suffix(1);
    int v = 0;
    const auto [end, error] = std::from_chars(line.data(), line.data() + line.size(), v);
    if (line.empty() || error != std::errc() || end != line.data() + line.size() || v < minimum ||
        v > maximum)
        return std::nullopt;
    return v;
}

} // namespace

DrumPadTable parseDrumPads(std::string_view text) {
    DrumPadTable pads{};
    const auto lines = linesOf(text);
    const auto line = [&](std::size_t i) -> std::optional<std::string_view> {
        if (i < lines.size())
            return lines[i];
        return std::nullopt;
    };
    for (std::size_t p = 0; p < kPadCount; ++p) {
        if (const auto name = line(1 + p))
            pads[p].name = std::string(*name);
        if (const auto l = line(1 + kPadCount + p))
            pads[p].note = numberIn(*l, 0, 127).value_or(pads[p].note);
        if (const auto l = line(1 + 2 * kPadCount + p))
            pads[p].channel = numberIn(*l, 0, 15).value_or(pads[p].channel);
    }
    return pads;
}

std::string formatDrumPads(const DrumPadTable& pads) {
    // Writes the layout parseDrumPads reads: all names first, then all notes, then all channels.
    std::string text = std::string(kDrumPadHeader) + "\r\n";
    for (const DrumPad& p : pads)
        text += p.name + "\r\n";
    for (const DrumPad& p : pads)
        text += std::to_string(p.note) + "\r\n";
    for (const DrumPad& p : pads)
        text += std::to_string(p.channel) + "\r\n";
    return text;
}

std::optional<int> padNoteFromText(std::string_view text) {
    // At most nine digits keeps the value inside int, so the result of from_chars needs no check;
    // "0128" gives 127.
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    int v = 0;
    std::from_chars(text.data(), text.data() + text.size(), v);
    return std::min(v, 127);
}

std::string padChannelText(int channel) {
    return "Ch " + std::to_string(channel + 1);
}

const std::array<std::string, 32>& padChannelChoices() {
    // Built once, on the first call: index i in 0-15 is "Ch i+1", and index 16 + i is "All=i+1".
    static const std::array<std::string, 32> choices = [] {
        std::array<std::string, 32> c;
        for (int i = 0; i < 16; ++i) {
            c[static_cast<std::size_t>(i)] = padChannelText(i);
            c[static_cast<std::size_t>(16 + i)] = "All=" + std::to_string(i + 1);
        }
        return c;
    }();
    return choices;
}

void applyPadChannelChoice(DrumPadTable& pads, std::size_t pad, int choice) {
    if (choice < 0 || choice >= 32)
        return;
    // A single choice applies only to a pad in range. An "All" choice, such as 20 (every pad set
    // to channel 4, shown "Ch 5"), applies whatever the pad index.
    if (choice < 16) {
        if (pad < kPadCount)
            pads[pad].channel = choice;
        return;
    }
    for (DrumPad& p : pads)
        p.channel = choice - 16;
}

std::optional<PadStrike> padStrikeFrom(Byte status, Byte data1, Byte data2) {
    // By MIDI convention a note-on with velocity 0 is a note-off, so it is rejected. The channel
    // comes from the status byte's low four bits.
    if ((status & 0xF0) != 0x90 || data2 == 0 || data1 > 127 || data2 > 127)
        return std::nullopt;
    return PadStrike{data1, data2, status & 0x0F};
}

std::string padStrikeText(const PadStrike& strike) {
    return " Note No. " + std::to_string(strike.note) + " - " + noteName(strike.note) + ". Velocity - " +
           std::to_string(strike.velocity);
}

std::optional<std::size_t> padForComputerKey(int key) {
    // '1' gives pad index 0; '0' and any other key give nothing.
    if (key >= '1' && key <= '9')
        return static_cast<std::size_t>(key - '1');
    return std::nullopt;
}

} // namespace quillon
