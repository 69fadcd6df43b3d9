// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "session/session.h"
#include "support/fixtures.h"
#include "support/ports.h"
#include "virtual01w/virtual_01w_device.h"

namespace quillon::test {

// A session on the Virtual 01W, in a data folder of its own, with MIDI started and the instrument's first
// answers taken. A test's own SetUp adds what it needs after this one.
class VirtualSession : public ::testing::Test {
protected:
    void SetUp() override {
        session = std::make_unique<Session>(folder.path(),
                                            catalogOf({std::make_shared<VirtualMidiBackend>(device)}));
        session->instrument().startMidi();
        settle();
    }
    // Waits until the instrument has answered everything sent so far, and takes every answer.
    void settle() {
        do
            device->waitIdle(std::chrono::seconds(10));
        while (session->pumpMidi() > 0);
    }
    DataModel& model() { return session->model(); }
    // A copy of the instrument's memory as it is now.
    Virtual01WMemory instrument() {
        return device->withInstrument([](Virtual01W& v) { return v.memory(); });
    }

    TempFolder folder;
    std::shared_ptr<Virtual01WDevice> device = std::make_shared<Virtual01WDevice>();
    std::unique_ptr<Session> session;
};

} // namespace quillon::test
