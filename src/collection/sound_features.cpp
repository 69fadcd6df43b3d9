// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/sound_features.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "generate/combi_breeding.h"
#include "generate/program_breeding.h"
#include "model/combi_parameters.h"
#include "model/effect_parameters.h"
#include "model/program_parameters.h"

namespace quillon {

namespace {

// How a run of feature bytes counts. Each byte adds min(difference, cap) times its weight: a category
// (cap 1, weight 1) adds 1 when it differs, a number its difference over its range. A run with
// `onlyIfEqual` set counts only while that feature is equal in both (an effect's parameters mean something
// else under another effect type).
struct FeatureRun {
    std::size_t begin = 0, end = 0;
    int onlyIfEqual = -1;
};
struct FeatureRules {
    std::vector<float> weight;
    std::vector<Byte> cap;
    std::vector<FeatureRun> runs;
};

// Collects the features of one record and, the first time, the rules that go with them: both come from
// the same walk over the parameters, so they cannot fall out of step.
class FeatureWriter {
public:
    explicit FeatureWriter(FeatureRules* rules) : m_rules(rules) {}

    int number(int value, int minimum, int maximum, int onlyIfEqual = -1) {
        const int range = std::clamp(maximum - minimum, 1, 255);
        return push(std::clamp(value - minimum, 0, range), 1.0f / static_cast<float>(range), 255,
                    onlyIfEqual);
    }
    int category(int value, int onlyIfEqual = -1) {
        return push(std::clamp(value, 0, 255), 1.0f, 1, onlyIfEqual);
    }
    Bytes take() { return std::move(m_codes); }

private:
    int push(int code, float weight, Byte cap, int onlyIfEqual) {
        const int at = static_cast<int>(m_codes.size());
        m_codes.push_back(static_cast<Byte>(code));
        if (m_rules) {
            m_rules->weight.push_back(weight);
            m_rules->cap.push_back(cap);
            auto& runs = m_rules->runs;
            if (runs.empty() || runs.back().onlyIfEqual != onlyIfEqual)
                runs.push_back({static_cast<std::size_t>(at), static_cast<std::size_t>(at), onlyIfEqual});
            runs.back().end = static_cast<std::size_t>(at) + 1;
        }
        return at;
    }
    FeatureRules* m_rules;
    Bytes m_codes;
};

// A program parameter and how to read its shown value quickly. All but the multisounds live in one byte
// each; for those the shown value of every byte value is worked out once, through the parameter tables,
// so that reading a collection's features costs a table look-up per parameter.
struct ProgramReader {
    int group = 0, index = 0;
    ParameterInfo info;
    int offset = -1; // the one byte the value lives in; -1: read through the parameter tables
    std::array<int, 256> shown{};
};

// The byte a parameter's shown value depends on, found by flipping every bit of every byte of two records;
// -1 when it depends on more than one byte.
int onlyByteOf(int group, int index) {
    int found = -1;
    for (const Byte fill : {Byte{0x00}, Byte{0xFF}}) {
        ProgramRecord base;
        base.fill(fill);
        const int before = shownValue(base, group, index);
        for (std::size_t o = 0; o < kProgramSize; ++o)
            for (int bit = 0; bit < 8; ++bit) {
                ProgramRecord r = base;
                r[o] = static_cast<Byte>(r[o] ^ (1 << bit));
                if (shownValue(r, group, index) == before)
                    continue;
                if (found >= 0 && found != static_cast<int>(o))
                    return -1;
                found = static_cast<int>(o);
            }
    }
    return found;
}

// Whether the table gives what the parameter tables give for records of every kind of byte, so that a
// value that also hangs on another byte in some way the bit flips missed is never read wrongly.
bool readsAlike(const ProgramReader& r) {
    std::uint32_t seed = 0x2545F491u;
    for (int n = 0; n < 64; ++n) {
        ProgramRecord p;
        for (Byte& b : p) {
            seed = seed * 1664525u + 1013904223u;
            b = static_cast<Byte>(seed >> 24);
        }
        if (r.shown[p[static_cast<std::size_t>(r.offset)]] != shownValue(p, r.group, r.index))
            return false;
    }
    return true;
}

const std::vector<ProgramReader>& programReaders() {
    static const std::vector<ProgramReader> readers = [] {
        std::vector<ProgramReader> list;
        for (int group = -1; group <= 1; ++group)
            for (int index = 0; index <= 101; ++index) {
                const auto info = programParameter(group, index);
                if (!info)
                    continue;
                ProgramReader r{group, index, *info, -1, {}};
                if (info->encoding != ParameterEncoding::Multisound)
                    r.offset = onlyByteOf(group, index);
                if (r.offset >= 0) {
                    ProgramRecord p{};
                    for (int v = 0; v < 256; ++v) {
                        p[static_cast<std::size_t>(r.offset)] = static_cast<Byte>(v);
                        r.shown[static_cast<std::size_t>(v)] = shownValue(p, group, index);
                    }
                    if (!readsAlike(r))
                        r.offset = -1;
                }
                list.push_back(r);
            }
        return list;
    }();
    return readers;
}

void writeEffects(FeatureWriter& w, const EffectsBlock& block) {
    const EffectsEdit e = readEffectsBlock(block);
    w.category(e.placement);
    for (const EffectValues& fx : e.fx) {
        const int type = w.category(fx.type);
        w.number(fx.on ? 1 : 0, 0, 1);
        w.category(fx.modSource);
        w.number(fx.modIntensity, -15, 15);
        w.number(fx.routing, -1, 100);
        const auto& slots = effectSlots(fx.type);
        for (std::size_t s = 0; s < slots.size(); ++s) {
            // Each type gives a slot its own range: scaled to 0-255 so that one rule serves every type.
            const EffectSlot& slot = slots[s];
            const int span = std::max(1, slot.maximum - slot.minimum);
            const int value = std::clamp(fx.slotValues[s] - slot.minimum, 0, span);
            w.number(slot.used ? (value * 255 + span / 2) / span : 0, 0, 255, type);
        }
    }
}

void writeProgram(FeatureWriter& w, const ProgramRecord& p) {
    for (const ProgramReader& r : programReaders()) {
        if (r.info.encoding == ParameterEncoding::Multisound) {
            const MultisoundChoice m = multisoundOf(p, r.group);
            const int number = w.category(m.number);
            w.category(m.card ? 1 : 0, number);
            continue;
        }
        const int shown =
            r.offset >= 0 ? r.shown[p[static_cast<std::size_t>(r.offset)]] : shownValue(p, r.group, r.index);
        if (r.info.encoding == ParameterEncoding::Shape || (r.group < 0 && r.index == 0))
            w.category(shown);
        else
            w.number(shown, r.info.minimum, r.info.maximum);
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

template <typename Record, void (*write)(FeatureWriter&, const Record&)> const FeatureRules& rulesOf() {
    static const FeatureRules rules = [] {
        FeatureRules r;
        FeatureWriter w(&r);
        write(w, Record{});
        return r;
    }();
    return rules;
}

double distance(const FeatureRules& rules, ByteView a, ByteView b, double limit) {
    const std::size_t size = rules.weight.size();
    if (a.size() != size || b.size() != size)
        return std::numeric_limits<double>::infinity();
    float sum = 0;
    for (const FeatureRun& run : rules.runs) {
        if (run.onlyIfEqual >= 0 &&
            a[static_cast<std::size_t>(run.onlyIfEqual)] != b[static_cast<std::size_t>(run.onlyIfEqual)])
            continue;
        // No branch per feature, so that the compiler can do several at once.
        for (std::size_t i = run.begin; i < run.end; ++i) {
            const int d = std::min(std::abs(a[i] - b[i]), static_cast<int>(rules.cap[i]));
            sum += static_cast<float>(d) * rules.weight[i];
        }
        if (sum > limit)
            break;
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
