#include "session/session.h"

#include "files/all_data_file_list.h"
#include "files/card_name_files.h"
#include "files/working_files.h"
#include "midi/catalogue.h"
#include "model/dump_codec.h"
#include "model/effect_parameters.h"
#include "session/shell_rules.h"

#include <algorithm>

namespace quillon {

Session::Session(std::filesystem::path dataFolder, std::shared_ptr<PortCatalog> catalog)
    : m_dataFolder(std::move(dataFolder)), m_catalog(std::move(catalog)),
      m_model(std::make_unique<DataModel>()), m_midi(*m_catalog) {
    m_midi.setListener(this);
    m_observer = &m_noObserver;
    rebuildNameTables();
}

Session::~Session() {
    m_midi.setListener(nullptr);
}

void Session::rebuildNameTables() {
    m_tables = loadNameTables(m_midi.settings().proModel, m_dataFolder);
}

std::vector<std::string> Session::startUp(const std::string& commandLine) {
    DataModel& m = *m_model;
    m.mode = Mode::Program;
    m.currentProgram = initialProgram();
    m.currentCombi = initialCombi();
    m.currentEffects = defaultEffectsBlock();
    m.global = defaultGlobalBlock();
    std::vector<std::string> messages = startMidi();
    m.mode = Mode::None;
    const std::string loaded = readWorkingFiles(m, m_dataFolder, commandLine, &messages);
    if (!loaded.empty())
        setStatus(loaded);
    return messages;
}

bool Session::writeSettings() {
    m_midi.settings().globalChannel = m_model->globalChannel;
    return writeMidiSettings(m_midi.settings(), m_dataFolder);
}

bool Session::shutDown() {
    if (m_readOnly) {
        m_midi.closePorts();
        return true;
    }
    bool ok = writeSettings();
    m_midi.closePorts();
    ok = writeWorkingFiles(*m_model, m_dataFolder) && ok;
    ok = writeAllDataFileList(m_dataFolder, allDataFileList) && ok;
    return ok;
}

void Session::computerKey(int key, bool down) {
    if (down)
        lastComputerKey = key;
}

namespace {
// "Midi Through" is there on every Linux machine and answers nothing: it is no instrument.
bool isRealPort(const PortRef& p) {
    return p.backend->apiName() != "Virtual" && p.name.find("Midi Through") == std::string::npos;
}
} // namespace

std::vector<std::string> Session::startMidi() {
    MidiSettings& s = m_midi.settings();
    if (!readMidiSettings(s, m_dataFolder)) {
        const auto inputs = m_catalog->inputs();
        const auto outputs = m_catalog->outputs();
        if (std::none_of(inputs.begin(), inputs.end(), isRealPort)) {
            for (std::size_t i = 0; i < inputs.size(); ++i)
                if (inputs[i].backend->apiName() == "Virtual")
                    s.sysexInPort = static_cast<int>(i);
            for (std::size_t i = 0; i < outputs.size(); ++i)
                if (outputs[i].backend->apiName() == "Virtual")
                    s.outPort = static_cast<int>(i);
            writeMidiSettings(s, m_dataFolder);
        }
    }
    m_model->globalChannel = s.globalChannel;
    rebuildNameTables();
    std::vector<std::string> messages = m_midi.checkPortChoices();
    if (s.startMidiAtStartup) {
        m_midi.openPorts();
        askWhoIsThere();
    }
    return messages;
}

void Session::setStatus(const std::string& text) {
    m_status = text;
    m_observer->statusChanged(text);
}

void Session::askWhoIsThere() {
    m_identity.reset();
    m_midi.sendSysex(kDeviceInquiry);
}

void Session::requestCurrent() {
    DataModel& m = *m_model;
    m_awaitingOscillatorMode = false;
    if (offline) {
        setStatus(" OFF - LINE");
        if (m.mode == Mode::Program)
            loadProgram(m.programs[static_cast<std::size_t>(m.programBank)]
                                  [static_cast<std::size_t>(m.programNumber)]);
        else if (m.mode == Mode::Combi)
            loadCombi(
                m.combis[static_cast<std::size_t>(m.combiBank)][static_cast<std::size_t>(m.combiNumber)]);
        return;
    }
    if (m.mode == Mode::Program) {
        m_midi.sendSysex(shortSysex(req::kCurrentProgram, m.globalChannel));
        setStatus(" Requesting Program");
    } else if (m.mode == Mode::Combi) {
        m_midi.sendSysex(shortSysex(req::kCurrentCombi, m.globalChannel));
        setStatus(" Requesting Combi");
    }
}

void Session::sendModeChange(int mode) {
    if (suppressEvents)
        return;
    m_midi.sendSysex(modeChangeMessage(mode, m_model->globalChannel));
    setStatus(" Change Mode Request");
}

void Session::sendCurrent() {
    const Bytes dump = currentItemDump();
    if (!dump.empty())
        sendSingleDump(dump);
}

ProgramRecord Session::composedProgram() const {
    ProgramRecord p = m_model->currentProgram;
    if (m_model->mode != Mode::Combi)
        std::copy(m_model->currentEffects.begin(), m_model->currentEffects.end(),
                  p.begin() + kProgramEffectsOffset);
    return composeProgram(p, recordName(p));
}

CombiRecord Session::composedCombi() const {
    CombiRecord c = m_model->currentCombi;
    if (m_model->mode == Mode::Combi)
        std::copy(m_model->currentEffects.begin(), m_model->currentEffects.end(),
                  c.begin() + kCombiEffectsOffset);
    return composeCombi(c, recordName(c));
}

Bytes Session::currentItemDump() const {
    const DataModel& m = *m_model;
    if (m.mode == Mode::Program)
        return buildProgramDump(composedProgram(), m.globalChannel);
    if (m.mode == Mode::Combi)
        return buildCombiDump(composedCombi(), m.globalChannel);
    return {};
}

void Session::copyProgram() {
    m_model->programClipboard = composedProgram();
}

void Session::copyCombi() {
    m_model->combiClipboard = composedCombi();
}

void Session::loadProgram(const ProgramRecord& program) {
    m_model->currentProgram = program;
    loadEffectsFromCurrent();
    editorStale = true;
    m_awaitingOscillatorMode = false;
    m_programHistory.clear();
    m_observer->programReceived();
}

void Session::loadCombi(const CombiRecord& combi) {
    m_model->currentCombi = combi;
    loadEffectsFromCurrent();
    editorStale = true;
    m_combiHistory.clear();
    m_observer->combiReceived();
}

bool Session::sendSingleDump(ByteView message) {
    const DataModel& m = *m_model;
    const bool program = m.mode == Mode::Program && message.size() == kProgramDump.messageSize();
    const bool combi = m.mode == Mode::Combi && message.size() == kCombiDump.messageSize();
    if (!program && !combi)
        return false;
    const DumpLayout& layout = program ? kProgramDump : kCombiDump;
    Bytes out{kSysexStart, kKorgId, channelByte(m.globalChannel), k01WModel, layout.function};
    out.insert(out.end(), message.begin() + 5,
               message.begin() + 5 + static_cast<std::ptrdiff_t>(layout.packedSize()));
    out.push_back(kSysexEnd);
    return m_midi.sendSysex(out);
}

void Session::openReceiveWindow() {
    m_receive.flag = 1;
    m_receive.startEnabled = true;
    receiveStatusChanged();
}

void Session::closeReceiveWindow() {
    m_receive.flag = 0;
    m_receive.askedAt.reset();
    receiveStatusChanged();
}

void Session::setReceiveChoice(int choice) {
    if (suppressEvents)
        return;
    m_receive.choice = choice;
    m_receive.startEnabled = true;
    receiveStatusChanged();
}

void Session::startReceive() {
    m_receive.startEnabled = false;
    m_receive.byteCounter = 0;
    m_receive.askedAt.reset();
    m_receive.pieceBytes = 0;
    m_receive.status.clear(); // what an earlier attempt reported says nothing about this one
    m_receive.handshakeOk = false;
    m_midi.clearPending();
    receiveStatusChanged();
    askWhoIsThere();
}

bool Session::handshakeElapsed() {
    m_receive.flag = 1;
    if (m_receive.handshakeOk) {
        sendDumpRequest(m_receive.choice == 0 ? 0 : m_receive.choice, *this);
        receiveStatusChanged();
        return true;
    }
    m_receive.startEnabled = true;
    receiveStatusChanged();
    showMessage(std::string("NO MIDI COMMUNICATION!") + kLineSeparator + "Check Midi Setup!");
    return false;
}

void Session::showMessage(const std::string& text) {
    // The message window waits for the user inside whatever called it, often the handling of a received
    // message: input waits too, so that no second message is handled inside the first.
    m_midi.suspendInput();
    m_observer->showMessage(text);
    m_midi.resumeInput();
}

void Session::receiveStatusChanged() {
    m_observer->receiveChanged();
}

void Session::programReceived(const ProgramRecord& program) {
    ProgramRecord& p = m_model->currentProgram;
    // The answer to the request after an oscillator mode change finishes that edit: the same program
    // with what the instrument reset, not a new program.
    if (m_awaitingOscillatorMode && m_model->mode == Mode::Program && recordName(program) == recordName(p)) {
        m_awaitingOscillatorMode = false;
        p = program;
        loadEffectsFromCurrent();
        m_programHistory.extendLast(p);
        editorStale = true;
        m_observer->programEdited();
        return;
    }
    loadProgram(program);
}

void Session::sendParameterChanges(const std::vector<ParameterChange>& changes) {
    for (const ParameterChange& c : changes)
        m_midi.sendSysex(Bytes{kSysexStart, kKorgId, channelByte(m_model->globalChannel), k01WModel,
                               fn::kParameterChange, c.a1, c.a2, c.a3, c.low, c.high, kSysexEnd});
}

void Session::commitProgramEdit(const ProgramRecord& before, const std::vector<ParameterChange>& changes) {
    if (suppressEvents)
        return;
    m_programHistory.record(before, m_model->currentProgram);
    sendParameterChanges(changes);
    m_observer->programEdited();
}

void Session::editProgramParameter(int group, int index, int shown) {
    const ProgramRecord before = m_model->currentProgram;
    commitProgramEdit(before, setProgramParameter(m_model->currentProgram, group, index, shown));
}

void Session::editOscillatorMode(int mode) {
    const ProgramRecord before = m_model->currentProgram;
    commitProgramEdit(before, setProgramParameter(m_model->currentProgram, -1, 0, mode));
    if (suppressEvents || offline || before == m_model->currentProgram)
        return;
    requestCurrent();
    m_awaitingOscillatorMode = true;
}

void Session::editProgramByte(std::size_t offset, Byte value) {
    const ProgramRecord before = m_model->currentProgram;
    commitProgramEdit(before, setProgramByte(m_model->currentProgram, offset, value));
}

void Session::editMultisound(int oscillator, int number, bool card) {
    ProgramRecord& p = m_model->currentProgram;
    const ProgramRecord before = p;
    const std::size_t at = oscillator == 0 ? 12 : 15;
    setProgramByte(p, at, static_cast<Byte>(number));
    commitProgramEdit(before, setProgramByte(p, at + 1, card ? 16 : 0));
}

void Session::replaceProgram(const ProgramRecord& program) {
    ProgramRecord& p = m_model->currentProgram;
    m_programHistory.record(p, program);
    p = program;
    loadEffectsFromCurrent();
    sendCurrent();
    m_observer->programEdited();
}

void Session::restoreProgram(const ProgramRecord& from, const ProgramRecord& to) {
    ProgramRecord& p = m_model->currentProgram;
    const ProgramRecord target = applyChange(p, from, to);
    // The name travels only with the whole program, as a rename does; byte 142 is no parameter.
    for (std::size_t i = kNameSize; i < kProgramEffectsOffset - 1; ++i) {
        if (p[i] == target[i])
            continue;
        sendParameterChanges(setProgramByte(p, i, target[i]));
        // A multisound travels with its source byte: a changed number alone must still be sent.
        if ((i == 12 || i == 15) && p[i + 1] == target[i + 1])
            sendParameterChanges(setProgramByte(p, i + 1, target[i + 1]));
    }
    EffectsBlock now{}, wanted{};
    std::copy_n(p.begin() + kProgramEffectsOffset, kEffectsSize, now.begin());
    std::copy_n(target.begin() + kProgramEffectsOffset, kEffectsSize, wanted.begin());
    if (now != wanted && m_model->mode != Mode::Combi)
        sendParameterChanges(effectChangesBetween(readEffectsBlock(now), readEffectsBlock(wanted)));
    p = target;
    loadEffectsFromCurrent();
    m_observer->programEdited();
}

bool Session::undoProgramEdit() {
    const auto step = m_programHistory.undo();
    if (!step)
        return false;
    m_awaitingOscillatorMode = false;
    restoreProgram(step->after, step->before);
    return true;
}

bool Session::redoProgramEdit() {
    const auto step = m_programHistory.redo();
    if (!step)
        return false;
    m_awaitingOscillatorMode = false;
    restoreProgram(step->before, step->after);
    return true;
}

void Session::combiReceived(const CombiRecord& combi) {
    loadCombi(combi);
}

void Session::banksChanged() {
    m_observer->banksChanged();
}
void Session::programBanksReceived() {
    banksChanged();
}
void Session::combiBanksReceived() {
    banksChanged();
}
void Session::globalReceived() {
    banksChanged();
}
void Session::drumKitsReceived() {
    banksChanged();
}
void Session::allDataReceived() {
    banksChanged();
}
void Session::offerRawSave(const Bytes& message) {
    m_observer->offerRawSave(message);
}

void Session::cardNamesReceived(const Bytes& message) {
    storeCardNames(message, m_dataFolder, m_tables, m_midi.settings().proModel);
}

void Session::modeChangeReceived(int mode) {
    const EventsSuppressed quiet(suppressEvents); // the instrument changed mode itself: nothing is sent back
    switchMode(mode);
    m_observer->modeChangeReceived(mode);
}

void Session::sysexPiece(std::size_t length) {
    if (m_receive.flag == 0)
        return;
    m_receive.byteCounter += length;
    m_receive.pieceBytes += length;
    receiveStatusChanged();
}

ReceiveView Session::receiveView() const {
    return quillon::receiveView(m_receive, now());
}

void Session::identify(const DeviceIdentity& id) {
    m_identity = id;
    if (id.globalChannel) {
        m_model->globalChannel = *id.globalChannel;
        m_midi.settings().globalChannel = *id.globalChannel;
    }
    const std::string name = id.shortName();
    m_midi.sysexInTag = "MIDI IN - Sysex  - " + name;
    m_midi.outTag = "MIDI OUT - Sysex  - " + name;
    m_observer->deviceIdentified(id);
}

void Session::sysexComplete(const Bytes& message, std::size_t lastPieceLength) {
    if (isDeviceInquiryReply(message)) {
        if (const auto id = decodeDeviceIdentity(message))
            identify(*id);
        if (transmitOpen)
            transmitHandshakeOk = true;
        else if (m_receive.flag != 0)
            m_receive.handshakeOk = true;
        receiveStatusChanged();
        return;
    }
    if (m_receive.flag > 0) {
        m_receive.byteCounter += lastPieceLength;
        m_receive.startEnabled = true;
        // The dump asked for is here (a chain asks for the next one while it is dispatched).
        m_receive.askedAt.reset();
        m_receive.pieceBytes = 0;
        receiveStatusChanged();
    }
    if (m_pulling) {
        takePulledItem(message);
        m_midi.clearPending();
        return;
    }
    const Dispatched result = dispatchSysex(message, *this);
    m_midi.clearPending();
    m_observer->dispatched(result, message);
    // Short messages are shown in hex, except the acknowledgements, whose texts say more.
    if (message.size() <= 10 && result != Dispatched::DataReceived && result != Dispatched::WriteCompleted)
        setStatus(sysexHexText(message));
    // The instrument took an entry of bank C or D: the status line keeps saying where it came from.
    if (result == Dispatched::DataReceived && !m_storedEntryNote.empty())
        setStatus(m_storedEntryNote + " - 01W received OK");
    if (result != Dispatched::Ignored)
        m_storedEntryNote.clear();
}

void Session::sysexOverflow() {
    setStatus(" SysEx message longer than 1 MB without an end - dropped");
}

void Session::sysexInputMessage(ByteView m) {
    // Note-ons of the instrument's own keyboard, on its global channel, pick zones.
    if (m.size() == 3 && (m[0] & 0xF0) == 0x90 && (m[0] & 0x0F) == m_model->globalChannel && m[2] > 0)
        m_observer->zonePick(m[1], m[2]);
}

void Session::keyboardMessage(Byte status, Byte data1, Byte data2) {
    if ((status & 0xF0) == 0x90)
        m_observer->keyboardVelocity(data2);
    if (status == 0x90 + m_model->globalChannel && data2 > 0)
        m_observer->zonePick(data1, data2);
}

void Session::midiMessage(const std::string& text) {
    showMessage(text);
}

} // namespace quillon
