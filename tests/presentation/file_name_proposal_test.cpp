// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "presentation/file_name_proposal.h"

namespace quillon {
namespace {

TEST(ProposedFileName, IsOneSafeFileNameInTheChosenFolder) {
    const struct {
        const char* name;
        const char* proposed;
    } cases[] = {
        {"Grand Pno ", "Grand Pno"},
        {"  Strings ", "  Strings"},
        // A separator would make a folder and a file of one name.
        {"Brass/Str ", "Brass_Str"},
        {"Pad\\Choir ", "Pad_Choir"},
        {"A:B*C?D\"E", "A_B_C_D_E"},
        {"<Lead>|   ", "_Lead__"},
        {"Bell\x01\x7F    ", "Bell__"},
        // Hidden files, folder names and device names are never proposed.
        {"..        ", ""},
        {"../etc    ", "___etc"},
        {".Hidden   ", "_Hidden"},
        {"con       ", "_con"},
        {"COM1.pad  ", "_COM1.pad"},
        {"LPT9      ", "_LPT9"},
        {"Console   ", "Console"},
        {"COM10     ", "COM10"},
        // Bytes of the instrument's own character set stay for the caller to show.
        {"Fl\xF6te     ", "Fl\xF6te"},
        {"          ", ""},
        {"Dots...   ", "Dots"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proposedFileName(c.name), c.proposed) << "name \"" << c.name << "\"";
}

} // namespace
} // namespace quillon
