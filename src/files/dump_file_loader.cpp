// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/dump_file_loader.h"

#include "model/dump_format.h"

namespace quillon {

LoadKind classifyDumpFile(ByteView bytes, Mode mode) {
    const std::size_t n = bytes.size();
    // Rules 5, 6 and 8 take SysEx messages: a file of records whose fifth byte happens to be a function
    // code (a name with "P" in fifth place, say) is not one.
    const Byte f = n > 0 && bytes[0] == kSysexStart ? functionOf(bytes) : 0;
    if (mode == Mode::Program && n == kProgramDump.messageSize())
        return LoadKind::SingleProgram;
    if (mode == Mode::Program && n == kProgramBankBytes)
        return LoadKind::ProgramBank;
    if (mode == Mode::Combi && n == kCombiBankBytes)
        return LoadKind::CombiBank;
    if (mode == Mode::Combi && n == kCombiDump.messageSize())
        return LoadKind::SingleCombi;
    if (f == fn::kProgramBanks && n == kProgramBanksDump.messageSize())
        return LoadKind::ProgramBanks;
    if (f == fn::kCombiBanks && n == kCombiBanksDump.messageSize())
        return LoadKind::CombiBanks;
    if (n == kAllDataSize)
        return LoadKind::AllDataImage;
    if (f == fn::kAllData)
        return LoadKind::AllDataMessage;
    return LoadKind::None;
}

const char* loadKindText(LoadKind kind) {
    switch (kind) {
    case LoadKind::SingleProgram:
        return " - Program";
    case LoadKind::ProgramBank:
        return " - Program Bank";
    case LoadKind::CombiBank:
        return " - Combi Bank";
    case LoadKind::SingleCombi:
        return " - Combination";
    case LoadKind::ProgramBanks:
        return " - Program Banks";
    case LoadKind::CombiBanks:
        return " - Combi Banks";
    case LoadKind::AllDataImage:
    case LoadKind::AllDataMessage:
        return " - All Data";
    case LoadKind::None:
        break;
    }
    return "";
}

} // namespace quillon
