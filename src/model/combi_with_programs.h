// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <array>
#include <optional>
#include <string>

#include "model/data_model.h"

namespace quillon {

// A combination with the eight programs its timbres play, and where each of them is to go: the ".1cp"
// file (the combination, then the eight programs, 1504 bytes, no header).
struct CombiWithPrograms {
    struct Destination {
        int bank = 0; // 0 A, 1 B
        int number = 0;
        bool send = false;
    };
    struct Slot {
        int bank = 0;
        int number = 0;
    };
    CombiRecord combi{};
    std::array<ProgramRecord, 8> programs{};
    std::array<Destination, 8> destinations{};
    // Where each program came from, as the set was taken or loaded; choosing destinations leaves it be.
    std::array<Slot, 8> sources{};
    int combiSlot = 0; // 0-99 bank A, 100-199 bank B

    static constexpr std::size_t kFileSize = kCombiSize + 8 * kProgramSize;

    // "Get": the current combination and the programs it plays from the banks in memory.
    static CombiWithPrograms fromModel(const DataModel& model);
    static std::optional<CombiWithPrograms> fromFile(ByteView bytes);
    Bytes fileBytes() const;

    // The timbre's destination from its program byte in the combination, which is also where its
    // program came from.
    void readProgramSlot(int timbre);
    void writeProgramSlot(int timbre);
    // The destination bar at v: every timbre ticked, timbre t going to slot v + t.
    void setDestinationsFrom(int v);
};

// "A:07   Name      ": the slot, then the program's name.
std::string slotLabel(int bank, int number, const ProgramRecord& program);

} // namespace quillon
