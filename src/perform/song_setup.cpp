// SPDX-License-Identifier: GPL-3.0-or-later
#include "perform/song_setup.h"

#include <algorithm>

#include "model/text_format.h"

namespace quillon {

namespace {

constexpr int kDataMax = 127;
constexpr int kControllerVolume = 7;
constexpr int kControllerPan = 10;
constexpr int kControllerBankSelect = 32;

// The channel is clamped to the song's channels before it is ORed into the low nibble, so an
// out-of-range channel cannot change the kind of message.
Byte statusByte(int kind, int channel) {
    return static_cast<Byte>(kind | (std::clamp(channel, 0, kSongChannels - 1)));
}

Byte dataByte(int value) {
    return static_cast<Byte>(std::clamp(value, 0, kDataMax));
}

} // namespace

// Example with centre 64: pan 10 gives "L54" and pan 70 gives "R6".
std::string panText(int pan) {
    if (pan < kCentrePan)
        return "L" + std::to_string(kCentrePan - pan);
    if (pan > kCentrePan)
        return "R" + std::to_string(pan - kCentrePan);
    return "CNT";
}

std::string songProgramLabel(int program, const ProgramBanks& banks) {
    // Split as bank = program / 100 and number = program % 100. For example, 107 is bank index 1,
    // number 07.
    program = std::clamp(program, 0, kSongProgramCount - 1);
    const auto bank = static_cast<std::size_t>(program / 100);
    const auto number = static_cast<std::size_t>(program % 100);
    return std::string(" ") + bankLetter(bank) + ":" + twoDigits(static_cast<int>(number)) + " " +
           recordName(banks[bank][number]);
}

std::vector<Bytes> channelProgramMessages(int channel, int program) {
    program = std::clamp(program, 0, kSongProgramCount - 1);
    // Bank select (controller 32) goes before the program change, which in MIDI takes effect in
    // the bank selected last. Program 107 sends bank data 1, then program 7.
    return {Bytes{statusByte(0xB0, channel), kControllerBankSelect, dataByte(program / 100)},
            Bytes{statusByte(0xC0, channel), dataByte(program % 100)}};
}

Bytes channelVolumeMessage(int channel, int volume) {
    return {statusByte(0xB0, channel), kControllerVolume, dataByte(volume)};
}

Bytes channelPanMessage(int channel, int pan) {
    return {statusByte(0xB0, channel), kControllerPan, dataByte(pan)};
}

std::vector<Bytes> songSetupMessages(const SongSetup& setup) {
    std::vector<Bytes> messages;
    // Four messages per channel, channel by channel, so the list holds 4 × kSongChannels entries.
    for (int ch = 0; ch < kSongChannels; ++ch) {
        const auto c = static_cast<std::size_t>(ch);
        for (Bytes& m : channelProgramMessages(ch, setup.programs[c]))
            messages.push_back(std::move(m));
        messages.push_back(channelVolumeMessage(ch, setup.volumes[c]));
        messages.push_back(channelPanMessage(ch, setup.pans[c]));
    }
    return messages;
}

} // namespace quillon
