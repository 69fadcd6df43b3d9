// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "collection/collection.h"

namespace quillon {

// What the collection's searches narrow the sounds to; an empty field does not narrow.
struct SoundFilter {
    std::string text; // in a name it was found under, a tag or the note; letters in any case
    std::optional<SoundKind> kind;
    std::string category; // letters in any case
    bool favouritesOnly = false;
    int minimumRating = 0;
    std::optional<int> oscillatorMode;
    std::optional<int> multisound;
    std::optional<int> effectType;
    std::string folder; // the first place lies in this folder or below it
};

bool matchesFilter(const SoundEntry& sound, const SoundFilter& filter);

// The positions in `sounds` of those that pass the filter, in the order of `sounds`.
std::vector<std::size_t> findSounds(const std::vector<SoundEntry>& sounds, const SoundFilter& filter);

// Sorts by name, letters in any case, then by id, so that equal names keep one order.
void sortByName(std::vector<SoundEntry>& sounds);

struct SimilarSound {
    std::size_t entry; // position in the list searched
    double distance;
};

// The `count` sounds of `kind` nearest to the one with these features (see sound_features.h), nearest
// first, equal distances by name; `leaveOut` (the sound itself) is not listed.
std::vector<SimilarSound> similarSounds(const std::vector<SoundEntry>& sounds, SoundKind kind,
                                        ByteView features, std::size_t count,
                                        std::optional<std::int64_t> leaveOut = std::nullopt);

} // namespace quillon
