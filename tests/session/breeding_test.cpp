// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/breeding.h"

#include <gtest/gtest.h>

#include <functional>

#include "model/combi_parameters.h"
#include "model/dump_codec.h"
#include "session/bank_browser.h"
#include "support/session_fixture.h"

namespace quillon {
namespace {

// Test fixture over a loopback session. breeding() gives each test the session's own breeding
// state, so changes persist across calls within one test.
class SessionBreeding : public test::LoopbackSession {
protected:
    Breeding& breeding() { return session->breeding(); }
    // Puts bank entry 0 in the mommy slot and entry 1 in the daddy slot, so breed() has both
    // parents. Every test that breeds calls this first.
    void bredParents() {
        breeding().fillParentFromBank(Breeding::kMommy, 0);
        breeding().fillParentFromBank(Breeding::kDaddy, 1);
    }
};

TEST_F(SessionBreeding, EveryPressBreedsANewLitterAndItsSeedBreedsItAgain) {
    bredParents();
    // breed() returns an empty optional on success and a value on failure, as the missing-parent
    // call further down shows.
    ASSERT_FALSE(breeding().breed(BreedMethod::Mix, 3, 5).has_value());
    const auto first = breeding().kids;
    const auto firstSeed = breeding().litterSeed();
    ASSERT_TRUE(firstSeed.has_value());
    ASSERT_FALSE(breeding().breed(BreedMethod::Mix, 3, 5).has_value());
    // A second press without a seed draws a fresh one, so both the kids and the seed must differ
    // from the first litter.
    EXPECT_NE(breeding().kids, first);
    EXPECT_NE(breeding().litterSeed(), firstSeed);
    // The combination window draws from the same generator, and never restarts the programs' sequence.
    breeding().fillCombiMommies(0);
    breeding().randomiser.timbres[0] = true;
    breeding().randomiser.groups[0] = true;
    ASSERT_TRUE(breeding().generateCombis(2));
    // Passing the first seed back, after the combination draws, must rebuild the first litter
    // exactly. This proves those draws did not disturb the program sequence.
    ASSERT_FALSE(breeding().breed(BreedMethod::Mix, 3, 5, *firstSeed).has_value());
    EXPECT_EQ(breeding().kids, first);
    EXPECT_EQ(breeding().litterSeed(), firstSeed);
    // Missing parents breed nothing and keep the litter's seed.
    EXPECT_TRUE(breeding().breed(BreedMethod::Mix, std::nullopt, 5).has_value());
    EXPECT_EQ(breeding().litterSeed(), firstSeed);
}

TEST_F(SessionBreeding, AuditionedCombinationsAreComposedAsEverySendIs) {
    CombiRecord kid = model().combis[0][4];
    kid[kTimbreOffset + 10] = 0x23; // timbre 1 plays an external instrument on channel 4 ...
    kid[kTimbreOffset] = 150;       // ... with a program it cannot take
    loopback->clearSent();
    // The audition must send the composed record. The final check confirms that composing really
    // changed the bytes, so the test can tell the two dumps apart.
    breeding().auditionCombi(kid, false, true);
    ASSERT_FALSE(loopback->sent().empty());
    const Bytes sent = loopback->sent().back();
    EXPECT_EQ(sent, buildCombiDump(composeCombi(kid, recordName(kid)), model().globalChannel));
    EXPECT_NE(sent, buildCombiDump(kid, model().globalChannel));
}

TEST_F(SessionBreeding, KidsMovedToBankATellEveryViewOfTheBanks) {
    struct Views : BrowserObserver {
        int told = 0;
        void banksChanged() override { ++told; }
    } views;
    session->browser().setObserver(&views);
    breeding().fillCombiMommies(1);
    // views.told counts banksChanged calls. A failed move must leave it at zero, and one
    // successful move must raise it to exactly one.
    EXPECT_FALSE(breeding().moveKidsToBankA()); // no litter yet
    EXPECT_EQ(views.told, 0);
    breeding().transferCombiMommiesToKids();
    EXPECT_TRUE(breeding().moveKidsToBankA());
    // After the transfer the kids are bank 1's mommies, so moving them into bank A makes combis[0]
    // equal combis[1].
    EXPECT_EQ(model().combis[0], model().combis[1]);
    EXPECT_EQ(views.told, 1);
    session->browser().setObserver(nullptr);
}

TEST_F(SessionBreeding, EverySaveWritesItsSizeAndAFailedWriteIsReported) {
    bredParents();
    ASSERT_FALSE(breeding().breed(BreedMethod::Generate, 0, 0).has_value());
    // Keeps 200 programs, cycling over kid indexes 0 to 99, which gives the library its 200 * 172
    // bytes.
    for (std::size_t i = 0; i < 200; ++i)
        breeding().keepProgram(i % 100);
    breeding().fillCombiMommies(1);
    breeding().transferCombiMommiesToKids();
    for (std::size_t i = 0; i < 3; ++i)
        breeding().keepCombi(i);
    struct Case {
        const char* file;
        std::function<bool(const Breeding&, const std::filesystem::path&)> save;
        std::uintmax_t size;
    };
    // Each row pairs a save with its expected file size: 17200 is 100 records of 172 bytes, and
    // 12800 is 100 records of 128.
    const Case cases[] = {
        {"kids.1pb", &Breeding::saveKidsAsBank, 17200},
        {"top.1pl", &Breeding::saveTopAsLibrary, 200 * 172},
        {"top.01b", &Breeding::saveTopAsBanks, 39322},
        {"kids.1cb", &Breeding::saveCombiKidsAsBank, 12800},
        {"top.1cl", &Breeding::saveTopCombisAsLibrary, 3 * 128},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.save(breeding(), folder / c.file)) << c.file;
        EXPECT_EQ(std::filesystem::file_size(folder / c.file), c.size) << c.file;
        // The folder "missing" does not exist, so each save must return false.
        EXPECT_FALSE(c.save(breeding(), folder / "missing" / c.file)) << c.file;
    }
}

} // namespace
} // namespace quillon
