// SPDX-License-Identifier: GPL-3.0-or-later
#include "session/session.h"

#include <ctime>

#include "collection/collection.h"
#include "files/all_data_file_list.h"
#include "files/card_name_files.h"
#include "files/working_files.h"
#include "midi/catalogue.h"
#include "model/dump_codec.h"
#include "session/auditioning.h"
#include "session/bank_browser.h"
#include "session/breeding.h"
#include "session/combi_editing.h"
#include "session/drum_kits.h"
#include "session/edit_buffers.h"
#include "session/effects_editing.h"
#include "session/exports.h"
#include "session/file_commands.h"
#include "session/global_settings.h"
#include "session/instrument_link.h"
#include "session/instrument_selector.h"
#include "session/libraries.h"
#include "session/performance.h"
#include "session/program_editing.h"
#include "session/song_setup_controls.h"
#include "session/transfers.h"

namespace quillon {

namespace {

// Every bank received from the instrument also goes into the user's sound collection, as a memory of its
// own, so that what the instrument held that day can be found again whatever is done with the banks later.
void addReceivedToCollection(Session& session, bool programs, bool combis) {
    // The collection's message goes to the status line even when it opened; when it did not open,
    // nothing is added.
    auto opened = Collection::open(collectionPath(session.dataFolder()));
    if (!opened.message.empty())
        session.setStatus(opened.message);
    if (!opened.collection)
        return;
    // The instrument sends banks A and B.
    const DataModel& m = session.model();
    std::vector<ProgramRecord> receivedPrograms;
    std::vector<CombiRecord> receivedCombis;
    // Banks 0 and 1 are joined into one list per kind. A kind is gathered only when asked for, so
    // a program dump adds no combinations.
    for (std::size_t bank = 0; bank < 2; ++bank) {
        if (programs)
            receivedPrograms.insert(receivedPrograms.end(), m.programs[bank].begin(), m.programs[bank].end());
        if (combis)
            receivedCombis.insert(receivedCombis.end(), m.combis[bank].begin(), m.combis[bank].end());
    }
    const std::time_t now = std::time(nullptr);
    char when[32] = "";
    // The local time, formatted as year-month-day and hours:minutes:seconds, labels the memory;
    // its nineteen characters fit the 32-byte buffer.
    std::strftime(when, sizeof when, "%Y-%m-%d %H:%M:%S", std::localtime(&now));
    opened.collection->addReceived(when, receivedPrograms, receivedCombis);
}

} // namespace

// What the dispatcher reports, each to the part that owns it.
class DispatchRouter : public DispatchHost {
public:
    // Each call is forwarded to the part that owns it; the router holds no state but the session
    // reference.
    explicit DispatchRouter(Session& session) : m_session(session) {}

    ReceiveState::Clock::time_point now() const override { return m_session.transfers().now(); }
    DataModel& model() override { return m_session.model(); }
    ReceiveState& receive() override { return m_session.transfers().receive(); }
    void sendSysex(ByteView message) override { m_session.instrument().sendSysex(message); }
    void setStatus(const std::string& text) override { m_session.setStatus(text); }
    void receiveStatusChanged() override { m_session.transfers().receiveStatusChanged(); }
    void programReceived(const ProgramRecord& program) override {
        // A program is first offered as the answer to an oscillator mode change, and it becomes
        // the new edit buffer only when refused.
        if (!m_session.programEditing().takeOscillatorModeAnswer(program))
            m_session.editBuffers().loadProgram(program);
    }
    void combiReceived(const CombiRecord& combi) override { m_session.editBuffers().loadCombi(combi); }
    void programBanksReceived() override {
        m_session.browser().banksChanged();
        // Each bank dump refreshes the browser, then copies just that kind into the collection.
        addReceivedToCollection(m_session, true, false);
    }
    void combiBanksReceived() override {
        m_session.browser().banksChanged();
        addReceivedToCollection(m_session, false, true);
    }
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
        // An all-data dump does the work of every single reply: both kinds go to the collection,
        // and global settings and drum kits are told.
        addReceivedToCollection(m_session, true, true);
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

// Members are built in declaration order, so m_catalog exists before m_midi is built from it and
// m_model exists before any part takes it.
Session::Session(std::filesystem::path dataFolder, std::shared_ptr<PortCatalog> catalog)
    : m_dataFolder(std::move(dataFolder)), m_catalog(std::move(catalog)),
      m_model(std::make_unique<DataModel>()), m_midi(*m_catalog) {
    DataModel& model = *m_model;
    // The router comes first because Transfers is handed it.
    m_router = std::make_unique<DispatchRouter>(*this);
    m_instrument = std::make_unique<InstrumentLink>(model, m_midi, *m_catalog, m_tables, m_dataFolder, *this);
    m_editBuffers = std::make_unique<EditBuffers>(model, m_flags);
    m_auditioning = std::make_unique<Auditioning>(*m_instrument);
    m_exports = std::make_unique<Exports>(model, m_tables, m_midi);
    m_transfers =
        std::make_unique<Transfers>(model, m_midi, m_flags, *m_instrument, *m_editBuffers, *m_router, *this);
    m_programEditing =
        std::make_unique<ProgramEditing>(model, m_flags, *m_instrument, *m_editBuffers, *m_transfers);
    m_combiEditing = std::make_unique<CombiEditing>(model, m_flags, *m_instrument, *m_editBuffers);
    m_effects = std::make_unique<EffectsEditing>(model, m_tables, *m_instrument, *m_programEditing,
                                                 *m_combiEditing, *m_transfers);
    m_browser = std::make_unique<BankBrowser>(
        model, m_midi, m_flags, *this,
        BankBrowser::Parts{*m_instrument, *m_editBuffers, *m_auditioning, *m_transfers, *m_programEditing,
                           *m_combiEditing, *m_exports});
    m_files =
        std::make_unique<FileCommands>(model, m_midi, m_dataFolder, *m_editBuffers, *m_transfers, *m_browser,
                                       *this, [this](const Bytes& message) { feedReceived(message, false); });
    m_globalSettings = std::make_unique<GlobalSettings>(model, *m_instrument, *this);
    m_drumKits = std::make_unique<DrumKits>(model, m_midi, m_tables, *m_instrument, m_dataFolder, *this);
    m_performance =
        std::make_unique<Performance>(model, m_midi, *m_instrument, *m_transfers, *m_drumKits, *this);
    m_breeding = std::make_unique<Breeding>(model, m_midi, *m_editBuffers, *m_auditioning, *m_browser);
    m_libraries = std::make_unique<Libraries>(
        LibraryParts{model, m_tables, m_dataFolder, *m_editBuffers, *m_auditioning, *m_effects}, m_midi,
        *m_drumKits, *m_performance);
    m_songSetup = std::make_unique<SongSetupControls>(model, m_midi, *m_instrument, *m_browser, *this);
    m_instrumentSelector = std::make_unique<InstrumentSelector>(model, m_flags, m_tables, *m_browser,
                                                                *m_combiEditing, *m_transfers);
    // The listener is set only once every part exists, so no input reaches a session whose parts
    // are not all built.
    m_midi.setListener(this);
    m_instrument->rebuildNameTables();
}

Session::~Session() {
    // Members are destroyed in reverse order, parts before the MIDI ports; clearing the listener
    // first keeps input from reaching destroyed parts.
    m_midi.setListener(nullptr);
}

DispatchHost& Session::dispatchHost() {
    return *m_router;
}

std::vector<std::string> Session::startUp(const std::string& commandLine) {
    DataModel& m = *m_model;
    // The mode is Program while the MIDI ports start and None while the working files are read.
    m.mode = Mode::Program;
    m.currentProgram = initialProgram();
    m.currentCombi = initialCombi();
    m.currentEffects = defaultEffectsBlock();
    m.global = defaultGlobalBlock();
    std::vector<std::string> messages = m_instrument->startMidi();
    m.mode = Mode::None;
    // A non-empty returned text goes to the status line; messages from reading join those of
    // startMidi.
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
    bool ok = m_instrument->writeSettings();
    m_midi.closePorts();
    // Each write is called before `&& ok`, so one failure never skips the later writes, and ok
    // ends false if any of them failed.
    ok = writeWorkingFiles(*m_model, m_dataFolder) && ok;
    ok = writeAllDataFileList(m_dataFolder, m_files->allDataFilesHeld()) && ok;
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
    m_transfers->pieceArrived(length);
}

void Session::sysexComplete(const Bytes& message, std::size_t lastPieceLength) {
    // A device inquiry reply identifies the instrument and is finished here; it is neither
    // dispatched nor counted by messageArrived.
    if (isDeviceInquiryReply(message)) {
        if (const auto id = decodeDeviceIdentity(message))
            m_instrument->identify(*id);
        m_transfers->inquiryAnswered();
        return;
    }
    // messageArrived gets the last piece's length, which is 0 for a message read from a file, so
    // that message is not counted.
    m_transfers->messageArrived(lastPieceLength);
    // While a pulled item is awaited, the message goes to Transfers alone and never reaches the
    // dispatcher.
    if (m_transfers->pulling()) {
        m_transfers->takePulledItem(message);
        m_midi.clearPending();
        return;
    }
    // The result decides the hex status below: a 6-byte reply dispatched as anything but
    // DataReceived or WriteCompleted shows as hex, while an 11-byte one never does.
    const Dispatched result = dispatchSysex(message, *m_router);
    m_midi.clearPending();
    m_instrument->dispatched(result, message);
    // Short messages are shown in hex, except the acknowledgements, whose texts say more.
    if (message.size() <= 10 && result != Dispatched::DataReceived && result != Dispatched::WriteCompleted)
        setStatus(sysexHexText(message));
    m_browser->messageDispatched(result);
    // Only a dump the dispatcher took as data is acknowledged to Transfers.
    if (result == Dispatched::DataReceived)
        m_transfers->dumpAcknowledged();
}

void Session::sysexOverflow() {
    // The message is dropped; only the status line tells of it.
    setStatus(" SysEx message longer than 1 MB without an end - dropped");
}

// It accepts three-byte note-ons whose low nibble equals the global channel, for example 0x92 for
// channel 2, and whose velocity is above 0, since velocity 0 ends a note.
void Session::sysexInputMessage(ByteView m) {
    // Note-ons of the instrument's own keyboard, on its global channel, pick zones.
    if (m.size() == 3 && (m[0] & 0xF0) == 0x90 && (m[0] & 0x0F) == m_model->globalChannel && m[2] > 0)
        m_combiEditing->zoneNote(m[1], m[2]);
}

void Session::keyboardMessage(Byte status, Byte data1, Byte data2) {
    // Every keyboard message goes to drum kits and performance first. Only a note-on whose status
    // is 0x90 plus the global channel, for example 0x95 for channel 5, with velocity above 0 picks
    // a zone.
    m_drumKits->keyboardMessage(status, data1, data2);
    m_performance->keyboardMessage(status, data1, data2);
    if (status == 0x90 + m_model->globalChannel && data2 > 0)
        m_combiEditing->zoneNote(data1, data2);
}

void Session::midiMessage(const std::string& text) {
    // MIDI messages go to the message window, so input is suspended while it is shown.
    showMessage(text);
}

} // namespace quillon
