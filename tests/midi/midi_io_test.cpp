// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "midi/loopback_backend.h"
#include "midi/midi_io.h"

namespace quillon {
namespace {

// Records each completed SysEx and each text message in arrival order; the optional hook runs
// after the message is appended, so inside it complete.size() already counts the current message.
class Listener : public MidiIoListener {
public:
    void sysexComplete(const Bytes& message, std::size_t) override {
        complete.push_back(message);
        if (onComplete)
            onComplete();
    }
    void midiMessage(const std::string& text) override { messages.push_back(text); }
    std::vector<Bytes> complete;
    std::vector<std::string> messages;
    std::function<void()> onComplete;
};

// SetUp adds the loopback backend before openPorts and sets the listener and wake handler first,
// so opening finds a port and any early input reaches both; the ASSERT stops a test before it
// pushes into an incoming queue that does not exist.
class Io : public ::testing::Test {
protected:
    void SetUp() override {
        catalog.addBackend(loopback);
        midi.setListener(&listener);
        // Counting wakes lets the tests check exactly when the event loop is asked to pump.
        midi.setWakeHandler([this] { ++wakes; });
        midi.openPorts();
        ASSERT_TRUE(loopback->incoming());
    }
    std::shared_ptr<LoopbackBackend> loopback = std::make_shared<LoopbackBackend>();
    PortCatalog catalog;
    // Declared after catalog so the catalog is built before MidiIo takes it.
    MidiIo midi{catalog};
    Listener listener;
    int wakes = 0;
    const Bytes ack{0xF0, 0x42, 0x30, 0x2B, 0x23, 0xF7};
};

// Suspends nest: only the resume that ends the outermost suspend wakes the loop, and only when
// input is waiting; a suspend and resume with an empty queue wakes nothing.
TEST_F(Io, InputThatCameDuringADialogIsHandledAsSoonAsTheDialogCloses) {
    midi.suspendInput();
    midi.suspendInput(); // dialogs inside dialogs
    loopback->incoming()->push(ack);
    const int wakesBefore = wakes;
    // While suspended, pump delivers nothing and leaves the message queued.
    EXPECT_EQ(midi.pump(), 0u);
    midi.resumeInput();
    EXPECT_EQ(wakes, wakesBefore); // still suspended
    midi.resumeInput();
    EXPECT_EQ(wakes, wakesBefore + 1); // the event loop is asked to pump now
    EXPECT_EQ(midi.pump(), 1u);
    midi.suspendInput();
    midi.resumeInput();
    EXPECT_EQ(wakes, wakesBefore + 1); // nothing waiting, nothing to wake for
}

// The pump running inside the listener returns 0 because the outer pump is still running; the
// outer one then also takes the message pushed during the nested call, so it returns 2.
TEST_F(Io, AMessageHandledInsideAnotherWaitsForIt) {
    // A message box opened while a message is handled runs the event loop, which may pump again.
    std::size_t nested = 99;
    listener.onComplete = [&] {
        if (listener.complete.size() == 1) {
            loopback->incoming()->push(ack);
            nested = midi.pump();
        }
    };
    loopback->incoming()->push(ack);
    EXPECT_EQ(midi.pump(), 2u);
    EXPECT_EQ(nested, 0u);
    EXPECT_EQ(listener.complete.size(), 2u);
}

// The queue holds at most kMaxMessages, so the 3 extra notes are dropped and counted; one pump
// reports the backend's error first, then one line with the drop count, each under the port tag.
TEST_F(Io, InputErrorsAndInputLostAtTheBoundAreShownWithThePortTag) {
    loopback->incoming()->pushError("MidiInAlsa::alsaMidiHandler: MIDI input buffer overrun!");
    for (std::size_t i = 0; i < MidiInputQueue::kMaxMessages + 3; ++i)
        loopback->incoming()->push(Bytes{0x90, 0x3C, 0x64});
    EXPECT_EQ(loopback->incoming()->pendingCount(), MidiInputQueue::kMaxMessages);
    midi.pump();
    EXPECT_EQ(listener.messages,
              (std::vector<std::string>{
                  "MIDI IN - Sysex\r\nMidiInAlsa::alsaMidiHandler: MIDI input buffer overrun!",
                  "MIDI IN - Sysex\r\nInput came faster than it was taken: 3 messages dropped"}));
    EXPECT_EQ(loopback->incoming()->pendingCount(), 0u);
    // A second pump adds no message: the drop count was reported once and reset.
    midi.pump();
    EXPECT_EQ(listener.messages.size(), 2u);
}

// From the cases: with one input the note says a second is needed, with equal second and third
// arguments it asks for another input, otherwise it is empty; openPorts with only the loopback's
// input turns remapping off and keeps the note, and the next openPorts, with remapping off, clears
// it.
TEST(KeyboardRemap, SaysWhyItCannotRun) {
    EXPECT_EQ(keyboardRemapNote(1, 0, 0),
              "Keyboard remapping needs a second MIDI input: this computer has only one.");
    EXPECT_EQ(keyboardRemapNote(3, 1, 1),
              "Keyboard remapping needs an input of its own: choose one other than the SysEx input.");
    EXPECT_EQ(keyboardRemapNote(3, 2, 1), "");

    auto loopback = std::make_shared<LoopbackBackend>();
    PortCatalog catalog;
    catalog.addBackend(loopback);
    MidiIo midi(catalog);
    midi.settings().keyboardRemap = true;
    midi.openPorts();
    EXPECT_FALSE(midi.settings().keyboardRemap);
    EXPECT_EQ(midi.keyboardNote(), keyboardRemapNote(1, 0, 0));
    midi.openPorts(); // not asked for again: nothing to explain
    EXPECT_EQ(midi.keyboardNote(), "");
}

} // namespace
} // namespace quillon
