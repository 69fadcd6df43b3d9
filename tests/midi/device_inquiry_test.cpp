// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/device_inquiry.h"

namespace quillon {
namespace {

TEST(DeviceInquiry, Replies) {
    struct Case {
        Bytes reply;
        std::string description;
        std::optional<int> channel;
        std::string label;
    };
    // Byte 2 carries the channel, which decodes to the 0-based globalChannel and a 1-based label.
    // Bytes 10 to 13 give the ROM and software versions: 01 01 02 03 reads "ROM 1.1 Soft Ver.2.3".
    // A maker byte other than 42h gives no channel and the port-access label. Family byte 19h
    // leaves the model name empty.
    const Case cases[] = {
        {{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0x2B, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x02, 0xF7},
         "Korg 01W 0 ROM 1.0 Soft Ver.1.2",
         0,
         "Global Chn: 1"},
        {{0xF0, 0x7E, 0x05, 0x06, 0x02, 0x42, 0x2B, 0x00, 0x02, 0x00, 0x01, 0x01, 0x02, 0x03, 0xF7},
         "Korg 01WR/W ROM 1.1 Soft Ver.2.3",
         5,
         "Global Chn: 6"},
        {{0xF0, 0x7E, 0x03, 0x06, 0x02, 0x42, 0x19, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x02, 0xF7},
         "Korg  ROM 1.0 Soft Ver.1.2",
         3,
         "Global Chn: 4"},
        {{0xF0, 0x7E, 0x03, 0x06, 0x02, 0x41, 0x19, 0x00, 0x00, 0x00, 0x01, 0x00, 0x01, 0x02, 0xF7},
         "Device Unkown",
         std::nullopt,
         "Midi Port Access"},
    };
    for (const Case& c : cases) {
        const auto id = decodeDeviceIdentity(c.reply);
        ASSERT_TRUE(id);
        EXPECT_EQ(id->description, c.description);
        EXPECT_EQ(id->globalChannel, c.channel);
        EXPECT_EQ(id->channelLabel, c.label);
    }
    // A reply cut off after the family bytes decodes to nothing.
    EXPECT_FALSE(decodeDeviceIdentity(Bytes{0xF0, 0x7E, 0x00, 0x06, 0x02, 0x42, 0xF7}));
}

} // namespace
} // namespace quillon
