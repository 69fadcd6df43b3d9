// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/combi_with_programs.h"

#include <algorithm>

#include "model/combi_parameters.h"

namespace quillon {

namespace {
// Returns the timbre's raw program byte; both callers fold values of 200 and up back by 200 before
// they split it into bank and number.
int programByteOf(const CombiRecord& c, int timbre) {
    return timbreByte(c, timbre, TimbreField::Program);
}
} // namespace

// Each timbre's program byte picks a program from bank A or B in memory: 157 gives
// programs[1][57], and 230 folds to 30, giving programs[0][30]. readProgramSlot then sets the
// destination and source to that same place. combiSlot keeps 0.
CombiWithPrograms CombiWithPrograms::fromModel(const DataModel& m) {
    CombiWithPrograms set;
    set.combi = m.currentCombi;
    for (int t = 0; t < 8; ++t) {
        int p = programByteOf(set.combi, t);
        if (p >= 200)
            p -= 200;
        const auto bank = static_cast<std::size_t>(p >= 100 ? 1 : 0);
        set.programs[static_cast<std::size_t>(t)] = m.programs[bank][static_cast<std::size_t>(p % 100)];
        set.readProgramSlot(t);
    }
    return set;
}

std::optional<CombiWithPrograms> CombiWithPrograms::fromFile(ByteView bytes) {
    // Only an exact-size file is read. The combination sits at byte 0 and the eight programs
    // follow it back to back; every destination's send flag stays false.
    if (bytes.size() != kFileSize)
        return std::nullopt;
    CombiWithPrograms set;
    set.combi = recordAt<CombiRecord>(bytes, 0);
    for (std::size_t t = 0; t < 8; ++t)
        set.programs[t] = recordAt<ProgramRecord>(bytes, kCombiSize + t * kProgramSize);
    for (int t = 0; t < 8; ++t)
        set.readProgramSlot(t);
    return set;
}

Bytes CombiWithPrograms::fileBytes() const {
    // Writes the layout fromFile reads: the combination, then the programs in timbre order.
    Bytes bytes(combi.begin(), combi.end());
    for (const ProgramRecord& p : programs)
        bytes.insert(bytes.end(), p.begin(), p.end());
    return bytes;
}

// Overwrites both the destination's place and the source, but leaves the destination's send flag
// as it was.
void CombiWithPrograms::readProgramSlot(int timbre) {
    int p = programByteOf(combi, timbre);
    if (p >= 200)
        p -= 200;
    Destination& d = destinations[static_cast<std::size_t>(timbre)];
    d.bank = p >= 100 ? 1 : 0;
    d.number = p % 100;
    sources[static_cast<std::size_t>(timbre)] = {d.bank, d.number};
}

void CombiWithPrograms::writeProgramSlot(int timbre) {
    const Destination& d = destinations[static_cast<std::size_t>(timbre)];
    // The program field is the first byte of each timbre record, so bank 1, number 7 writes 107 at
    // byte 40 + 11 * timbre. The programs array is left untouched.
    combi[kTimbreOffset + kTimbreSize * static_cast<std::size_t>(timbre)] =
        static_cast<Byte>(d.bank * 100 + d.number);
}

void CombiWithPrograms::setDestinationsFrom(int v) {
    for (int t = 0; t < 8; ++t) {
        // Slots past the ends are held there: with v = 195, timbres 0-4 go to 195-199 and timbres
        // 5-7 all go to 199.
        const int slot = std::clamp(v + t, 0, 199);
        destinations[static_cast<std::size_t>(t)] = {slot >= 100 ? 1 : 0, slot % 100, true};
    }
}

std::string slotLabel(int bank, int number, const ProgramRecord& program) {
    // Numbers below 10 get a leading zero and one extra space, so names line up for numbers 0-99;
    // any nonzero bank reads "B:".
    const std::string n = (number < 10 ? "0" : "") + std::to_string(number);
    return std::string(bank ? "B:" : "A:") + n + (number < 10 ? "   " : "  ") + recordName(program);
}

} // namespace quillon
