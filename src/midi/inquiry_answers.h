// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "midi/device_inquiry.h"

namespace quillon {

// What a complete message heard during a search says: a 01W, another device, or our own inquiry back.
enum class AnswerKind { Instrument, OtherDevice, Loop };

struct InquiryAnswer {
    AnswerKind kind = AnswerKind::OtherDevice;
    Bytes message;
};

// Nothing for a message that is no answer to the device inquiry (a note, a stray dump).
std::optional<InquiryAnswer> classifyAnswer(const Bytes& message);

// The answers heard in the rounds of one search, and which output each came from. Round 0 asks every
// output; round k (from 1) asks the outputs whose position has bit k-1 set, so the rounds an answer is
// heard in spell the position of the output that reached it.
class AnswerRounds {
public:
    explicit AnswerRounds(std::size_t outputCount) : m_outputCount(outputCount) {}

    // The rounds after the first that are needed to tell `outputCount` outputs apart.
    std::size_t pairingRounds() const;
    // The outputs round `round` asks.
    std::vector<std::size_t> outputsOf(std::size_t round) const;
    void heard(std::size_t round, std::size_t input, const InquiryAnswer& answer);
    // Every answer of round 0 was heard again in `round` (the round may end before its time is up).
    bool allHeardIn(std::size_t round) const;

    struct Source {
        std::size_t input = 0;
        InquiryAnswer answer;
        // The output it came from; nothing when the rounds do not tell one output (it answered to more
        // than one, or not the same way each time).
        std::optional<std::size_t> output;
    };
    std::vector<Source> sources() const;
    // `message` was heard on `input` in the first round.
    bool wasHeard(std::size_t input, const Bytes& message) const {
        return m_counts.count({input, message}) > 0;
    }
    bool anything() const { return !m_counts.empty(); }

private:
    using Key = std::pair<std::size_t, Bytes>; // the input and the message heard on it
    std::size_t m_outputCount;
    std::map<Key, InquiryAnswer> m_answers;
    std::map<Key, std::vector<std::size_t>> m_counts; // per round, how often it was heard
};

} // namespace quillon
