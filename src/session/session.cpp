// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/session.h"

#include "files/all_data_file_list.h"
#include "files/card_name_files.h"
#include "files/working_files.h"
#include "midi/catalogue.h"
#include "model/dump_codec.h"
#include "session/drum_kits.h"
#include "session/global_settings.h"

namespace quillon {

// What the dispatcher reports, each to the part that owns it.
class DispatchRouter : public DispatchHost {
public:
    explicit DispatchRouter(Session& session) : m_session(session) {}

    ReceiveState::Clock::time_point now() const override { return m_session.transfers().now(); }
    DataModel& model() override { return m_session.model(); }
    ReceiveState& receive() override { return m_session.transfers().receive(); }
    void sendSysex(ByteView message) override { m_session.instrument().sendSysex(message); }
    void setStatus(const std::string& text) override { m_session.setStatus(text); }
    void receiveStatusChanged() override { m_session.transfers().receiveStatusChanged(); }
    void programReceived(const ProgramRecord& program) override {
        if (!m_session.programEditing().takeOscillatorModeAnswer(program))
            m_session.editBuffers().loadProgram(program);
    }
    void combiReceived(const CombiRecord& combi) override { m_session.editBuffers().loadCombi(combi); }
    void programBanksReceived() override { m_session.browser().banksChanged(); }
    void combiBanksReceived() override { m_session.browser().banksChanged(); }
    void globalReceived() override {
        m_session.browser().banksChanged();
        m_session.globalSettings().received();
    }
    void drumKitsReceived() override {
        m_session.browser().banksChanged();
        m_session.drumKits().received();
    }
    void allDataReceived() override {
        m_session.browser().banksChanged();
        m_session.globalSettings().received();
        m_session.drumKits().received();
    }
    void offerRawSave(const Bytes& message) override { m_session.transfers().offerRawSave(message); }
    void cardNamesReceived(const Bytes& message) override {
        storeCardNames(message, m_session.dataFolder(), m_session.tables(),
                       m_session.midi().settings().proModel);
    }
    void modeChangeReceived(Mode mode) override { m_session.browser().modeChangeReceived(mode); }

private:
    Session& m_session;
};

Session::Session(std::filesystem::path dataFolder, std::shared_ptr<PortCatalog> catalog)
    : m_dataFolder(std::move(dataFolder)), m_catalog(std::move(catalog)),
      m_model(std::make_unique<DataModel>()), m_midi(*m_catalog),
      m_globalSettings(std::make_unique<GlobalSettings>(*this)),
      m_drumKits(std::make_unique<DrumKits>(*this)), m_router(std::make_unique<DispatchRouter>(*this)) {
    m_midi.setListener(this);
    m_instrument.rebuildNameTables();
}

Session::~Session() {
    m_midi.setListener(nullptr);
}

DispatchHost& Session::dispatchHost() {
    return *m_router;
}

std::vector<std::string> Session::startUp(const std::string& commandLine) {
    DataModel& m = *m_model;
    m.mode = Mode::Program;
    m.currentProgram = initialProgram();
    m.currentCombi = initialCombi();
    m.currentEffects = defaultEffectsBlock();
    m.global = defaultGlobalBlock();
    std::vector<std::string> messages = m_instrument.startMidi();
    m.mode = Mode::None;
    const std::string loaded = readWorkingFiles(m, m_dataFolder, commandLine, &messages);
    if (!loaded.empty())
        setStatus(loaded);
    // The pads play from the computer keys from the start, not only once their window was opened.
    m_drumKits->loadPads();
    return messages;
}

bool Session::shutDown() {
    if (m_readOnly) {
        m_midi.closePorts();
        return true;
    }
    bool ok = m_instrument.writeSettings();
    m_midi.closePorts();
    ok = writeWorkingFiles(*m_model, m_dataFolder) && ok;
    ok = writeAllDataFileList(m_dataFolder, m_files.allDataFilesHeld()) && ok;
    ok = m_drumKits->savePads() && ok;
    return ok;
}

void Session::setStatus(const std::string& text) {
    m_status = text;
    m_observer->statusChanged(text);
}

void Session::showMessage(const std::string& text) {
    // The message window waits for the user inside whatever called it, often the handling of a received
    // message: input waits too, so that no second message is handled inside the first.
    m_midi.suspendInput();
    m_observer->showMessage(text);
    m_midi.resumeInput();
}

void Session::sysexPiece(std::size_t length) {
    m_transfers.pieceArrived(length);
}

void Session::sysexComplete(const Bytes& message, std::size_t lastPieceLength) {
    if (isDeviceInquiryReply(message)) {
        if (const auto id = decodeDeviceIdentity(message))
            m_instrument.identify(*id);
        m_transfers.inquiryAnswered();
        return;
    }
    m_transfers.messageArrived(lastPieceLength);
    if (m_transfers.pulling()) {
        m_transfers.takePulledItem(message);
        m_midi.clearPending();
        return;
    }
    const Dispatched result = dispatchSysex(message, *m_router);
    m_midi.clearPending();
    m_instrument.dispatched(result, message);
    // Short messages are shown in hex, except the acknowledgements, whose texts say more.
    if (message.size() <= 10 && result != Dispatched::DataReceived && result != Dispatched::WriteCompleted)
        setStatus(sysexHexText(message));
    m_browser.messageDispatched(result);
    if (result == Dispatched::DataReceived)
        m_transfers.dumpAcknowledged();
}

void Session::sysexOverflow() {
    setStatus(" SysEx message longer than 1 MB without an end - dropped");
}

void Session::sysexInputMessage(ByteView m) {
    // Note-ons of the instrument's own keyboard, on its global channel, pick zones.
    if (m.size() == 3 && (m[0] & 0xF0) == 0x90 && (m[0] & 0x0F) == m_model->globalChannel && m[2] > 0)
        m_combiEditing.zoneNote(m[1], m[2]);
}

void Session::keyboardMessage(Byte status, Byte data1, Byte data2) {
    m_drumKits->keyboardMessage(status, data1, data2);
    m_performance.keyboardMessage(status, data1, data2);
    if (status == 0x90 + m_model->globalChannel && data2 > 0)
        m_combiEditing.zoneNote(data1, data2);
}

void Session::midiMessage(const std::string& text) {
    showMessage(text);
}

} // namespace quillon
