// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/breeding.h"

#include "files/file_io.h"
#include "midi/midi_io.h"
#include "model/combi_parameters.h"
#include "model/data_model.h"
#include "model/dump_codec.h"
#include "model/program_parameters.h"
#include "session/auditioning.h"
#include "session/bank_browser.h"
#include "session/edit_buffers.h"

namespace quillon {

Breeding::Breeding(DataModel& model, MidiIo& midi, EditBuffers& editBuffers, Auditioning& auditioning,
                   BankBrowser& browser)
    : m_model(model), m_midi(midi), m_editBuffers(editBuffers), m_auditioning(auditioning),
      m_browser(browser) {}

void Breeding::readModelOption() {
    settings.limits = breedingLimits(m_midi.settings().proModel);
}

void Breeding::fillParentFromBank(int list, int bank) {
    if (list < 0 || list > 1 || bank < 0 || bank > 3)
        return;
    const ProgramBank& b = m_model.programs[static_cast<std::size_t>(bank)];
    parents[static_cast<std::size_t>(list)].assign(b.begin(), b.end());
}

void Breeding::transferParentToKids(int list) {
    if (list >= 0 && list <= 1)
        kids = parents[static_cast<std::size_t>(list)];
}

void Breeding::makeMommiesFromKids() {
    if (!kids.empty())
        parents[kMommy] = kids;
}

std::optional<std::string> Breeding::breed(BreedMethod method, std::optional<std::size_t> mother,
                                           std::optional<std::size_t> father,
                                           std::optional<std::uint32_t> seed) {
    static const std::string kNoData = "No Data, Click Right mouse on mommy and daddy to insert";
    if (parents[kMommy].empty() || parents[kDaddy].empty())
        return kNoData;
    if (!mother || !father || *mother >= parents[kMommy].size() || *father >= parents[kDaddy].size())
        return std::string("Please select Parent 1 and 2!");
    m_litterSeed = seed ? *seed : m_random.nextSeed();
    UniformRandom litter(*m_litterSeed);
    kids = breedPrograms(method, parents[kMommy][*mother], parents[kDaddy][*father], parents[kMommy],
                         settings, litter);
    return std::nullopt;
}

void Breeding::copiesOfMother(std::size_t mother) {
    if (mother < parents[kMommy].size())
        kids = copiesOf(parents[kMommy][mother]);
}

void Breeding::keepProgram(std::size_t kid) {
    if (kid < kids.size())
        topPrograms.push_back(kids[kid]);
}

void Breeding::pasteEffectToAllKids(const std::string& clipboard) {
    pasteEffectToAll(kids, clipboard, kProgramEffectsOffset);
}

void Breeding::applyFxWizToAllKids() {
    applyFxWizToKids(kids, parents[kMommy], m_random);
}

void Breeding::changeKidsParameter(std::size_t k, int value) {
    quillon::changeKidsParameter(kids, k, value);
}

void Breeding::rename(std::vector<ProgramRecord>& list, std::size_t index, const std::string& text) {
    if (index < list.size())
        setRecordName(list[index], text);
}

void Breeding::rename(std::vector<CombiRecord>& list, std::size_t index, const std::string& text) {
    if (index < list.size())
        setRecordName(list[index], text);
}

bool Breeding::saveKidsAsBank(const std::filesystem::path& path) const {
    const std::vector<ProgramRecord> first(
        kids.begin(), kids.begin() + static_cast<std::ptrdiff_t>(std::min(kids.size(), kBankSize)));
    return writeFileAtomically(path, concatRecords(first));
}

bool Breeding::saveTopAsLibrary(const std::filesystem::path& path) const {
    return writeFileAtomically(path, concatRecords(topPrograms));
}

bool Breeding::saveTopAsBanks(const std::filesystem::path& path) const {
    if (topPrograms.size() < 2 * kBankSize)
        return false;
    ProgramBank a, b;
    std::copy_n(topPrograms.begin(), kBankSize, a.begin());
    std::copy_n(topPrograms.begin() + kBankSize, kBankSize, b.begin());
    return writeFileAtomically(path, buildProgramBanksDump(a, b, m_model.globalChannel));
}

void Breeding::fillCombiMommies(int bank) {
    combiMommies.clear();
    if (bank < 0 || bank > 3)
        return;
    const CombiBank& b = m_model.combis[static_cast<std::size_t>(bank)];
    combiMommies.assign(b.begin(), b.end());
}

void Breeding::transferCombiMommiesToKids() {
    combiKids.assign(combiMommies.begin(),
                     combiMommies.begin() +
                         static_cast<std::ptrdiff_t>(std::min<std::size_t>(combiMommies.size(), 100)));
}

void Breeding::makeCombiMommyFromKids() {
    if (combiKids.size() == 100)
        combiMommies = combiKids;
}

bool Breeding::generateCombis(std::optional<std::size_t> mother) {
    if (!mother)
        return false;
    auto bred = quillon::generateCombis(combiMommies, *mother, randomiser, m_random);
    if (!bred)
        return false;
    combiKids = std::move(*bred);
    return true;
}

bool Breeding::regenerateCombis() {
    if (combiKids.empty())
        return false;
    quillon::regenerateCombis(combiKids, randomiser, m_random);
    return true;
}

void Breeding::combiFxWiz(std::optional<std::size_t> mother) {
    quillon::combiFxWiz(combiKids, combiMommies, mother);
}

void Breeding::combiKidFxWiz() {
    quillon::combiKidFxWiz(combiKids, combiMommies, m_random);
}

bool Breeding::combiCopies(std::optional<std::size_t> mother) {
    if (!mother || *mother >= combiMommies.size() || combiMommies.size() < 100)
        return false;
    combiKids = copiesOf(combiMommies[*mother]);
    return true;
}

void Breeding::keepCombi(std::size_t kid) {
    if (kid < combiKids.size())
        topCombis.push_back(combiKids[kid]);
}

void Breeding::pasteEffectToAllCombiKids(const std::string& clipboard) {
    pasteEffectToAll(combiKids, clipboard, kCombiEffectsOffset);
}

bool Breeding::moveKidsToBankA() {
    if (combiKids.size() != 100)
        return false;
    std::copy(combiKids.begin(), combiKids.end(), m_model.combis[0].begin());
    if (m_model.mode == Mode::Combi && m_model.combiBank == 0)
        m_browser.showBankQuietly(0);
    m_browser.banksChanged(); // every view of bank A shows the kids
    return true;
}

bool Breeding::saveCombiKidsAsBank(const std::filesystem::path& path) const {
    return writeFileAtomically(path, concatRecords(combiKids));
}

bool Breeding::saveTopCombisAsLibrary(const std::filesystem::path& path) const {
    return writeFileAtomically(path, concatRecords(topCombis));
}

void Breeding::auditionProgram(const ProgramRecord& record, bool autoEdit, bool autoDump, TimePoint now) {
    if (autoEdit)
        m_editBuffers.loadProgram(record);
    if (autoDump)
        m_auditioning.send(
            buildProgramDump(composeProgram(record, recordName(record)), m_model.globalChannel), now);
}

void Breeding::auditionCombi(const CombiRecord& record, bool autoEdit, bool autoDump, TimePoint now) {
    if (autoEdit)
        m_editBuffers.loadCombi(record);
    if (autoDump)
        m_auditioning.send(buildCombiDump(composeCombi(record, recordName(record)), m_model.globalChannel),
                           now);
}

} // namespace quillon
