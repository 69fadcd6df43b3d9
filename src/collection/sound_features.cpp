// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/sound_features.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "generate/combi_breeding.h"
#include "generate/program_breeding.h"
#include "model/combi_parameters.h"
#include "model/effect_parameters.h"
#include "model/program_parameters.h"

namespace quillon {

namespace {

// How one feature byte counts. A category differs or not; a number counts its difference times `weight`
// (one over its range). A feature with `onlyIfEqual` set counts only while that feature is equal in both.
struct FeatureRule {
    bool category = false;
    float weight = 1.0f;
    int onlyIfEqual = -1;
};

// Collects the features of one record and, the first time, the rules that go with them: both come from
// the same walk over the parameters, so they cannot fall out of step.
class FeatureWriter {
public:
    explicit FeatureWriter(std::vector<FeatureRule>* rules) : m_rules(rules) {}

    int number(int value, int minimum, int maximum, int onlyIfEqual = -1) {
        const int range = std::max(1, maximum - minimum);
        return push(std::clamp(value - minimum, 0, std::min(range, 255)),
                    {false, 1.0f / static_cast<float>(std::min(range, 255)), onlyIfEqual});
    }
    int category(int value, int onlyIfEqual = -1) {
        return push(std::clamp(value, 0, 255), {true, 1.0f, onlyIfEqual});
    }
    Bytes take() { return std::move(m_codes); }

private:
    int push(int code, FeatureRule rule) {
        if (m_rules)
            m_rules->push_back(rule);
        m_codes.push_back(static_cast<Byte>(code));
        return static_cast<int>(m_codes.size()) - 1;
    }
    std::vector<FeatureRule>* m_rules;
    Bytes m_codes;
};

void writeEffects(FeatureWriter& w, const EffectsBlock& block) {
    const EffectsEdit e = readEffectsBlock(block);
    w.category(e.placement);
    for (const EffectValues& fx : e.fx) {
        const int type = w.category(fx.type);
        w.number(fx.on ? 1 : 0, 0, 1);
        const auto& slots = effectSlots(fx.type);
        for (std::size_t s = 0; s < slots.size(); ++s) {
            // Each type gives a slot its own range: scaled to 0-255 so that one rule serves every type.
            const EffectSlot& slot = slots[s];
            const int span = std::max(1, slot.maximum - slot.minimum);
            const int scaled =
                slot.used ? (std::clamp(fx.slotValues[s] - slot.minimum, 0, span) * 255 + span / 2) / span
                          : 0;
            w.number(scaled, 0, 255, type);
        }
        w.category(fx.modSource);
        w.number(fx.modIntensity, -15, 15);
        w.number(fx.routing, -1, 100);
    }
}

void writeProgram(FeatureWriter& w, const ProgramRecord& p) {
    for (int group = -1; group <= 1; ++group) {
        for (int index = 0; index <= 101; ++index) {
            const auto info = programParameter(group, index);
            if (!info)
                continue;
            if (info->encoding == ParameterEncoding::Multisound) {
                const MultisoundChoice m = multisoundOf(p, group);
                const int number = w.category(m.number);
                w.category(m.card ? 1 : 0, number);
            } else if (info->encoding == ParameterEncoding::Shape || (group < 0 && index == 0)) {
                w.category(shownValue(p, group, index));
            } else {
                w.number(shownValue(p, group, index), info->minimum, info->maximum);
            }
        }
    }
    writeEffects(w, programEffects(p));
}

int signedByte(Byte b) {
    return b >= 128 ? b - 256 : b;
}

void writeCombi(FeatureWriter& w, const CombiRecord& c) {
    for (int t = 0; t < 8; ++t) {
        const auto field = [&](TimbreField f) { return static_cast<int>(timbreByte(c, t, f)); };
        const Byte modeChannel = timbreByte(c, t, TimbreField::ModeChannel);
        w.category(static_cast<int>(timbreMode(modeChannel)));
        w.category(timbreChannel(modeChannel));
        w.category(field(TimbreField::Program));
        w.number(field(TimbreField::Volume), 0, 127);
        w.number(std::min(field(TimbreField::Pan), 15), 0, 15);
        w.number(signedByte(timbreByte(c, t, TimbreField::Transpose)), -24, 24);
        w.number(signedByte(timbreByte(c, t, TimbreField::Detune)), -50, 50);
        for (const TimbreField f : {TimbreField::KeyTop, TimbreField::KeyBottom, TimbreField::VelocityTop,
                                    TimbreField::VelocityBottom})
            w.number(field(f), 0, 127);
        for (int bit = 0; bit < 4; ++bit)
            w.number((field(TimbreField::Switches) >> bit) & 1, 0, 1);
    }
    writeEffects(w, combiEffects(c));
}

template <typename Record, void (*write)(FeatureWriter&, const Record&)>
const std::vector<FeatureRule>& rulesOf() {
    static const std::vector<FeatureRule> rules = [] {
        std::vector<FeatureRule> r;
        FeatureWriter w(&r);
        write(w, Record{});
        return r;
    }();
    return rules;
}

double distance(const std::vector<FeatureRule>& rules, ByteView a, ByteView b, double limit) {
    if (a.size() != rules.size() || b.size() != rules.size())
        return std::numeric_limits<double>::infinity();
    double sum = 0;
    for (std::size_t i = 0; i < rules.size(); ++i) {
        if (a[i] == b[i])
            continue;
        const FeatureRule& r = rules[i];
        if (r.onlyIfEqual >= 0 &&
            a[static_cast<std::size_t>(r.onlyIfEqual)] != b[static_cast<std::size_t>(r.onlyIfEqual)])
            continue;
        sum += r.category ? 1.0 : r.weight * std::abs(a[i] - b[i]);
        if (sum > limit)
            return sum;
    }
    return sum;
}

} // namespace

Bytes programFeatures(const ProgramRecord& program) {
    FeatureWriter w(nullptr);
    writeProgram(w, program);
    return w.take();
}

Bytes combiFeatures(const CombiRecord& combi) {
    FeatureWriter w(nullptr);
    writeCombi(w, combi);
    return w.take();
}

double programDistance(ByteView a, ByteView b, double limit) {
    return distance(rulesOf<ProgramRecord, writeProgram>(), a, b, limit);
}

double combiDistance(ByteView a, ByteView b, double limit) {
    return distance(rulesOf<CombiRecord, writeCombi>(), a, b, limit);
}

} // namespace quillon
