// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "midi/dispatcher.h"
#include "midi/transmitter.h"
#include "model/records.h"

namespace quillon {

// The dumps Transmit builds from the model.
enum class TransmitKind { Global, ProgramBanks, CombiBanks, DrumKits };

class EditBuffers;
class InstrumentLink;
class MidiIo;
class StatusSink;
struct CombiWithPrograms;
struct DataModel;
struct SharedFlags;

class TransfersObserver {
public:
    virtual ~TransfersObserver() = default;
    virtual void receiveChanged() {} // receive window state: status, progress, counter, Start
    // A whole all-data or sequencer message to keep as a file.
    virtual void rawMessageOffered(const Bytes&) {}
    // The pull selected item `number`; the next request goes out after the pull interval.
    virtual void pullItemSelected(int /*number*/) {}
    virtual void pullProgress(int /*counter*/, const std::string& /*name*/) {}
    virtual void pullFinished() {}
};

// The parts above the transfers that follow them register here: the program editor, whose awaited answer
// a new request makes void, and the bank browser, whose list follows a pull or a write.
class TransfersListener {
public:
    virtual ~TransfersListener() = default;
    // The current item is asked for anew.
    virtual void currentRequested() {}
    // A pull filled the current bank.
    virtual void bankPulled() {}
    // The edit buffer was written at (bank, number); nothing is to be sent because of it.
    virtual void placeWritten(int /*bank*/, int /*number*/) {}
    // A combination sent with its programs needs this mode (program or combination) for its next step.
    virtual void modeNeeded(Mode /*mode*/) {}
};

// What goes between the instrument's memory and this program: the current item asked for and sent, the
// receive window, bulk transmit, the program pull, the write into memory and a combination sent with its
// programs.
class Transfers {
public:
    Transfers(DataModel& model, MidiIo& midi, SharedFlags& flags, InstrumentLink& instrument,
              EditBuffers& editBuffers, DispatchHost& dispatchHost, StatusSink& status)
        : m_model(model), m_midi(midi), m_flags(flags), m_instrument(instrument), m_editBuffers(editBuffers),
          m_dispatchHost(dispatchHost), m_status(status) {}
    void setObserver(TransfersObserver* observer) { m_observer = observer ? observer : &m_none; }
    void addListener(TransfersListener& listener) { m_listeners.push_back(&listener); }

    // The current program or combination: asked of the instrument, or off-line taken from the bank.
    void requestCurrent();
    // The edit buffer of the current mode, composed, to the instrument's edit buffer.
    void sendCurrent();

    // The receive window.
    void openReceiveWindow();
    void closeReceiveWindow();
    void setReceiveChoice(int choice);
    // Start: clears the counter and what is pending, then sends the device inquiry. The caller runs
    // handshakeElapsed() 500 ms later.
    void startReceive();
    // False when the instrument did not answer ("NO MIDI COMMUNICATION!").
    bool handshakeElapsed();
    // The counter and progress bar of the receive window as they stand now.
    ReceiveView receiveView() const;
    ReceiveState& receive() { return m_receive; }
    const ReceiveState& receive() const { return m_receive; }
    // The clock the receive estimate runs on (tests set their own).
    std::function<ReceiveState::Clock::time_point()> clock;
    ReceiveState::Clock::time_point now() const { return clock ? clock() : ReceiveState::Clock::now(); }
    void receiveStatusChanged() { m_observer->receiveChanged(); }

    // Input as it arrives: a piece of a message, the device inquiry's answer, a complete message.
    void pieceArrived(std::size_t length);
    void inquiryAnswered();
    void messageArrived(std::size_t lastPieceLength);
    void offerRawSave(const Bytes& message) { m_observer->rawMessageOffered(message); }

    // Transmit: the dump of one kind built from the model, with its status text; option 0 sends global
    // data, drum kits, combinations and programs.
    std::pair<Bytes, std::string> buildTransmitDump(TransmitKind kind);
    std::vector<Bytes> transmitBuffers(int option, const Bytes& rawBuffer);
    // The status text of each of those buffers while it goes out (empty for a raw file, whose load status
    // stays).
    std::vector<std::string> transmitTexts(int option);
    // The transmit window is open; the instrument answered its device inquiry.
    bool transmitOpen = false;
    bool transmitHandshakeOk = false;
    void openTransmit() { transmitOpen = true; }
    void closeTransmit();
    // Start: the device inquiry; the caller looks at transmitHandshakeOk 500 ms later.
    void askTransmitHandshake();
    // The buffers of `option` handed to the output in chunks of the chosen size, paced at the cable's
    // speed where the output needs it; transmitStep() sends what is due now and is false after the last.
    void startTransmit(int option, const Bytes& rawBuffer);
    bool transmitStep();
    void cancelTransmit() { m_transmitter.cancel(); }
    const Transmitter& transmitter() const { return m_transmitter; }
    // The status text of the buffer going out now (empty: the text shown stays).
    std::string transmitText() const;
    // The instrument acknowledged a dump (23h): the first one sent that has no acknowledgement yet.
    void dumpAcknowledged();
    // What the instrument made of the last transmit, once its acknowledgements had time to come:
    // " - the 01W acknowledged all 4 dumps", or which ones it did not; empty when nothing sent asks for one.
    std::string transmitAcknowledgement() const;
    bool transmitAllAcknowledged() const {
        return std::all_of(m_transmitDumps.begin(), m_transmitDumps.end(),
                           [](const SentDump& d) { return d.acknowledged; });
    }

    // Program pull: the current bank fetched item by item. The caller runs pullTimerElapsed() after the
    // chosen interval each time an item was selected (observer pullItemSelected).
    void startPull();
    void cancelPull();
    void pullTimerElapsed() { requestCurrent(); }
    bool pulling() const { return m_pulling; }
    int pullCounter() const { return static_cast<int>(m_pulledPrograms.size() + m_pulledCombis.size()); }
    // Takes one pulled item and asks for the next.
    void takePulledItem(const Bytes& message);

    // Write: the composed edit buffer sent to the instrument's edit buffer, then stored at (bank, number)
    // of the instrument's memory and of the model, so both hold the same bytes.
    void writeToMemory(int bank, int number);

    // Sending a combination with its programs, one step at a time (the window spaces them 500 ms apart):
    // step 0 program mode, steps 1-8 the ticked programs written to their slots, step 9 combination mode,
    // step 10 the combination written with its timbres pointing at them. Returns false after the last step.
    bool sendCombiWithProgramsStep(CombiWithPrograms& set, const std::string& name, int step);

private:
    void selectPullItem(int number);

    template <typename Call> void tellListeners(Call call) {
        for (TransfersListener* listener : m_listeners)
            call(*listener);
    }

    DataModel& m_model;
    MidiIo& m_midi;
    SharedFlags& m_flags;
    InstrumentLink& m_instrument;
    EditBuffers& m_editBuffers;
    DispatchHost& m_dispatchHost;
    StatusSink& m_status;
    std::vector<TransfersListener*> m_listeners;
    ReceiveState m_receive;
    Transmitter m_transmitter;
    std::vector<std::string> m_transmitTexts; // what each buffer of the running transfer shows
    // The dumps of the running transfer the instrument acknowledges, with the buffer each is in.
    struct SentDump {
        std::string name;
        std::size_t buffer;
        bool acknowledged = false;
    };
    std::vector<SentDump> m_transmitDumps;
    bool m_pulling = false;
    std::vector<ProgramRecord> m_pulledPrograms;
    std::vector<CombiRecord> m_pulledCombis;
    TransfersObserver m_none;
    TransfersObserver* m_observer = &m_none;
};

} // namespace quillon
