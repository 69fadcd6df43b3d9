// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "midi/loopback_backend.h"
#include "session/instrument_link.h"
#include "session/session.h"
#include "support/fixtures.h"

namespace quillon::test {

// A session whose MIDI goes to a loopback port, in a data folder of its own: the model filled with sample
// data, and what starting MIDI sent already cleared. A test's own SetUp adds what it needs after this one.
class LoopbackSession : public ::testing::Test {
protected:
    void SetUp() override {
        auto catalog = std::make_shared<PortCatalog>();
        catalog->addBackend(loopback);
        session = std::make_unique<Session>(folder.path(), catalog);
        session->instrument().startMidi();
        fillModel(session->model());
        loopback->clearSent();
    }
    DataModel& model() { return session->model(); }

    TempFolder folder;
    std::shared_ptr<LoopbackBackend> loopback = std::make_shared<LoopbackBackend>();
    std::unique_ptr<Session> session;
};

} // namespace quillon::test
