// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <memory>

#include "model/all_data.h"
#include "model/dump_codec.h"
#include "model/pack7.h"
#include "support/fixtures.h"

namespace quillon {
namespace {

// The image is laid out as 21 global bytes, 240 drum kits of 7 bytes (21 to 1700), two combination
// banks of 100 records of 128 bytes from 1701, and two program banks of 100 records of 172 bytes
// from 27301; the last byte, 27301 + 17200 + 99 * 172 + 171, is 61700.
TEST(AllData, ImageLayoutMatchesTheInstrumentOrder) {
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    const AllDataImage image = buildAllData(*model);
    EXPECT_EQ(image[20], model->global[20]);
    EXPECT_EQ(image[21], model->drums[0][0]);
    EXPECT_EQ(image[1700], model->drums[239][6]);
    EXPECT_EQ(image[1701], model->combis[0][0][0]);
    EXPECT_EQ(image[14501], model->combis[1][0][0]);
    EXPECT_EQ(image[27301], model->programs[0][0][0]);
    EXPECT_EQ(image[44501], model->programs[1][0][0]);
    EXPECT_EQ(image[61700], model->programs[1][99][171]);
}

// The image holds only the first two banks of each kind, so applying it leaves banks C and D at
// their initial contents and also stores the image itself in allData.
TEST(AllData, SplitAndBuildRoundTripWithoutTouchingBanksCAndD) {
    auto source = std::make_unique<DataModel>();
    test::fillModel(*source);
    const AllDataImage image = buildAllData(*source);
    auto model = std::make_unique<DataModel>();
    applyAllData(*model, image);
    EXPECT_EQ(buildAllData(*model), image);
    EXPECT_EQ(model->allData, image);
    EXPECT_EQ(model->programs[2], initialProgramBank());
    EXPECT_EQ(model->combis[3], initialCombiBank());
}

// A global block of 21 spaces is read as the defaults; changing a single byte is enough for the
// block to be taken as it stands.
TEST(AllData, GlobalOfSpacesMeansTheDefaults) {
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    AllDataImage image = buildAllData(*model);
    std::fill(image.begin(), image.begin() + 21, Byte{' '});
    EXPECT_EQ(splitAllData(image).global, defaultGlobalBlock());
    image[20] = 0;
    EXPECT_NE(splitAllData(image).global, defaultGlobalBlock());
}

// An image written before the editor stored negative global values as the instrument does (v + 128) is
// taken in the instrument's form (256 + v), however it arrives.
TEST(AllData, AnOlderImagesNegativeGlobalValuesComeInTheInstrumentsForm) {
    // Master tune -50 arrives as 78 in the older form and must become 206, and -1 as 127 becomes
    // 255; the same result is expected from converting the image, from applying it and from
    // decoding it out of a packed SysEx.
    auto model = std::make_unique<DataModel>();
    test::fillModel(*model);
    AllDataImage older = buildAllData(*model);
    older[0] = 78;  // master tune -50
    older[8] = 127; // user scale C# -1
    AllDataImage expected = older;
    expected[0] = 206;
    expected[8] = 255;

    EXPECT_EQ(allDataImageFrom(older), expected);
    auto applied = std::make_unique<DataModel>();
    applyAllData(*applied, older);
    EXPECT_EQ(applied->global[0], 206);
    EXPECT_EQ(applied->allData, expected);
    EXPECT_EQ(buildAllData(*applied), expected);
    Bytes message{0xF0, 0x42, 0x30, 0x2B, 0x50, 0x00, 0x00, 0x00};
    const Bytes packed = Pack7(older, kAllDataPackedTaken);
    message.insert(message.end(), packed.begin(), packed.end());
    message.push_back(0xF7);
    EXPECT_EQ(decodeAllDataImage(message), expected);
}

// The initial program is ten spaces followed by zeros; the combination copies the default effects
// block into bytes 11 to 39, and the global block stores 206, that is -50 in the 256 + v form, at
// bytes 11 and 18.
TEST(AllData, InitialRecordsAreAsTheInstrumentExpects) {
    const ProgramRecord p = initialProgram();
    EXPECT_EQ(recordName(p), "          ");
    EXPECT_TRUE(std::all_of(p.begin() + 10, p.end(), [](Byte b) { return b == 0; }));
    const CombiRecord c = initialCombi();
    EXPECT_EQ(c[10], 4);
    EXPECT_TRUE(std::equal(c.begin() + 11, c.begin() + 40, defaultEffectsBlock().begin()));
    EXPECT_EQ((std::vector<Byte>(c.begin() + 117, c.end())),
              (std::vector<Byte>{0, 100, 0, 0, 5, 127, 0, 127, 1, 0, 16}));
    const GlobalBlock g = defaultGlobalBlock();
    EXPECT_EQ(g[11], 206);
    EXPECT_EQ(g[18], 206);
    EXPECT_EQ(g[19], 4);
    EXPECT_EQ(std::count(g.begin(), g.end(), 0), 18);
}

// Names longer than ten characters are cut at ten, and shorter ones are padded with spaces to ten.
TEST(AllData, NamesAreCutOrPaddedToTen) {
    ProgramRecord p{};
    setRecordName(p, "A Very Long Name");
    EXPECT_EQ(recordName(p), "A Very Lon");
    setRecordName(p, "Pad");
    EXPECT_EQ(recordName(p), "Pad       ");
}

} // namespace
} // namespace quillon
