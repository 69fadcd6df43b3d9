// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

#include "midi/catalogue.h"
#include "model/data_model.h"
#include "model/dump_codec.h"
#include "session/edit_buffers.h"

namespace quillon {

// What the current-item commands do alike for programs and combinations, and where the two differ: the
// banks, place and clipboard in the model, the edit buffer's load, copy and composed record, the single
// dump and the write request.
template <typename Record> struct RecordKind;

template <> struct RecordKind<ProgramRecord> {
    using Record = ProgramRecord;
    static ProgramBanks& banks(DataModel& m) { return m.programs; }
    static int& bank(DataModel& m) { return m.programBank; }
    static int& number(DataModel& m) { return m.programNumber; }
    static std::optional<Record>& clipboard(DataModel& m) { return m.programClipboard; }
    static ProgramBank initialBank() { return initialProgramBank(); }
    static Record initial() { return initialProgram(); }
    static void load(EditBuffers& buffers, const Record& r) { buffers.loadProgram(r); }
    static void copy(EditBuffers& buffers) { buffers.copyProgram(); }
    static Record composed(const EditBuffers& buffers) { return buffers.composedProgram(); }
    static Bytes dump(const Record& r, int channel) { return buildProgramDump(r, channel); }
    static constexpr Byte kWriteRequest = req::kWriteProgram;
};

template <> struct RecordKind<CombiRecord> {
    using Record = CombiRecord;
    static CombiBanks& banks(DataModel& m) { return m.combis; }
    static int& bank(DataModel& m) { return m.combiBank; }
    static int& number(DataModel& m) { return m.combiNumber; }
    static std::optional<Record>& clipboard(DataModel& m) { return m.combiClipboard; }
    static CombiBank initialBank() { return initialCombiBank(); }
    static Record initial() { return initialCombi(); }
    static void load(EditBuffers& buffers, const Record& r) { buffers.loadCombi(r); }
    static void copy(EditBuffers& buffers) { buffers.copyCombi(); }
    static Record composed(const EditBuffers& buffers) { return buffers.composedCombi(); }
    static Bytes dump(const Record& r, int channel) { return buildCombiDump(r, channel); }
    static constexpr Byte kWriteRequest = req::kWriteCombi;
};

// Calls `f` with the record kind of `mode` (a RecordKind<ProgramRecord> or RecordKind<CombiRecord>);
// false in the modes that have no current item.
template <typename F> bool withRecordKind(Mode mode, F&& f) {
    if (mode == Mode::Program)
        f(RecordKind<ProgramRecord>{});
    else if (mode == Mode::Combi)
        f(RecordKind<CombiRecord>{});
    else
        return false;
    return true;
}

// Makes the record `pick` finds for the kind of the mode the edit buffer. False outside program and
// combination mode, or when `pick` finds none (an empty clipboard).
template <typename Pick> bool loadPicked(DataModel& m, EditBuffers& buffers, Pick pick) {
    bool loaded = false;
    withRecordKind(m.mode, [&](auto kind) {
        if (const auto record = pick(kind)) {
            kind.load(buffers, *record);
            loaded = true;
        }
    });
    return loaded;
}

} // namespace quillon
