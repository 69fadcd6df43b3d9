// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/instrument_search.h"

#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>

#include "midi/inquiry_answers.h"
#include "midi/sysex_assembler.h"

namespace quillon {

namespace {

using Clock = std::chrono::steady_clock;

// The built-in Virtual 01W is always there and always answers: it is chosen by name, never found.
bool searched(const PortRef& port) {
    // Goes by the backend's API name, so every port of that backend is left out on both sides,
    // while the ports of every other backend, a loopback one too, are searched.
    return port.backend->apiName() != "Virtual";
}

// One opened input. Its index in the listener list is what AnswerRounds calls the input, and its
// own assembler keeps pieces from different inputs from joining into one message.
struct Listener {
    std::size_t position = 0; // in the catalog's input list
    std::unique_ptr<MidiInput> port;
    SysexAssembler assembler;
};

// AnswerRounds counts outputs by their index in the speaker list; position leads back to the
// catalog.
struct Speaker {
    std::size_t position = 0; // in the catalog's output list
    std::unique_ptr<MidiOutput> port;
};

// The open ports of one search and the one wait they share: every input wakes the same condition.
class SearchPorts {
public:
    // A port that fails to open is left out, so the list indices are dense and may differ from
    // catalog positions.
    SearchPorts(const std::vector<PortRef>& inputs, const std::vector<PortRef>& outputs) {
        std::string error;
        for (std::size_t i = 0; i < inputs.size(); ++i)
            if (searched(inputs[i]))
                if (auto port = inputs[i].backend->openInput(inputs[i].index, error)) {
                    // The handler captures this, so it has to be removed before the object goes.
                    // Setting m_woken under the lock means a wake that comes between taking
                    // answers and waiting still ends the wait at once.
                    port->queue().setWakeHandler([this] {
                        std::lock_guard lock(m_mutex);
                        m_woken = true;
                        m_wake.notify_all();
                    });
                    m_listeners.push_back({i, std::move(port), {}});
                }
        for (std::size_t i = 0; i < outputs.size(); ++i)
            if (searched(outputs[i]))
                if (auto port = outputs[i].backend->openOutput(outputs[i].index, error))
                    m_speakers.push_back({i, std::move(port)});
    }
    // Removes every wake handler before any member is destroyed, so no input thread calls into a
    // half-gone object.
    ~SearchPorts() {
        for (Listener& l : m_listeners)
            l.port->queue().setWakeHandler({});
    }

    const std::vector<Listener>& listeners() const { return m_listeners; }
    const std::vector<Speaker>& speakers() const { return m_speakers; }

    // Asks the outputs at `speakers` (positions in speakers()) and takes the answers until `deadline` or
    // until `done` says every answer wanted is in. Returns the time of the last answer after the asking.
    template <typename Done>
    Clock::duration ask(std::size_t round, const std::vector<std::size_t>& speakers,
                        Clock::time_point deadline, AnswerRounds& rounds, Done done) {
        takeAnswers(rounds, round, true); // what is left of an earlier round belongs to none
        // Taken after the leftovers are dropped, so the returned time counts from the sending
        // only; it stays zero when nothing answers.
        const auto asked = Clock::now();
        std::string error;
        for (const std::size_t s : speakers)
            m_speakers[s].port->send(kDeviceInquiry, error);
        Clock::duration last{};
        while (true) {
            // Answers are taken before done() is asked, so a round ends as soon as its last wanted
            // answer is in. `last` is the time the answer was taken, which may trail its arrival
            // by one wake.
            if (takeAnswers(rounds, round, false))
                last = Clock::now() - asked;
            if (done() || Clock::now() >= deadline)
                return last;
            std::unique_lock lock(m_mutex);
            // The predicate returns at once if a wake came since the flag was last cleared;
            // clearing it while still holding the lock leaves the flag free for wakes that come
            // after.
            m_wake.wait_until(lock, deadline, [this] { return m_woken; });
            m_woken = false;
        }
    }

private:
    // True when an answer was taken; `discard` drops what is pending instead.
    bool takeAnswers(AnswerRounds& rounds, std::size_t round, bool discard) {
        // With discard, pieces are still fed to the assembler so its state keeps pace, and only
        // complete messages go uncounted. Each queue is read until it is empty, and the listener
        // index i is what is passed on as the input.
        bool any = false;
        for (std::size_t i = 0; i < m_listeners.size(); ++i) {
            Listener& l = m_listeners[i];
            while (auto piece = l.port->queue().pop()) {
                if (l.assembler.feed(*piece) != SysexAssembler::Result::Complete || discard)
                    continue;
                // Complete messages that are no inquiry answer, such as notes or other dumps, are
                // dropped here.
                if (const auto answer = classifyAnswer(l.assembler.message())) {
                    rounds.heard(round, i, *answer);
                    any = true;
                }
            }
            l.port->queue().takeErrors();
        }
        return any;
    }

    // Declared first, gone last: an input's thread may still be waking them while its port closes.
    std::mutex m_mutex;
    std::condition_variable m_wake;
    // Set by any input's wake handler and cleared by ask, always under m_mutex.
    bool m_woken = false;
    std::vector<Listener> m_listeners;
    std::vector<Speaker> m_speakers;
};

std::string unknownModelNote(const std::string& input, Byte memberCode) {
    return "The 01W on " + input + " names model " + std::to_string(memberCode) +
           ", which Quillon does not know: taken as a 01W";
}

} // namespace

SearchResult searchInstrument(const PortCatalog& catalog, const SearchTimes& times) {
    SearchResult result;
    const auto inputs = catalog.inputs();
    const auto outputs = catalog.outputs();
    SearchPorts ports(inputs, outputs);
    result.outputsSearched = ports.speakers().size();
    // With no input nothing can be heard, and with no output nothing is asked: the result then
    // holds no instruments and no notes.
    if (ports.listeners().empty() || ports.speakers().empty())
        return result;

    AnswerRounds rounds(ports.speakers().size());
    // Round 0 asks every speaker and never ends early, so it waits the whole answer time. Example:
    // a last answer 20 ms after asking gives rounds of 3×20+30 = 90 ms; 5 ms gives 45, raised to
    // 60; 100 ms gives 330, cut to times.round, 250 ms by default.
    const Clock::duration slowest =
        ports.ask(0, rounds.outputsOf(0), Clock::now() + times.answer, rounds, [] { return false; });
    if (!rounds.anything())
        return result;
    // A round waits a few times as long as the slowest answer took, within bounds.
    const auto roundTime = std::clamp<Clock::duration>(3 * slowest + std::chrono::milliseconds(30),
                                                       std::chrono::milliseconds(60), times.round);
    // Example with 5 speakers: 3 rounds. Round 1 asks speakers 1 and 3, round 2 asks 2 and 3, and
    // round 3 asks 4, so an answer heard in rounds 1 and 2 came from speaker 3. An answer reached
    // only through speaker 0 is heard in no later round, so allHeardIn stays false and every round
    // then waits its full time.
    for (std::size_t round = 1; round <= rounds.pairingRounds(); ++round)
        ports.ask(round, rounds.outputsOf(round), Clock::now() + roundTime, rounds,
                  [&] { return rounds.allHeardIn(round); });

    // A 01W that missed a round would be paired with a wrong output: each is asked once more on the output
    // found for it alone, and it must answer.
    std::vector<AnswerRounds::Source> sources = rounds.sources();
    // The distinct outputs found for a 01W; each is asked once even when several 01Ws were paired
    // with it.
    std::vector<std::size_t> check;
    for (const AnswerRounds::Source& s : sources)
        if (s.answer.kind == AnswerKind::Instrument && s.output &&
            std::find(check.begin(), check.end(), *s.output) == check.end())
            check.push_back(*s.output);
    if (!check.empty()) {
        // A fresh record, so only answers to this ask count; asking it as round 0 lets every
        // answer be recorded.
        AnswerRounds checked(ports.speakers().size());
        // Ends the wait once every 01W with an output has answered again; other answers, and 01Ws
        // without an output, do not hold it up.
        auto allAnswered = [&] {
            return std::all_of(sources.begin(), sources.end(), [&](const AnswerRounds::Source& s) {
                return s.answer.kind != AnswerKind::Instrument || !s.output ||
                       checked.wasHeard(s.input, s.answer.message);
            });
        };
        ports.ask(0, check, Clock::now() + roundTime, checked, allAnswered);
        // The answer must come back byte for byte on the same input. A 01W that does not keeps its
        // place in sources but loses its output.
        for (AnswerRounds::Source& s : sources)
            if (s.answer.kind == AnswerKind::Instrument && !checked.wasHeard(s.input, s.answer.message))
                s.output.reset();
    }

    auto inputName = [&](std::size_t listener) { return inputs[ports.listeners()[listener].position].name; };
    auto outputName = [&](std::size_t speaker) { return outputs[ports.speakers()[speaker].position].name; };
    // Sources come in key order, by input index and then by message bytes, so notes and
    // instruments follow that order.
    for (const AnswerRounds::Source& s : sources) {
        const std::string in = inputName(s.input);
        switch (s.answer.kind) {
        case AnswerKind::Loop:
            result.notes.push_back((s.output ? outputName(*s.output) : std::string("An output")) +
                                   " is wired back to " + in + ": a MIDI loop");
            break;
        // classifyAnswer passed only fifteen-byte identity replies, so byte 5, the manufacturer
        // ID, is in range.
        case AnswerKind::OtherDevice:
            result.notes.push_back((s.answer.message[5] == kKorgId ? "Korg, another model, on "
                                                                   : "A device of another maker, on ") +
                                   in);
            break;
        case AnswerKind::Instrument: {
            // An answer is only classified as Instrument when decoding gave an identity, so id
            // holds a value here.
            const auto id = decodeDeviceIdentity(s.answer.message);
            if (!id->model())
                result.notes.push_back(unknownModelNote(in, id->memberCode));
            // Without a single output, the 01W goes to the notes only and cannot be chosen.
            if (!s.output) {
                result.notes.push_back(
                    "A 01W answers on " + in +
                    ", but more than one output reaches it: choose the output in Midi Setup");
                break;
            }
            // Catalog positions are kept rather than list indices, which mean nothing once the
            // ports close.
            result.instruments.push_back({ports.listeners()[s.input].position,
                                          ports.speakers()[*s.output].position, in, outputName(*s.output),
                                          *id});
            break;
        }
        }
    }
    return result;
}

// Uses the same filter as the search but opens nothing, so a port it counts may still fail to open
// there.
bool hasSearchablePorts(const PortCatalog& catalog) {
    const auto inputs = catalog.inputs();
    const auto outputs = catalog.outputs();
    return std::any_of(inputs.begin(), inputs.end(), searched) &&
           std::any_of(outputs.begin(), outputs.end(), searched);
}

std::string searchSummary(const SearchResult& result) {
    // chosen() gives an instrument only when exactly one answered; channel() is zero-based, so
    // channel 0 shows as 1.
    if (const FoundInstrument* found = result.chosen())
        return "01W found: " + found->inputName + " and " + found->outputName + ", channel " +
               std::to_string(found->channel() + 1) + " (" + found->identity.description + ")" +
               (found->identity.model() ? ""
                                        : "; model " + std::to_string(found->identity.memberCode) +
                                              " is unknown to Quillon: taken as a 01W");
    // outputsSearched is 0 when no output opened; with outputs open but no input, it still reports
    // that none answered on them.
    if (result.instruments.empty())
        return result.outputsSearched == 0 ? "No MIDI port to search for the 01W"
                                           : "No 01W answered on " + std::to_string(result.outputsSearched) +
                                                 (result.outputsSearched == 1 ? " port" : " ports");
    return std::to_string(result.instruments.size()) + " 01Ws answered: choose one in Midi Setup";
}

} // namespace quillon
