// SPDX-License-Identifier: GPL-3.0-or-later
// Real dumps of the 01W's relatives: the same 7-bit packing, other model bytes and lengths.
#include <gtest/gtest.h>

#include "files/dump_file.h"
#include "model/pack7.h"
#include "support/fixtures.h"
#include "support/testdata.h"

namespace quillon {
namespace {

// Each test checks for its file through QUILLON_NEED_TESTDATA before reading it.
const std::filesystem::path kForeign = test::sharedTestData("foreign");

TEST(ForeignDumps, PackedProgramsOfThe03RWUnpackToReadableNames) {
    QUILLON_NEED_TESTDATA(kForeign / "Korg_03RW/vicbank1.syx");
    const Bytes dump = test::readBytes(kForeign / "Korg_03RW/vicbank1.syx");
    // The dump is 6 header bytes, the packed form of 100 records of 172 bytes, and one closing
    // byte.
    ASSERT_EQ(dump.size(), 6 + packedLength(100 * 172) + 1);
    Bytes stream(100 * 172);
    // Unpacking the body yields 100 records whose name bytes are all printable ASCII, 0x20 to
    // 0x7E, which shows that the record boundaries line up.
    unpack7Into(ByteView(dump).subspan(6, packedLength(stream.size())), stream.data(), stream.size());
    const auto programs = cutRecords<ProgramRecord>(stream);
    ASSERT_EQ(programs.size(), 100u);
    EXPECT_EQ(recordName(programs[0]).substr(0, 6), "Analog");
    for (const ProgramRecord& p : programs)
        for (std::size_t i = 0; i < kNameSize; ++i)
            EXPECT_TRUE(p[i] >= 0x20 && p[i] < 0x7F) << recordName(p);
}

TEST(ForeignDumps, EveryForeignFileIsRefusedWithAReason) {
    for (const char* file : {"Korg_03RW/vicbank1.syx", "Korg_M1/bank21.syx", "Korg_M1/ORIGPROG.SYX",
                             "Korg_M1/ORIGCOMB.SYX", "Korg_M1/ORIGGLOB.SYX", "Korg_M1/ORIGSEQS.SYX"}) {
        QUILLON_NEED_TESTDATA(kForeign / file);
        const Bytes bytes = test::readBytes(kForeign / file);
        // Each file is tried under three extensions. Every try must give Unknown with a reason,
        // and readDumpFile must give no container.
        for (const char* extension : {".syx", ".01w", ".1pl"}) {
            const RecognizedFile r = recognizeDumpFile(bytes, extension);
            EXPECT_EQ(r.kind, DumpFileKind::Unknown) << file << extension;
            EXPECT_FALSE(r.reason.empty());
            EXPECT_FALSE(readDumpFile(bytes, extension));
        }
    }
}

} // namespace
} // namespace quillon
