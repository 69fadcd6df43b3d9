// SPDX-License-Identifier: GPL-3.0-or-later
#include "library/effect_entries.h"

#include <algorithm>
#include <cstdio>

namespace quillon {

namespace {
constexpr std::size_t kPlacementByte = 8;
constexpr std::size_t kFirstTypeByte = 0;
constexpr std::size_t kSecondTypeByte = 1;
} // namespace

// Dividing by 16 and taking the remainder by 4 gives bits 4-5. For example, byte 0x35 gives 3, and
// that reads as 0.
int effectPlacementOf(const EffectsBlock& block) {
    const int placement = (block[kPlacementByte] / 16) % 4;
    return placement == 3 ? 0 : placement;
}

std::string effectTypeName(int type, const NameTables& tables) {
    const std::string& name = lookup(tables.effectNames, type);
    // An empty name reads as "?" and the number, so type 40 with no name shows "?40".
    return name.empty() ? "?" + std::to_string(type) : name;
}

std::string effectPlacementName(const EffectsBlock& block, const NameTables& tables) {
    return lookup(tables.effectPlacement, effectPlacementOf(block));
}

std::string effectDescription(const EffectsBlock& block, const NameTables& tables) {
    return effectPlacementName(block, tables) + " " +
           " FX1:" + effectTypeName(block[kFirstTypeByte], tables) +
           " FX2:" + effectTypeName(block[kSecondTypeByte], tables);
}

EffectsBlock effectsOfEntry(const EffectEntry& entry) {
    EffectsBlock block{};
    std::copy(entry.begin() + kEffectLabelSize, entry.end(), block.begin());
    return block;
}

EffectEntry effectEntry(std::string_view prefix, std::size_t position, std::span<const Byte> name,
                        const EffectsBlock& block, const NameTables& tables) {
    char number[8];
    // Only the last two digits of the position are kept, so 137 is labelled "37".
    std::snprintf(number, sizeof number, "%02u", static_cast<unsigned>(position % 100));
    std::string label(prefix);
    label += number;
    label += "  ";
    // At most kNameSize bytes of the name are used, even when a longer span is passed.
    label.append(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(std::min(name.size(), kNameSize)));
    label += effectDescription(block, tables);
    // Padding or cutting the label to its fixed size puts the effects block at the same offset in
    // every entry. effectsOfEntry reads it back from that offset.
    label.resize(kEffectLabelSize, ' ');
    EffectEntry entry{};
    std::copy(label.begin(), label.end(), entry.begin());
    std::copy(block.begin(), block.end(), entry.begin() + kEffectLabelSize);
    return entry;
}

namespace {

template <typename Record>
std::vector<EffectEntry> entriesOf(std::span<const Record> records, std::string_view prefix,
                                   std::size_t effectsOffset, const NameTables& tables) {
    std::vector<EffectEntry> entries;
    entries.reserve(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
        EffectsBlock block{};
        std::copy_n(records[i].begin() + static_cast<std::ptrdiff_t>(effectsOffset), kEffectsSize,
                    block.begin());
        // Positions wrap at the bank size, so a second bank is numbered from 00 again.
        entries.push_back(effectEntry(prefix, i % kBankSize,
                                      std::span<const Byte>(records[i].data(), kNameSize), block, tables));
    }
    return entries;
}

} // namespace

std::vector<EffectEntry> programEffectEntries(std::span<const ProgramRecord> programs,
                                              const NameTables& tables) {
    return entriesOf(programs, kProgramEffectPrefix, kProgramEffectsOffset, tables);
}

std::vector<EffectEntry> combiEffectEntries(std::span<const CombiRecord> combis, const NameTables& tables) {
    return entriesOf(combis, kCombiEffectPrefix, kCombiEffectsOffset, tables);
}

std::vector<EffectEntry> allDataEffectEntries(ByteView image, const NameTables& tables) {
    // An image of any other size gives no entries.
    if (image.size() != kAllDataSize)
        return {};
    // Both program banks are read as one run of records, bank A first.
    const auto programs =
        cutRecords<ProgramRecord>(image.subspan(all_data::kProgramsOffset, 2 * kProgramBankBytes));
    const auto combis = cutRecords<CombiRecord>(image.subspan(all_data::kCombisOffset, 2 * kCombiBankBytes));
    // The entries are program entries first, then combination entries.
    auto entries = programEffectEntries(programs, tables);
    const auto more = combiEffectEntries(combis, tables);
    entries.insert(entries.end(), more.begin(), more.end());
    return entries;
}

} // namespace quillon
