// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/drum_kits.h"

#include <algorithm>

#include "files/bank_files.h"
#include "files/file_io.h"
#include "midi/catalogue.h"
#include "midi/midi_io.h"
#include "model/data_model.h"
#include "model/dump_codec.h"
#include "model/name_tables.h"
#include "model/text_format.h"
#include "session/instrument_link.h"
#include "session/status_sink.h"

namespace quillon {

namespace {

const char* const kSendingDrumKits = " Sending Drum Kits...";
const char* const kDone = " Done";
const char* const kFetchingKits =
    " Requesting Drum Kits - the other kits are sent back as the 01W holds them...";
const char* const kKitsUnanswered = " The 01W did not send its drum kits - the change is on the computer "
                                    "only (Transmit Drum Kits sends all four)";
constexpr std::uintmax_t kLargestDrumFile = 4096;

constexpr DrumField kSentFields[] = {DrumField::Sound, DrumField::Tune, DrumField::Level,
                                     DrumField::Decay, DrumField::Pan,  DrumField::Group};

// More single changes than this and one dump is the shorter way to tell the instrument.
constexpr std::size_t kMostSingleDrums = kGangSize;

} // namespace

void DrumKits::addObserver(DrumKitsObserver* observer) {
    if (observer && std::find(m_observers.begin(), m_observers.end(), observer) == m_observers.end())
        m_observers.push_back(observer);
}

void DrumKits::removeObserver(DrumKitsObserver* observer) {
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer), m_observers.end());
}

int DrumKits::pair() const {
    return pairForBank(m_model.programBank);
}

void DrumKits::chooseKit(int kitInPair) {
    m_kitInPair = std::clamp(kitInPair, 0, 1);
    changed();
}

std::string DrumKits::kitButtonText(int kitInPair) const {
    return "D-KIT " + kitName(2 * pair() + std::clamp(kitInPair, 0, 1));
}

void DrumKits::activate() {
    m_instrument.sendModeChange(InstrumentMode::DrumKit);
    selectProgramBank();
}

void DrumKits::cameToFront() {
    if (m_instrument.instrumentMode() != InstrumentMode::DrumKit)
        activate();
}

void DrumKits::selectProgramBank() {
    const DataModel& m = m_model;
    m_midi.sendShort(static_cast<Byte>(0xB0 | (m.globalChannel & 0x0F)), 0x20,
                     static_cast<Byte>(m.programBank & 0x03));
}

std::size_t DrumKits::absolute(int position) const {
    return kitStart(kit()) + static_cast<std::size_t>(std::clamp(position, 0, kDrumsPerKit - 1));
}

const DrumKitEntry& DrumKits::entry(int position) const {
    return m_model.drums[absolute(position)];
}

int DrumKits::value(int position, DrumField field) const {
    return drumField(entry(position), field);
}

DrumKits::DrumTexts DrumKits::texts(int position) const {
    const DrumKitEntry& e = entry(position);
    const NameTables& t = m_tables;
    DrumTexts x;
    x.number = twoDigits(std::clamp(position, 0, kDrumsPerKit - 1));
    const auto text = [&](DrumField f) { return drumFieldText(t, f, drumField(e, f)); };
    x.sound = drumSoundText(t.drumSounds, e[0]);
    x.key = drumKeyText(e[1]);
    x.group = text(DrumField::Group);
    x.pan = text(DrumField::Pan);
    x.tune = text(DrumField::Tune);
    x.level = text(DrumField::Level);
    x.decay = text(DrumField::Decay);
    x.sendC = text(DrumField::SendC);
    x.sendD = text(DrumField::SendD);
    return x;
}

std::vector<std::string> DrumKits::drumList() const {
    std::vector<std::string> lines;
    for (int i = 0; i < kDrumsPerKit; ++i)
        lines.push_back(drumListLine(m_tables.drumSounds, i, entry(i)));
    return lines;
}

void DrumKits::edit(int position, DrumField field, int v) {
    DrumKitTable after = m_model.drums;
    setDrumField(after[absolute(position)], field, v);
    storeAndSend(m_model.drums, after, Reach::Drums);
}

void DrumKits::sendField(int position, DrumField field, int v) {
    DrumKitEntry& entry = m_model.drums[absolute(position)];
    setDrumField(entry, field, v);
    if (m_pendingEntries) {
        sendThroughInstrumentKits({absolute(position)});
        changed();
        return;
    }
    // The key and the sends have no message of their own: they stay on the computer until a dump.
    if (const auto message = drumFieldMessage(m_kitInPair, position, field, entry, m_model.globalChannel))
        m_instrument.sendSysex(*message);
    changed();
}

void DrumKits::recordStep(const DrumKitTable& before) {
    if (before != m_model.drums)
        m_history.record(before, m_model.drums);
}

bool DrumKits::undo() {
    const auto step = m_history.undo();
    if (!step)
        return false;
    const DrumKitTable before = m_model.drums;
    storeAndSend(before, applyChange(before, step->after, step->before), Reach::Drums, false);
    return true;
}

bool DrumKits::redo() {
    const auto step = m_history.redo();
    if (!step)
        return false;
    const DrumKitTable before = m_model.drums;
    storeAndSend(before, applyChange(before, step->before, step->after), Reach::Drums, false);
    return true;
}

void DrumKits::storeAndSend(DrumKitTable before, const DrumKitTable& after, Reach reach, bool newStep) {
    if (before == after)
        return;
    if (newStep)
        m_history.record(before, after);
    m_model.drums = after;
    std::vector<std::size_t> touched;
    bool singly = true;
    for (std::size_t i = 0; i < after.size(); ++i) {
        if (before[i] == after[i])
            continue;
        touched.push_back(i);
        // Keys travel only in a dump, and a single change reaches only the pair the instrument plays.
        if (before[i][1] != after[i][1] || static_cast<int>(i / (2 * kDrumKitSize)) != pair())
            singly = false;
    }
    // While a dump waits for the instrument's kits, every change joins it: a single change sent now would
    // be undone by that dump.
    if (singly && touched.size() <= kMostSingleDrums && !m_pendingEntries) {
        const int channel = m_model.globalChannel;
        for (const std::size_t i : touched) {
            const int kitInPair = static_cast<int>(i / kDrumKitSize) % 2;
            const int drum = static_cast<int>(i % kDrumKitSize);
            for (const DrumField f : kSentFields)
                if (drumField(before[i], f) != drumField(after[i], f))
                    m_instrument.sendSysex(*drumFieldMessage(kitInPair, drum, f, after[i], channel));
        }
        changed();
        return;
    }
    std::vector<std::size_t> reached;
    if (reach == Reach::Drums) {
        reached = touched;
    } else {
        std::array<bool, kKitCount> kitTouched{};
        for (const std::size_t t : touched)
            kitTouched[t / kDrumKitSize] = true;
        for (std::size_t i = 0; i < after.size(); ++i)
            if (reach == Reach::AllKits || kitTouched[i / kDrumKitSize])
                reached.push_back(i);
    }
    if (!m_pendingEntries)
        m_pendingFrom = before;
    sendThroughInstrumentKits(reached);
    changed();
}

void DrumKits::sendThroughInstrumentKits(const std::vector<std::size_t>& entries) {
    const DrumKitTable& drums = m_model.drums;
    if (entries.size() == drums.size()) {
        sendDrumKitsDump();
        return;
    }
    // A command given while an earlier one still waits joins it: the later entries win.
    const bool asked = m_pendingEntries.has_value();
    if (!asked)
        m_pendingEntries.emplace();
    for (const std::size_t i : entries)
        (*m_pendingEntries)[i] = drums[i];
    if (asked)
        return;
    m_status.setStatus(kFetchingKits);
    m_instrument.sendSysex(dumpRequest(req::kDrumKits, m_model.globalChannel));
    for (DrumKitsObserver* o : std::vector<DrumKitsObserver*>(m_observers))
        o->instrumentKitsRequested();
}

void DrumKits::instrumentKitsUnanswered() {
    if (!m_pendingEntries)
        return;
    // The table already shows the change; it reaches the instrument with the next transmit.
    m_pendingEntries.reset();
    m_status.setStatus(kKitsUnanswered);
}

void DrumKits::sendDrumKitsDump() {
    m_instrument.sendSysex(buildDrumKitsDump(m_model.drums, m_model.globalChannel));
}

void DrumKits::copyDrum(int position) {
    m_copied = absolute(position);
    m_copiedEntry = entry(position);
}

std::string DrumKits::copyCaption(int position) const {
    return "&Copy Drum Sound " + twoDigits(std::clamp(position, 0, kDrumsPerKit - 1));
}

std::string DrumKits::pasteCaption() const {
    if (!m_copied)
        return "&Paste Drum Sound";
    return "&Paste Drum Sound " + twoDigits(static_cast<int>(*m_copied % kDrumKitSize));
}

std::string DrumKits::exchangeCaption(int position) const {
    const std::string a = m_copied ? twoDigits(static_cast<int>(*m_copied % kDrumKitSize)) : "--";
    return "&Exchange " + a + " <> " + twoDigits(std::clamp(position, 0, kDrumsPerKit - 1));
}

void DrumKits::pasteDrum(int position) {
    if (!m_copiedEntry)
        return;
    DrumKitTable after = m_model.drums;
    pasteDrumSound(after[absolute(position)], *m_copiedEntry);
    storeAndSend(m_model.drums, after, Reach::Drums);
}

void DrumKits::exchangeDrum(int position) {
    if (!m_copied)
        return;
    DrumKitTable after = m_model.drums;
    exchangeDrums(after, *m_copied, absolute(position));
    storeAndSend(m_model.drums, after, Reach::Drums);
}

void DrumKits::initializeKit() {
    DrumKitTable after = m_model.drums;
    quillon::initializeKit(after, kit());
    storeAndSend(m_model.drums, after, Reach::Kits);
}

void DrumKits::copyKit() {
    std::array<DrumKitEntry, kDrumKitSize> k;
    std::copy_n(m_model.drums.begin() + static_cast<std::ptrdiff_t>(kitStart(kit())), kDrumKitSize,
                k.begin());
    m_kitClipboard = k;
}

void DrumKits::pasteKit() {
    if (!m_kitClipboard)
        return;
    DrumKitTable after = m_model.drums;
    std::copy(m_kitClipboard->begin(), m_kitClipboard->end(),
              after.begin() + static_cast<std::ptrdiff_t>(kitStart(kit())));
    storeAndSend(m_model.drums, after, Reach::Kits);
}

void DrumKits::receive() {
    // A kit command already asked: its answer, with the command's drums put in, is what the instrument
    // holds from then on. A second answer would show the kits from before the command.
    if (m_pendingEntries)
        return;
    m_instrument.sendSysex(dumpRequest(req::kDrumKits, m_model.globalChannel));
}

void DrumKits::transmit() {
    m_status.setStatus(kSendingDrumKits);
    sendDrumKitsDump();
    m_status.setStatus(kDone);
}

void DrumKits::setOctaves(int octaves) {
    m_octaves = std::clamp(octaves, 0, 2);
    changed();
}

std::string DrumKits::octaveText() const {
    return std::to_string(m_octaves) + " OCT";
}

std::optional<int> DrumKits::auditionNote(int position) const {
    return quillon::auditionNote(entry(position)[1], m_octaves);
}

void DrumKits::playNote(int channel, int note, bool on) {
    const Byte status = static_cast<Byte>((on ? 0x90 : 0x80) | (channel & 0x0F));
    m_midi.sendShort(status, static_cast<Byte>(note & 0x7F),
                     on ? static_cast<Byte>(std::clamp(m_auditionVelocity, 1, 127)) : Byte{0});
}

void DrumKits::noteOn(int position) {
    if (const auto note = auditionNote(position))
        playNote(m_midi.playChannel, *note, true);
}

void DrumKits::noteOff(int position) {
    if (const auto note = auditionNote(position))
        playNote(m_midi.playChannel, *note, false);
}

void DrumKits::audition(int position) {
    noteOn(position);
    noteOff(position);
}

bool DrumKits::loadFile(const std::filesystem::path& path, std::string& status) {
    const auto bytes = readWholeFile(path, kLargestDrumFile);
    DrumKitTable after = m_model.drums;
    bool ok = false;
    Reach reach = Reach::Kits;
    if (bytes && bytes->size() == kDrumKitSize * kDrumEntrySize) {
        ok = loadDrumKitFile(after, kit(), *bytes);
    } else if (bytes && is01WMessage(*bytes, fn::kDrumKits, kDrumKitsDump.messageSize()) &&
               (*bytes)[5] == 0) {
        // Only a drum kits dump is taken from a file of that length: nothing else it might hold acts.
        if (const auto drums = decodeDrumKits(*bytes)) {
            after = *drums;
            reach = Reach::AllKits;
            ok = true;
        }
    }
    if (!ok) {
        status = " Not a drum kit file - nothing loaded";
        m_status.setStatus(status);
        return false;
    }
    storeAndSend(m_model.drums, after, reach);
    status = " Loaded - " + path.string() + " - Drum Kit";
    m_status.setStatus(status);
    return true;
}

bool DrumKits::saveFile(const std::filesystem::path& path, std::string& status) {
    std::string ext = path.extension().string();
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    Bytes bytes;
    if (ext == ".drk") {
        bytes = drumKitFile(m_model.drums, kit());
    } else if (ext == ".01d" || ext == ".syx") {
        bytes = buildDrumKitsDump(m_model.drums, m_model.globalChannel);
    } else {
        status = " Not saved - drum kits are saved as .drk, .01d or .syx";
        m_status.setStatus(status);
        return false;
    }
    if (!writeFileAtomically(path, bytes)) {
        status = " Not saved - " + path.string() + " could not be written";
        m_status.setStatus(status);
        return false;
    }
    status = " Saved - " + path.string();
    m_status.setStatus(status);
    return true;
}

bool DrumKits::import05W(const std::filesystem::path& path, std::string& status) {
    const auto bytes = readWholeFile(path, kLargestDrumFile);
    DrumKitTable after = m_model.drums;
    if (!bytes || !import05WKit(after, kit(), *bytes)) {
        status = " Not a 05R/W drum kit - nothing imported";
        m_status.setStatus(status);
        return false;
    }
    storeAndSend(m_model.drums, after, Reach::Kits);
    status = " 05R/W drum kit imported";
    m_status.setStatus(status);
    return true;
}

void DrumKits::openGang(int clickedPosition, GangParameter parameter) {
    m_gangFirst = gangFirstDrum(clickedPosition);
    chooseGangParameter(parameter);
}

void DrumKits::chooseGangParameter(GangParameter parameter) {
    m_gangParameter = parameter;
    for (int i = 0; i < kGangSize; ++i)
        m_gangStart[static_cast<std::size_t>(i)] = value(m_gangFirst + i, gangField(parameter));
    changed();
}

int DrumKits::gangValue(int strip) const {
    return value(m_gangFirst + std::clamp(strip, 0, kGangSize - 1), gangField(m_gangParameter));
}

std::string DrumKits::gangValueText(int strip) const {
    const int v = gangValue(strip);
    return m_gangParameter == GangParameter::Pan ? drumPanText(m_tables, v) : drumSignedText(v);
}

std::string DrumKits::gangSoundName(int strip) const {
    return texts(m_gangFirst + std::clamp(strip, 0, kGangSize - 1)).sound;
}

void DrumKits::setGangValue(int strip, int v) {
    edit(m_gangFirst + std::clamp(strip, 0, kGangSize - 1), gangField(m_gangParameter), v);
}

std::string DrumKits::gangUndoCaption() const {
    return std::string("Undo ") + gangParameterName(m_gangParameter);
}

void DrumKits::undoGang() {
    DrumKitTable after = m_model.drums;
    for (int i = 0; i < kGangSize; ++i)
        setDrumField(after[absolute(m_gangFirst + i)], gangField(m_gangParameter),
                     m_gangStart[static_cast<std::size_t>(i)]);
    storeAndSend(m_model.drums, after, Reach::Drums);
}

void DrumKits::loadPads() {
    const auto bytes = readWholeFile(m_dataFolder / kDrumPadFileName, 64 * 1024);
    m_pads =
        bytes ? parseDrumPads(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()))
              : DrumPadTable{};
    m_padsDirty = false;
    padsChanged();
}

bool DrumKits::savePads() {
    if (!m_padsDirty)
        return true;
    const std::string text = formatDrumPads(m_pads);
    const bool ok = writeFileAtomically(m_dataFolder / kDrumPadFileName,
                                        ByteView(reinterpret_cast<const Byte*>(text.data()), text.size()));
    if (ok)
        m_padsDirty = false;
    return ok;
}

void DrumKits::setPadName(std::size_t pad, const std::string& name) {
    if (pad >= kPadCount || m_pads[pad].name == name)
        return;
    m_pads[pad].name = name;
    m_padsDirty = true;
}

void DrumKits::setPadNote(std::size_t pad, int note, bool play) {
    if (pad >= kPadCount || note < 0 || note > 127)
        return;
    m_pads[pad].note = note;
    m_padsDirty = true;
    // Played once, and let go at once as the other auditions are, so no note hangs.
    if (play) {
        playNote(m_pads[pad].channel, note, true);
        playNote(m_pads[pad].channel, note, false);
    }
    padsChanged();
}

void DrumKits::choosePadChannel(std::size_t pad, int choice) {
    applyPadChannelChoice(m_pads, pad, choice);
    m_padsDirty = true;
    padsChanged();
}

void DrumKits::keyboardMessage(Byte status, Byte data1, Byte data2) {
    if (!m_calibrating)
        return;
    const auto strike = padStrikeFrom(status, data1, data2);
    if (!strike)
        return;
    for (DrumKitsObserver* o : std::vector<DrumKitsObserver*>(m_observers))
        o->padStruck(*strike);
    if (m_learningPad) {
        const std::size_t pad = *m_learningPad;
        m_learningPad.reset();
        applyPadChannelChoice(m_pads, pad, strike->channel);
        setPadNote(pad, strike->note);
    }
}

void DrumKits::received() {
    if (m_pendingEntries) {
        // The instrument's own kits, with what the waiting command changed put in, go back as one dump.
        DrumKitTable& drums = m_model.drums;
        const DrumKitTable instruments = drums;
        for (const auto& [i, entry] : *m_pendingEntries)
            drums[i] = entry;
        m_pendingEntries.reset();
        // Kits the instrument did not hold (never received, or changed on its panel) make the steps so far
        // wrong: taking one back would put the computer's old drums on it. What is left to take back is
        // then the waiting commands, as one step down to the instrument's own kits.
        if (m_pendingFrom != instruments) {
            m_history.clear();
            ++m_kitsReplaced;
            m_history.record(instruments, drums);
        }
        sendDrumKitsDump();
        m_status.setStatus(kDone);
        changed();
        return;
    }
    m_history.clear();
    ++m_kitsReplaced;
    changed();
}

void DrumKits::changed() {
    for (DrumKitsObserver* o : std::vector<DrumKitsObserver*>(m_observers))
        o->drumsChanged();
}

void DrumKits::padsChanged() {
    for (DrumKitsObserver* o : std::vector<DrumKitsObserver*>(m_observers))
        o->padsChanged();
}

} // namespace quillon
