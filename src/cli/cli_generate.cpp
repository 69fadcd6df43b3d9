// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_generate.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <random>

#include "cli/cli.h"
#include "cli/cli_midi.h"
#include "files/file_io.h"
#include "generate/patch_compare.h"
#include "generate/program_breeding.h"
#include "model/name_tables.h"

namespace quillon {

namespace {

namespace fs = std::filesystem;

bool allDigits(const std::string& s) {
    // At most nine digits, so std::stoi and std::stoul below cannot overflow: "12" passes, "" and
    // "1234567890" do not.
    return !s.empty() && s.size() <= 9 && std::all_of(s.begin(), s.end(), [](char c) {
        return std::isdigit(static_cast<unsigned char>(c));
    });
}

// "A07": bank A-D and a two-digit number.
bool bankPlace(const std::string& s) {
    // The bank letter is accepted in either case, so "a07" passes, while "A7" fails its length.
    return s.size() == 3 && std::toupper(static_cast<unsigned char>(s[0])) >= 'A' &&
           std::toupper(static_cast<unsigned char>(s[0])) <= 'D' && allDigits(s.substr(1));
}

// One named record of a file, and every record of its kind there (the Mommy list of a breeding run).
struct NamedSource {
    std::string text; // as the user wrote it
    DumpFileContents contents;
    std::string place; // "A07", "12" or empty: the first record
};

std::optional<NamedSource> readSource(const std::string& text, std::ostream& err) {
    NamedSource s{text, {}, {}};
    std::string path = text;
    // FILE:A07 or FILE:12, unless the whole text names a file.
    if (const auto colon = text.rfind(':'); colon != std::string::npos && !fs::exists(text)) {
        const std::string place = text.substr(colon + 1);
        if (bankPlace(place) || allDigits(place)) {
            path = text.substr(0, colon);
            s.place = place;
        }
    }
    auto contents = readDumpFileOrReport(path, err);
    if (!contents)
        return std::nullopt;
    s.contents = std::move(*contents);
    return s;
}

// The position `place` names among `count` records of the source; a message when it names none.
template <typename Record>
std::optional<std::size_t> recordIndex(const NamedSource& s, const std::vector<Record>& records,
                                       const char* what, std::ostream& err) {
    std::size_t index = 0;
    if (bankPlace(s.place)) {
        if (!isBanked(s.contents.kind)) {
            err << "quillon-cli: " << s.text << ": a " << describe(s.contents.kind)
                << " has no banks; give a list position\n";
            return std::nullopt;
        }
        // Bank letter times kBankSize plus the number: "B07" gives 1 * kBankSize + 7.
        index =
            static_cast<std::size_t>(std::toupper(static_cast<unsigned char>(s.place[0])) - 'A') * kBankSize +
            static_cast<std::size_t>(std::stoi(s.place.substr(1)));
    } else if (!s.place.empty()) {
        // A plain number is a zero-based position in the list of records.
        index = static_cast<std::size_t>(std::stoul(s.place));
    }
    // An empty place means index 0, so a source without records of this kind reports "none at 0".
    if (index >= records.size()) {
        err << "quillon-cli: " << s.text << ": " << describe(s.contents.kind) << " holds " << records.size()
            << " " << what << ", none at " << (s.place.empty() ? "0" : s.place) << "\n";
        return std::nullopt;
    }
    return index;
}

} // namespace

int diffItems(const CliOptions& o, std::ostream& out, std::ostream& err) {
    if (o.positional.size() != 3) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const auto a = readSource(o.positional[1], err);
    if (!a)
        return kExitBadInput;
    const auto b = readSource(o.positional[2], err);
    if (!b)
        return kExitBadInput;
    // Programs unless asked for combinations or one side holds none.
    const bool combis = o.combis || a->contents.programs.empty() || b->contents.programs.empty();
    // The tables depend only on --pro here, with no card names.
    const NameTables tables = buildNameTables(o.proModel, {}, {});
    std::vector<ParameterDifference> differences;
    if (combis) {
        const auto i = recordIndex(*a, a->contents.combis, "combinations", err);
        // The second source is looked up only when the first succeeded, so at most one message is
        // printed.
        const auto j = i ? recordIndex(*b, b->contents.combis, "combinations", err) : std::nullopt;
        if (!i || !j)
            return kExitBadInput;
        differences = compareCombis(a->contents.combis[*i], b->contents.combis[*j], tables);
    } else {
        const auto i = recordIndex(*a, a->contents.programs, "programs", err);
        const auto j = i ? recordIndex(*b, b->contents.programs, "programs", err) : std::nullopt;
        if (!i || !j)
            return kExitBadInput;
        differences = comparePrograms(a->contents.programs[*i], b->contents.programs[*j], tables);
    }
    std::string text;
    for (const ParameterDifference& d : differences)
        text += differenceLine(d) + "\n";
    out << text;
    return kExitOk;
}

std::optional<NamedRecord> readNamedRecord(const std::string& text, bool combis, std::ostream& err) {
    const auto s = readSource(text, err);
    if (!s)
        return std::nullopt;
    NamedRecord r;
    // A file without programs gives a combination even when --combis is absent.
    r.isCombi = combis || s->contents.programs.empty();
    if (r.isCombi) {
        const auto i = recordIndex(*s, s->contents.combis, "combinations", err);
        if (!i)
            return std::nullopt;
        r.combi = s->contents.combis[*i];
    } else {
        const auto i = recordIndex(*s, s->contents.programs, "programs", err);
        if (!i)
            return std::nullopt;
        r.program = s->contents.programs[*i];
    }
    return r;
}

int breed(const CliOptions& o, std::ostream& out, std::ostream& err) {
    // breed METHOD MOTHER FATHER OUT, five words.
    if (o.positional.size() != 5) {
        err << kCliUsage;
        return kExitBadInput;
    }
    const auto method = breedMethodNamed(o.positional[1]);
    if (!method) {
        err << "quillon-cli: " << o.positional[1]
            << ": no breeding method (mix, morph, mutate, generate, fxwiz)\n";
        return kExitBadInput;
    }
    BreedingSettings settings;
    settings.limits = breedingLimits(o.proModel);
    // Unknown genes are rejected before any file is read; each named gene is switched on and each
    // --exclude position excluded.
    for (const std::string& name : o.genes) {
        const auto gene = geneNamed(name);
        if (!gene) {
            err << "quillon-cli: " << name << ": no gene of that name\n";
            return kExitBadInput;
        }
        settings.setGene(*gene, true);
    }
    for (const std::size_t k : o.exclude)
        settings.setExcluded(k, true);
    const std::string& outPath = o.positional[4];
    // The output extension is checked before reading the sources, so a wrong name fails fast.
    if (lowercase(fs::path(outPath).extension().string()) != ".1pl") {
        err << "quillon-cli: " << outPath << ": the offspring are written as a program library (.1pl)\n";
        return kExitBadInput;
    }
    const auto mother = readSource(o.positional[2], err);
    if (!mother)
        return kExitBadInput;
    const auto father = readSource(o.positional[3], err);
    if (!father)
        return kExitBadInput;
    const auto& mothers = mother->contents.programs;
    const auto& fathers = father->contents.programs;
    const auto i = recordIndex(*mother, mothers, "programs", err);
    if (!i)
        return kExitBadInput;
    // FX Wiz takes its effects from the father's file; the alcoholic gene from the mother's.
    std::optional<std::size_t> j = 0;
    // For FX Wiz without a place the father's first program is used and his whole list is taken as
    // the source.
    if (*method != BreedMethod::FxWiz || !father->place.empty())
        j = recordIndex(*father, fathers, "programs", err);
    // fathers.empty() catches FX Wiz with j left at 0 on a file without programs; the message is
    // printed only then, as recordIndex has already reported its own failures.
    if (!j || fathers.empty()) {
        if (j)
            err << "quillon-cli: " << father->text << ": " << describe(father->contents.kind)
                << " holds no programs\n";
        return kExitBadInput;
    }
    // Each run without a seed breeds another litter; the seed it drew is printed, so it can be repeated.
    std::uint64_t seed = 0;
    if (o.seed) {
        seed = *o.seed;
    } else {
        // The drawn seed is reduced below UniformRandom::kSeedLimit and printed on `err`, so
        // passing it back with the seed option repeats the litter.
        seed = std::random_device{}() % static_cast<unsigned>(UniformRandom::kSeedLimit);
        err << "seed " << seed << "\n";
    }
    UniformRandom random(seed);
    const auto kids = breedPrograms(*method, mothers[*i], fathers[*j],
                                    *method == BreedMethod::FxWiz ? fathers : mothers, settings, random);
    // The offspring are written as raw records back to back, replacing the output file atomically.
    const Bytes bytes = concatRecords(kids);
    if (!writeFileAtomically(outPath, bytes)) {
        err << "quillon-cli: cannot write " << outPath << "\n";
        return kExitRefused;
    }
    out << "wrote " << outPath << " (" << kids.size() << " programs, " << bytes.size() << " bytes)\n";
    return kExitOk;
}

} // namespace quillon
