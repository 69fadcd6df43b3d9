// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <cstdint>
#include <span>
#include <unordered_set>
#include <utility>
#include <vector>

#include "library/library_records.h"

namespace quillon {

// Groups of entries whose sounds are identical (sameSound: every byte but the name and the bytes that
// carry no sound). Each group lists its positions in ascending order, at least two of them; the groups
// come in the order of their first entry.
template <typename Record>
std::vector<std::vector<std::size_t>> duplicateGroups(std::span<const Record> records) {
    std::vector<std::pair<std::uint64_t, std::size_t>> hashed(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        hashed[i] = {soundHash(records[i]), i};
    std::sort(hashed.begin(), hashed.end());
    std::vector<std::vector<std::size_t>> groups;
    std::vector<std::size_t> run;
    for (std::size_t begin = 0; begin < hashed.size();) {
        std::size_t end = begin + 1;
        while (end < hashed.size() && hashed[end].first == hashed[begin].first)
            ++end;
        // Within one hash, records of different sounds are told apart by their bytes.
        std::vector<bool> taken(end - begin, false);
        for (std::size_t a = begin; a < end; ++a) {
            if (taken[a - begin])
                continue;
            run.assign(1, hashed[a].second);
            for (std::size_t b = a + 1; b < end; ++b)
                if (!taken[b - begin] && sameSound(records[hashed[a].second], records[hashed[b].second])) {
                    taken[b - begin] = true;
                    run.push_back(hashed[b].second);
                }
            if (run.size() > 1)
                groups.push_back(run);
        }
        begin = end;
    }
    std::sort(groups.begin(), groups.end(),
              [](const auto& a, const auto& b) { return a.front() < b.front(); });
    return groups;
}

// The entries to drop so that each sound is kept once, at its first entry; ascending.
inline std::vector<std::size_t> laterDuplicates(const std::vector<std::vector<std::size_t>>& groups) {
    std::vector<std::size_t> later;
    for (const auto& g : groups)
        later.insert(later.end(), g.begin() + 1, g.end());
    std::sort(later.begin(), later.end());
    return later;
}

// For each entry of `records`, whether `others` (the bank shown beside the library) holds the same sound.
template <typename Record>
std::vector<bool> soundsAlsoIn(std::span<const Record> records, std::span<const Record> others) {
    std::unordered_multiset<std::uint64_t> hashes;
    for (const Record& r : others)
        hashes.insert(soundHash(r));
    std::vector<bool> found(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
        const std::uint64_t h = soundHash(records[i]);
        if (!hashes.count(h))
            continue;
        found[i] = std::any_of(others.begin(), others.end(), [&](const Record& o) {
            return soundHash(o) == h && sameSound(o, records[i]);
        });
    }
    return found;
}

} // namespace quillon
