// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/card_name_files.h"

#include "files/file_io.h"
#include "model/dump_codec.h"

namespace quillon {

NameTable readCardNameFile(const std::filesystem::path& path) {
    const auto bytes = readWholeFile(path);
    // A file that cannot be read gives an empty table rather than an error.
    return bytes ? cardNamesFromText(*bytes) : NameTable{};
}

NameTables loadNameTables(bool proOption, const std::filesystem::path& dataFolder) {
    return buildNameTables(proOption, readCardNameFile(dataFolder / kMultisoundCardFile),
                           readCardNameFile(dataFolder / kDrumCardFile));
}

bool storeCardNames(ByteView message, const std::filesystem::path& dataFolder, NameTables& tables,
                    bool proOption) {
    const auto card = decodeCardNames(message);
    if (!card)
        return false;
    std::string text;
    // Names are joined one per line with CRLF endings, the form readCardNameFile reads back.
    for (const std::string& name : card->names)
        text += name + "\r\n";
    const auto file = dataFolder / (card->drums ? kDrumCardFile : kMultisoundCardFile);
    if (!writeFileAtomically(file, Bytes(text.begin(), text.end())))
        return false;
    // The table is rebuilt from the file just written, not from the message, so it matches what a
    // later loadNameTables would read; the other table stays as it was.
    if (card->drums)
        tables.drumSounds = buildDrumNames(proOption, readCardNameFile(file));
    else
        tables.multisounds = buildMultisoundNames(proOption, readCardNameFile(file));
    return true;
}

} // namespace quillon
