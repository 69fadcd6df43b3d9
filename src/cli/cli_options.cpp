// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/cli_options.h"

#include <algorithm>
#include <charconv>

#include "model/version.h"

namespace quillon {

// Printed when the positional words do not fit a verb, and after the message for an unknown
// option.
const char* const kCliUsage =
    "Usage: quillon-cli info FILE [--drums] [--global]\n"
    "  or:  quillon-cli convert IN OUT [--channel N] [--combis] [--item A07] [--kit N] [--import-05w]\n"
    "  or:  quillon-cli ports [--api alsa|jack]\n"
    "  or:  quillon-cli find [--api alsa|jack]\n"
    "  or:  quillon-cli receive WHAT OUT [port options] [--timeout SECONDS]\n"
    "  or:  quillon-cli send FILE [port options] [--chunk BYTES] [--raw]\n"
    "  or:  quillon-cli monitor [port options] [--sysex-only]\n"
    "  or:  quillon-cli diff A B [--combis]\n"
    "  or:  quillon-cli breed METHOD MOTHER FATHER OUT.1pl [--seed N] [--exclude K,...] [--gene NAME]... "
    "[--pro]\n"
    "  or:  quillon-cli export KIND SOURCE OUT [--kit A1] [--template gm64|gm88|expanded] [--pro]\n"
    "  or:  quillon-cli library merge OUT IN... [--unique]\n"
    "  or:  quillon-cli library dupes FILE... [--combis|--effects|--drums]\n"
    "  or:  quillon-cli library find TEXT FILE... [--combis|--effects|--drums]\n"
    "  or:  quillon-cli library sort IN OUT\n"
    "  or:  quillon-cli collection [--db FILE] add PATH...\n"
    "  or:  quillon-cli collection [--db FILE] find TEXT [--kind programs|combis] [--category NAME] "
    "[--favourites]\n"
    "  or:  quillon-cli collection [--db FILE] similar SOURCE [--count N] [--combis]\n"
    "  or:  quillon-cli collection [--db FILE] stats|tag SOURCE TAG...|export OUT [TEXT] [filters of find]\n"
    "Reads, converts, fetches and sends the dump files of a Korg 01W.\n"
    "\n"
    "info: drum kit and global files list their drums and settings; --drums and --global list those of\n"
    "      an all-data file\n"
    "convert: OUT's extension names the format: .01w .01b .01a .1pb .1cb .1pl .1cl .syx .01p .01c .01d .drk\n"
    "export: KIND is cubase (patch-name script), cakewalk (instrument definitions), cakewalk-drums\n"
    "        (a kit's note names), drum-map (Cubase .drm of a kit) or midnam (MIDI Name Document); drum\n"
    "        sounds are named as the editor names them: the 01W Pro's with --pro, a card's from the data\n"
    "        folder's drumcrd.nam\n"
    "library: OUT's extension names the kind: .1pl programs, .1cl combinations, .kfx effect entries (the\n"
    "         effects of every program and combination), .drl drum sounds (every drum of every kit); each "
    "IN\n"
    "         or FILE is any file info reads, or a .kfx or .drl library; dupes and find work on the kind of\n"
    "         the first .kfx or .drl FILE unless an option names it, else on that of the first program or\n"
    "         combination file (an all-data file follows the others); dupes prints one line per group of\n"
    "         identical sounds (members separated by tabs), each member and each match of find as\n"
    "         FILE:INDEX  name (an effect entry's label, a drum sound's name)\n"
    "monitor: prints each message arriving on the input, as the MIDI Monitor window shows it, until\n"
    "         interrupted; --sysex-only leaves out everything but SysEx\n"
    "find: asks every MIDI port who is there and prints each 01W that answers as\n"
    "      01W<TAB>input<TAB>output<TAB>channel N<TAB>model; loops and other devices go to standard error\n"
    "collection: every sound of the files and folders added, each once, with every place it was found, in\n"
    "            one database (default: collection.db in the data folder); find prints KIND, NAME and\n"
    "            FILE:INDEX, similar DISTANCE, NAME and FILE:INDEX, tab-separated; export writes a .1pl or\n"
    "            .1cl library; SOURCE is as for diff\n"
    "receive: WHAT is all, programs, combis, global, drums, current-program or current-combi\n"
    "diff, breed: A, B, MOTHER and FATHER are a file, FILE:A07 (bank and number) or FILE:12 (list position)\n"
    "breed: METHOD is mix, morph, mutate, generate or fxwiz (FATHER's programs then give the effects);\n"
    "       genes: chaos alcoholic depression broken-home mad-cow dolly drums-to-multisounds\n"
    "port options: --in NAME --out NAME (a port whose name contains NAME), --api alsa|jack,\n"
    "              --virtual (the built-in Virtual 01W), --pace, --channel N (1-16)\n"
    "--data-dir DIR: the settings and working files (default: $QUILLON_HOME, else ~/.local/share/Quillon)\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n";

namespace {
// Built once, at static initialization, from the version constant.
const std::string cliVersion = std::string("quillon-cli (Quillon) ") + kQuillonVersion + "\n";
} // namespace
// Points into cliVersion's buffer; cliVersion is defined earlier in this file, so in-order
// initialization has already built the string.
const char* const kCliVersion = cliVersion.c_str();

namespace {
// True only when the whole text is one number that fits T: "12x" fails because `end` stops before
// the x, "" fails with invalid_argument, and "300" into a type too small fails with
// result_out_of_range.
template <typename T> bool number(const std::string& text, T& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size();
}
} // namespace

// Options may appear anywhere among the positional words, and a repeated option overrides the
// earlier one, except --gene and --exclude, which add to their lists.
std::optional<CliOptions> parseCliOptions(const std::vector<std::string>& args, std::ostream& err) {
    CliOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Whether another argument follows, which `value` may consume.
        const bool hasValue = i + 1 < args.size();
        // Consumes the next argument whatever it looks like, so "--in --out" sets `in` to "--out";
        // with no next argument it gives an empty string, which the checks below reject.
        auto value = [&]() -> std::string { return hasValue ? args[++i] : std::string(); };
        if (a == "--channel") {
            int n = 0;
            // Taken as 1-16 and stored as 0-15: "--channel 10" stores 9.
            if (!number(value(), n) || n < 1 || n > 16) {
                err << "quillon-cli: --channel takes a MIDI channel from 1 to 16\n";
                return std::nullopt;
            }
            o.channel = n - 1;
        } else if (a == "--timeout") {
            double s = 0;
            // Seconds may be fractional, such as "0.5".
            if (!number(value(), s) || s <= 0) {
                err << "quillon-cli: --timeout takes a number of seconds above 0\n";
                return std::nullopt;
            }
            o.timeoutSeconds = s;
        } else if (a == "--chunk") {
            std::size_t n = 0;
            // A chunk of 16 to 65536 bytes; "--chunk 8" and "--chunk 100000" are both refused.
            if (!number(value(), n) || n < 16 || n > 65536) {
                err << "quillon-cli: --chunk takes a size from 16 to 65536 bytes\n";
                return std::nullopt;
            }
            o.chunk = n;
        } else if (a == "--api") {
            o.api = value();
            // Only the two names are accepted; leaving --api out keeps `api` empty, which stands
            // for both systems.
            if (o.api != "alsa" && o.api != "jack") {
                err << "quillon-cli: --api takes alsa or jack\n";
                return std::nullopt;
            }
        } else if (a == "--in" || a == "--out") {
            // Checked by presence rather than by content: an explicit empty name is accepted and,
            // for --in, makes monitor take the first input.
            if (!hasValue) {
                err << "quillon-cli: " << a << " takes a port name\n";
                return std::nullopt;
            }
            (a == "--in" ? o.in : o.out) = value();
        } else if (a == "--item") {
            o.item = value();
            // An empty item, whether given or missing, is refused here; its form is checked by the
            // verb that uses it.
            if (o.item.empty()) {
                err << "quillon-cli: --item takes a place such as A07, or a list position\n";
                return std::nullopt;
            }
        } else if (a == "--kit") {
            // Kits by number (1-4) or as the instrument names them (A1, A2, B1, B2).
            const std::string kit = value();
            int n = 0;
            // Bank letters in either case: A1 gives 1, A2 gives 2, B1 gives 3, and "b2" gives 3 +
            // ('2' - '1') = 4, stored below as kit 3.
            if (kit.size() == 2 && (kit[0] == 'A' || kit[0] == 'B' || kit[0] == 'a' || kit[0] == 'b') &&
                (kit[1] == '1' || kit[1] == '2'))
                n = ((kit[0] == 'A' || kit[0] == 'a') ? 1 : 3) + (kit[1] - '1');
            else if (!number(kit, n) || n < 1 || n > 4) {
                err << "quillon-cli: --kit takes a drum kit from 1 to 4, or A1, A2, B1, B2\n";
                return std::nullopt;
            }
            o.kit = n - 1;
        } else if (a == "--seed") {
            // An unsigned parse, so a leading minus sign fails.
            std::uint64_t n = 0;
            if (!number(value(), n)) {
                err << "quillon-cli: --seed takes a whole number from 0 up\n";
                return std::nullopt;
            }
            o.seed = n;
        } else if (a == "--exclude") {
            const std::string list = value();
            std::size_t start = 0;
            // Splits on commas and checks each piece: "3,7" reads "3" (start 0, comma 1), then "7"
            // (start 2, comma at npos clamped to 3), then ends with start 4. "3," or an empty
            // value yields an empty piece, which is refused; duplicates are kept.
            do {
                const std::size_t comma = std::min(list.find(',', start), list.size());
                std::size_t k = 0;
                if (!number(list.substr(start, comma - start), k) || k > 141) {
                    err << "quillon-cli: --exclude takes program byte numbers from 0 to 141, separated by "
                           "commas\n";
                    return std::nullopt;
                }
                o.exclude.push_back(k);
                start = comma + 1;
            } while (start <= list.size());
        } else if (a == "--gene") {
            // An empty gene name is accepted; only a missing one is refused.
            if (!hasValue) {
                err << "quillon-cli: --gene takes a gene's name\n";
                return std::nullopt;
            }
            o.genes.push_back(value());
        } else if (a == "--data-dir" || a.rfind("--data-dir=", 0) == 0) {
            // Accepts both "--data-dir DIR" and "--data-dir=DIR"; either form with an empty folder
            // is refused.
            o.dataDir = a == "--data-dir" ? value() : a.substr(std::string("--data-dir=").size());
            if (o.dataDir->empty()) {
                err << "quillon-cli: --data-dir takes a folder\n";
                return std::nullopt;
            }
        } else if (a == "--db") {
            o.database = value();
            if (o.database->empty()) {
                err << "quillon-cli: --db takes a database file\n";
                return std::nullopt;
            }
        } else if (a == "--kind") {
            // Only these two words are accepted.
            o.soundKind = value();
            if (o.soundKind != "programs" && o.soundKind != "combis") {
                err << "quillon-cli: --kind takes programs or combis\n";
                return std::nullopt;
            }
        } else if (a == "--category") {
            // Any text, including an empty one.
            o.category = value();
        } else if (a == "--favourites") {
            o.favourites = true;
        } else if (a == "--count") {
            // Parsed straight into the field; on a parse failure the whole parse returns nothing,
            // so a partial value is never used.
            if (!number(value(), o.count) || o.count < 1) {
                err << "quillon-cli: --count takes a number from 1 up\n";
                return std::nullopt;
            }
        } else if (a == "--pro") {
            o.proModel = true;
        } else if (a == "--template") {
            // Only the three template names are accepted.
            o.drumMapTemplate = value();
            if (o.drumMapTemplate != "gm64" && o.drumMapTemplate != "gm88" &&
                o.drumMapTemplate != "expanded") {
                err << "quillon-cli: --template takes gm64, gm88 or expanded\n";
                return std::nullopt;
            }
        } else if (a == "--import-05w") {
            o.import05w = true;
        } else if (a == "--unique") {
            o.unique = true;
        } else if (a == "--effects") {
            o.effects = true;
        } else if (a == "--drums") {
            o.drums = true;
        } else if (a == "--global") {
            o.global = true;
        } else if (a == "--combis") {
            o.combis = true;
        } else if (a == "--virtual") {
            o.useVirtual = true;
        } else if (a == "--pace") {
            o.pace = true;
        } else if (a == "--raw") {
            o.raw = true;
        } else if (a == "--sysex-only") {
            o.sysexOnly = true;
        } else if (a == "--help" || a == "-h") {
            // Put first, so that help becomes the verb wherever it was written: "info --help"
            // leaves positional as ["help", "info"].
            o.positional.insert(o.positional.begin(), "help");
        } else if (a == "--version") {
            o.positional.insert(o.positional.begin(), "version");
        } else if (a.size() > 1 && a[0] == '-') {
            err << "quillon-cli: unknown option " << a << "\n" << kCliUsage;
            return std::nullopt;
        } else {
            o.positional.push_back(a);
        }
    }
    return o;
}

} // namespace quillon
