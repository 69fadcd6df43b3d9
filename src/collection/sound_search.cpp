// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/sound_search.h"

#include <algorithm>

#include "collection/sound_features.h"
#include "library/library_records.h"

namespace quillon {

namespace {

// Folds each byte with foldCase, so filter texts and categories compare letters in any case;
// findSounds folds the filter's texts once for the whole list, matchesFilter once per call.
std::string folded(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](char c) { return static_cast<char>(foldCase(static_cast<Byte>(c))); });
    return text;
}

// A strict order for std::sort: names compared byte by byte after folding; when neither comes
// first (for example "Pad" and "PAD"), the smaller id does, so no two distinct entries tie.
bool lessByName(const SoundEntry& a, const SoundEntry& b) {
    const auto byte = [](char c) { return foldCase(static_cast<Byte>(c)); };
    const auto order =
        std::lexicographical_compare(a.name.begin(), a.name.end(), b.name.begin(), b.name.end(),
                                     [&](char x, char y) { return byte(x) < byte(y); });
    if (order)
        return true;
    // Only reached when a is not before b; if b is not before a either, the folded names are equal
    // and the ids decide.
    const bool reverse =
        std::lexicographical_compare(b.name.begin(), b.name.end(), a.name.begin(), a.name.end(),
                                     [&](char x, char y) { return byte(x) < byte(y); });
    return !reverse && a.id < b.id;
}

// The filter with its texts folded once, not once per sound.
bool passes(const SoundEntry& s, const SoundFilter& f, const std::string& text, const std::string& category) {
    if (f.kind && s.kind != *f.kind)
        return false;
    if (f.favouritesOnly && !s.favourite)
        return false;
    // With the default minimum of 0, no rating from 0 to 5 is refused.
    if (s.rating < f.minimumRating)
        return false;
    if (f.oscillatorMode && s.oscillatorMode != *f.oscillatorMode)
        return false;
    if (f.multisound && s.multisound != *f.multisound)
        return false;
    if (f.effectType && s.effectType != *f.effectType)
        return false;
    if (!category.empty() && folded(s.category) != category)
        return false;
    // The first source must be longer than the folder, start with it and, unless the folder ends
    // in '/', go on with '/': folder "/a/b" takes "/a/b/x.syx" but not "/a/bc.syx"; an empty first
    // source never passes a folder.
    if (!f.folder.empty() && (s.firstSource.size() <= f.folder.size() ||
                              s.firstSource.compare(0, f.folder.size(), f.folder) != 0 ||
                              (f.folder.back() != '/' && s.firstSource[f.folder.size()] != '/')))
        return false;
    // A plain substring search in searchText; an empty text lets every sound through.
    return text.empty() || s.searchText.find(text) != std::string::npos;
}

} // namespace

bool matchesFilter(const SoundEntry& sound, const SoundFilter& filter) {
    return passes(sound, filter, folded(filter.text), folded(filter.category));
}

std::vector<std::size_t> findSounds(const std::vector<SoundEntry>& sounds, const SoundFilter& filter) {
    const std::string text = folded(filter.text), category = folded(filter.category);
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < sounds.size(); ++i)
        if (passes(sounds[i], filter, text, category))
            found.push_back(i);
    return found;
}

void sortByName(std::vector<SoundEntry>& sounds) {
    std::sort(sounds.begin(), sounds.end(), lessByName);
}

std::vector<SimilarSound> similarSounds(const std::vector<SoundEntry>& sounds, SoundKind kind,
                                        ByteView features, std::size_t count,
                                        std::optional<std::int64_t> leaveOut) {
    // Both functions share one signature, so the loop below calls whichever the kind picks.
    const auto distanceOf = kind == SoundKind::Program ? programDistance : combiDistance;
    // The nearest so far, kept sorted; a sound further than the last of them is not measured to the end.
    std::vector<SimilarSound> nearest;
    const auto before = [&](const SimilarSound& a, const SimilarSound& b) {
        return a.distance != b.distance ? a.distance < b.distance
                                        : lessByName(sounds[a.entry], sounds[b.entry]);
    };
    // Needed before the loop: with a count of 0 the limit below would read back() of an empty
    // list.
    if (count == 0)
        return nearest;
    for (std::size_t i = 0; i < sounds.size(); ++i) {
        const SoundEntry& s = sounds[i];
        if (s.kind != kind || (leaveOut && s.id == *leaveOut))
            continue;
        // Once `count` are held, the furthest of them is the limit; the distance then stops adding
        // past it and comes back larger than that entry, so the test below drops the sound. Equal
        // sums are never cut short, so ties still go by name.
        const double limit =
            nearest.size() < count ? std::numeric_limits<double>::infinity() : nearest.back().distance;
        const SimilarSound candidate{i, distanceOf(features, s.features, limit)};
        // For example, count 3 with distances 0.5, 1.0, 2.0: a candidate at 1.5 goes in after 1.0,
        // and 2.0 is dropped.
        if (nearest.size() == count && !before(candidate, nearest.back()))
            continue;
        // upper_bound with the same order keeps the list sorted by distance, then name, then id.
        nearest.insert(std::upper_bound(nearest.begin(), nearest.end(), candidate, before), candidate);
        if (nearest.size() > count)
            nearest.pop_back();
    }
    return nearest;
}

} // namespace quillon
