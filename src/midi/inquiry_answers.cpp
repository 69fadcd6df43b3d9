// SPDX-License-Identifier: GPL-3.0-or-later
#include "midi/inquiry_answers.h"

namespace quillon {

std::optional<InquiryAnswer> classifyAnswer(const Bytes& message) {
    if (message == kDeviceInquiry)
        return InquiryAnswer{AnswerKind::Loop, message};
    // An identity reply: general information (06h), reply (02h), and all fifteen bytes.
    const bool identity =
        message.size() == 15 && message[1] == 0x7E && message[3] == 0x06 && message[4] == 0x02;
    if (!identity)
        return std::nullopt;
    const auto id = decodeDeviceIdentity(message);
    return InquiryAnswer{id && id->korg01W ? AnswerKind::Instrument : AnswerKind::OtherDevice, message};
}

std::size_t AnswerRounds::pairingRounds() const {
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < m_outputCount)
        ++bits;
    return bits;
}

std::vector<std::size_t> AnswerRounds::outputsOf(std::size_t round) const {
    std::vector<std::size_t> outputs;
    for (std::size_t i = 0; i < m_outputCount; ++i)
        if (round == 0 || (i >> (round - 1)) & 1)
            outputs.push_back(i);
    return outputs;
}

void AnswerRounds::heard(std::size_t round, std::size_t input, const InquiryAnswer& answer) {
    Key key{input, answer.message};
    auto found = m_counts.find(key);
    // Only what answered the first inquiry is followed: a late answer to it must not pass for a new one.
    if (found == m_counts.end()) {
        if (round != 0)
            return;
        found = m_counts.emplace(key, std::vector<std::size_t>(pairingRounds() + 1, 0)).first;
        m_answers.emplace(key, answer);
    }
    if (round < found->second.size())
        ++found->second[round];
}

bool AnswerRounds::allHeardIn(std::size_t round) const {
    for (const auto& [key, counts] : m_counts)
        if (round >= counts.size() || counts[round] == 0)
            return false;
    return true;
}

std::vector<AnswerRounds::Source> AnswerRounds::sources() const {
    std::vector<Source> result;
    for (const auto& [key, counts] : m_counts) {
        Source s{key.first, m_answers.at(key), std::nullopt};
        // Heard more than once in a round: more than one output reaches it, and the bits mix.
        bool single = counts[0] == 1;
        std::size_t position = 0;
        for (std::size_t round = 1; round < counts.size(); ++round) {
            single = single && counts[round] <= 1;
            if (counts[round] > 0)
                position |= std::size_t{1} << (round - 1);
        }
        if (single && position < m_outputCount)
            s.output = position;
        result.push_back(std::move(s));
    }
    return result;
}

} // namespace quillon
