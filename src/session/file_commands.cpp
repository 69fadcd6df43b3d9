#include "session/file_commands.h"

#include <algorithm>

#include "files/dump_file_loader.h"
#include "files/file_io.h"
#include "model/all_data.h"
#include "model/dump_codec.h"
#include "session/session.h"

namespace quillon {

std::string FileCommands::loadDumpFile(const std::filesystem::path& path, int target) {
    // No dump comes near 1 MB; a bigger file is no dump and is not read whole.
    const auto bytes = readWholeFile(path, std::uintmax_t{1} << 20);
    if (!bytes)
        return {};
    DataModel& m = m_session.model();
    const LoadKind kind = classifyDumpFile(*bytes, m.mode);
    const std::string loaded = " Loaded - " + path.string() + loadKindText(kind);
    const std::string refused = " Not loaded - " + path.string();
    target = std::clamp(target, 0, 3);
    const auto t = static_cast<std::size_t>(target);
    switch (kind) {
    case LoadKind::None:
        return {};
    case LoadKind::SingleProgram:
    case LoadKind::SingleCombi: {
        const bool program = kind == LoadKind::SingleProgram;
        const Bytes message = *bytes;
        if (!hasLayout(message, program ? kProgramDump : kCombiDump))
            return {}; // the right length but not a dump: nothing to load
        m_session.feedReceived(message, false);
        m_session.transfers().sendCurrent();
        break;
    }
    case LoadKind::ProgramBank:
        for (std::size_t i = 0; i < kBankSize; ++i)
            m.programs[t][i] = recordAt<ProgramRecord>(*bytes, i * kProgramSize);
        m_session.browser().banksChanged();
        break;
    case LoadKind::CombiBank:
        for (std::size_t i = 0; i < kBankSize; ++i)
            m.combis[t][i] = recordAt<CombiRecord>(*bytes, i * kCombiSize);
        m_session.browser().banksChanged();
        break;
    case LoadKind::ProgramBanks:
    case LoadKind::CombiBanks: {
        if (target == 3)
            return " Not loaded - a two-bank file needs a following bank";
        const bool ok = kind == LoadKind::ProgramBanks ? decodeProgramBanks(*bytes, m, target)
                                                       : decodeCombiBanks(*bytes, m, target);
        if (!ok)
            return refused;
        m_session.browser().banksChanged();
        break;
    }
    case LoadKind::AllDataImage:
    case LoadKind::AllDataMessage: {
        if (kind == LoadKind::AllDataImage)
            applyAllData(m, *allDataImageFrom(*bytes));
        else if (!decodeAllData(*bytes, m))
            return refused + " - the all-data message is incomplete";
        m_session.browser().banksChanged();
        m_session.setStatus(loaded);
        // Whatever the mode, the browser shows program bank A with its highlighted entry loaded.
        const EventsSuppressed quiet(m_session.flags().suppressEvents);
        m.programBank = 0;
        m.combiBank = 0;
        if (m.mode != Mode::Program)
            m_session.browser().switchMode(0);
        else
            m_session.browser().loadShownEntry();
        m_session.browser().showBankQuietly(0);
        return loaded;
    }
    }
    m_session.setStatus(loaded);
    return loaded;
}

bool FileCommands::saveAllData(const std::filesystem::path& path) {
    m_session.model().allData = buildAllData(m_session.model());
    return writeFileAtomically(path, m_session.model().allData);
}

} // namespace quillon
