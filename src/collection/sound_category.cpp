// SPDX-License-Identifier: GPL-3.0-or-later
#include "collection/sound_category.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "model/program_parameters.h"

namespace quillon {

namespace {

struct Keyword {
    std::string_view text; // lower case
    std::string_view category;
};

// Words and the abbreviations programmers squeeze into ten characters. The most telling come first and the
// first found anywhere in the name wins, so a "Synth Bass" is a bass and a "Str Pad" a pad.
constexpr std::array<Keyword, 31> kKeywords{{
    {"bass", "Bass"},     {"bs ", "Bass"},    {"pad", "Pad"},     {"str", "Strings"}, {"violin", "Strings"},
    {"cello", "Strings"}, {"brass", "Brass"}, {"brs", "Brass"},   {"horn", "Brass"},  {"trump", "Brass"},
    {"pno", "Piano"},     {"piano", "Piano"}, {"e.p", "Piano"},   {"organ", "Organ"}, {"org", "Organ"},
    {"gtr", "Guitar"},    {"guit", "Guitar"}, {"clav", "Keys"},   {"harpsi", "Keys"}, {"bell", "Bell"},
    {"vox", "Voice"},     {"choir", "Voice"}, {"voice", "Voice"}, {"flute", "Wind"},  {"sax", "Wind"},
    {"lead", "Lead"},     {"drum", "Drums"},  {"kit", "Drums"},   {"perc", "Drums"},  {"fx", "FX"},
    {"syn", "Synth"},
}};

// Where each family of the internal multisounds begins; a family runs up to the next one.
struct Family {
    int first;
    std::string_view category;
};
constexpr std::array<Family, 16> kFamilies{{
    {0, "Piano"},
    {13, "Keys"},
    {17, "Organ"},
    {33, "Guitar"},
    {47, "Bass"},
    {65, "Bell"},
    {87, "Wind"},
    {111, "Brass"},
    {123, "Strings"},
    {128, "Synth"},
    {130, "Strings"},
    {133, "Voice"},
    {142, "FX"},
    {184, "Drums"},
    {213, "FX"},
    {222, "Synth"},
}};
constexpr int kInternalMultisounds = 255;
constexpr int kDrumsMode = 2;

std::string fromName(std::string_view name) {
    std::string lower(name);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
    lower.push_back(' '); // so that a keyword ending in a space also matches at the end of the name
    for (const Keyword& k : kKeywords)
        if (lower.find(k.text) != std::string::npos)
            return std::string(k.category);
    return {};
}

} // namespace

const std::vector<std::string>& soundCategories() {
    static const std::vector<std::string> categories{"Piano", "Keys", "Organ", "Guitar",  "Bass",
                                                     "Bell",  "Wind", "Brass", "Strings", "Voice",
                                                     "Pad",   "Lead", "Synth", "Drums",   "FX"};
    return categories;
}

std::string proposeCategory(const ProgramRecord& program) {
    if (std::string category = fromName(recordName(program)); !category.empty())
        return category;
    if (shownValue(program, -1, 0) == kDrumsMode)
        return "Drums";
    const MultisoundChoice m = multisoundOf(program, 0);
    if (m.card || m.number < 0 || m.number >= kInternalMultisounds)
        return {};
    const auto family = std::find_if(kFamilies.rbegin(), kFamilies.rend(),
                                     [&](const Family& f) { return m.number >= f.first; });
    return std::string(family->category);
}

std::string proposeCategory(const CombiRecord& combi) {
    return fromName(recordName(combi));
}

} // namespace quillon
