// SPDX-License-Identifier: GPL-3.0-or-later
#include "generate/combi_breeding.h"

#include <algorithm>
#include <cmath>

#include "model/combi_parameters.h"

namespace quillon {

namespace {

constexpr GroupLimits kRanges[kTimbreGroupCount] = {{0, 199},  {0, 127}, {0, 15},  {-2, 2},
                                                    {-50, 50}, {0, 10},  {0, 127}, {1, 127}};

std::size_t timbreBase(std::size_t t) {
    return kTimbreOffset + kTimbreSize * t;
}

} // namespace

TimbreRandomiser::TimbreRandomiser() {
    for (std::size_t g = 0; g < kTimbreGroupCount; ++g)
        m_limits[g] = kRanges[g];
}

GroupLimits TimbreRandomiser::range(TimbreGroup g) {
    return kRanges[index(g)];
}

void TimbreRandomiser::setLow(TimbreGroup g, int value) {
    GroupLimits& l = m_limits[index(g)];
    l.low = std::clamp(value, kRanges[index(g)].low, kRanges[index(g)].high);
    l.high = std::max(l.high, l.low);
}

void TimbreRandomiser::setHigh(TimbreGroup g, int value) {
    GroupLimits& l = m_limits[index(g)];
    l.high = std::clamp(value, kRanges[index(g)].low, kRanges[index(g)].high);
    l.low = std::min(l.low, l.high);
}

std::string TimbreRandomiser::limitText(TimbreGroup g, int v, const NameTables& t) const {
    switch (g) {
    case TimbreGroup::Pan:
        return lookup(t.pan, v);
    case TimbreGroup::Transpose:
        return std::to_string(v * 12);
    case TimbreGroup::SendCD:
        return v == 10 ? "PRG" : std::to_string(v);
    case TimbreGroup::KeyWindow:
        // Named as the combination editor names its key zones.
        return noteName(v);
    default:
        return std::to_string(v);
    }
}

std::pair<std::string, std::string> TimbreRandomiser::startTexts(TimbreGroup g) {
    static const std::pair<std::string, std::string> kTexts[kTimbreGroupCount] = {
        {"0", "199"},  {"0", "127"}, {"A10", "OFF"}, {"-24", "24"},
        {"-50", "50"}, {"0", "PRG"}, {"0", "127"},   {"1", "127"}};
    return kTexts[index(g)];
}

void TimbreRandomiser::checkTurnOn(bool on) {
    turnOn = on;
    turnOff = false;
}

void TimbreRandomiser::checkTurnOff(bool on) {
    turnOff = on;
    turnOn = false;
}

int TimbreRandomiser::draw(TimbreGroup g, UniformRandom& random) const {
    const GroupLimits& l = m_limits[index(g)];
    return l.low + random.below(l.high - l.low + 1);
}

void TimbreRandomiser::randomise(CombiRecord& c, UniformRandom& random) const {
    const auto on = [this](TimbreGroup g) { return groups[index(g)]; };
    const auto stored = [](int v) { return static_cast<Byte>(v < 0 ? v + 256 : v); };
    for (std::size_t t = 0; t < 8; ++t) {
        if (!timbres[t])
            continue;
        const std::size_t base = timbreBase(t);
        const Byte modeChannel = finalModeChannel(c[base + 10]);
        if (on(TimbreGroup::Programs)) {
            // A timbre playing an external instrument sends a program change, which reaches 127 at most:
            // its program is drawn between the limits as far as 127 (127 itself when they lie above).
            GroupLimits l = m_limits[index(TimbreGroup::Programs)];
            if (timbreMode(modeChannel) == TimbreMode::Ext) {
                l.high = std::min(l.high, 127);
                l.low = std::min(l.low, l.high);
            }
            c[base + 0] = stored(l.low + random.below(l.high - l.low + 1));
        }
        if (on(TimbreGroup::Level))
            c[base + 1] = stored(draw(TimbreGroup::Level, random));
        if (on(TimbreGroup::Pan))
            c[base + 4] = stored(draw(TimbreGroup::Pan, random));
        if (on(TimbreGroup::Transpose))
            c[base + 2] = stored(12 * draw(TimbreGroup::Transpose, random));
        if (on(TimbreGroup::Detune))
            c[base + 3] = stored(draw(TimbreGroup::Detune, random));
        const auto window = [&](TimbreGroup g, std::size_t top) {
            const int a = draw(g, random);
            const int b = draw(g, random);
            c[base + top] = stored(std::max(a, b));
            c[base + top + 1] = stored(std::min(a, b));
        };
        if (on(TimbreGroup::KeyWindow))
            window(TimbreGroup::KeyWindow, 5);
        if (on(TimbreGroup::VelocityWindow))
            window(TimbreGroup::VelocityWindow, 7);
        c[base + 10] = modeChannel;
    }
}

Byte TimbreRandomiser::finalModeChannel(Byte modeChannel) const {
    if (setChannel)
        modeChannel = static_cast<Byte>(modeChannel / 16 * 16 + std::clamp(channel, 0, 15));
    if (turnOn)
        modeChannel = static_cast<Byte>(modeChannel % 16);
    if (turnOff)
        modeChannel = static_cast<Byte>(modeChannel % 16 + 16);
    return modeChannel;
}

EffectsBlock combiEffects(const CombiRecord& c) {
    EffectsBlock fx;
    std::copy_n(c.begin() + kCombiEffectsOffset, kEffectsSize, fx.begin());
    return fx;
}

void setCombiEffects(CombiRecord& c, const EffectsBlock& fx) {
    std::copy(fx.begin(), fx.end(), c.begin() + kCombiEffectsOffset);
}

std::optional<std::vector<CombiRecord>> generateCombis(const std::vector<CombiRecord>& mommies,
                                                       std::size_t motherIndex,
                                                       const TimbreRandomiser& randomiser,
                                                       UniformRandom& random) {
    if (motherIndex >= mommies.size())
        return std::nullopt;
    CombiRecord work = mommies[motherIndex];
    std::vector<CombiRecord> kids;
    kids.reserve(100);
    for (int i = 0; i < 100; ++i) {
        randomiser.randomise(work, random);
        kids.push_back(work);
    }
    return kids;
}

void regenerateCombis(std::vector<CombiRecord>& kids, const TimbreRandomiser& randomiser,
                      UniformRandom& random) {
    for (CombiRecord& kid : kids)
        randomiser.randomise(kid, random);
}

void combiFxWiz(std::vector<CombiRecord>& kids, const std::vector<CombiRecord>& mommies,
                std::optional<std::size_t> motherIndex) {
    if (motherIndex && *motherIndex < mommies.size())
        kids = copiesOf(mommies[*motherIndex]);
    if (mommies.empty())
        return;
    for (std::size_t j = 0; j < kids.size(); ++j)
        setCombiEffects(kids[j], combiEffects(mommies[j % mommies.size()]));
}

void combiKidFxWiz(std::vector<CombiRecord>& kids, const std::vector<CombiRecord>& mommies,
                   UniformRandom& random) {
    if (mommies.empty())
        return;
    for (CombiRecord& kid : kids)
        setCombiEffects(kid,
                        combiEffects(mommies[static_cast<std::size_t>(random.below(100)) % mommies.size()]));
}

} // namespace quillon
