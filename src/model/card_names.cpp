/*
 * Turns a received card name dump into a name file in the data folder and rebuilds the matching
 * name table from that file.
 */
#include "model/card_names.h"

#include "files/file_io.h"
#include "model/dump_codec.h"

namespace quillon {

bool storeCardNames(ByteView message, const std::filesystem::path& dataFolder, NameTables& tables,
                    bool proOption) {
    const auto card = decodeCardNames(message);
    if (!card)
        return false;
    std::string text;
    // Every name ends with CR LF, the last one included.
    for (const std::string& name : card->names)
        text += name + "\r\n";
    const auto file = dataFolder / (card->drums ? kDrumCardFile : kMultisoundCardFile);
    if (!writeFileAtomically(file, Bytes(text.begin(), text.end())))
        return false;
    // The table is rebuilt by reading the written file back rather than from the decoded names, so
    // it matches what is on disk.
    if (card->drums)
        tables.drumSounds = buildDrumNames(proOption, readCardNameFile(file));
    else
        tables.multisounds = buildMultisoundNames(proOption, readCardNameFile(file));
    return true;
}

} // namespace quillon
