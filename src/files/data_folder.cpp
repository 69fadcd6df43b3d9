// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/data_folder.h"

#include <cstdlib>

namespace quillon {

namespace {
std::optional<std::string> environment(const char* name) {
    const char* value = std::getenv(name);
    // An empty variable counts as unset, so QUILLON_HOME set to nothing falls through to the next
    // choice.
    if (!value || !*value)
        return std::nullopt;
    return std::string(value);
}
} // namespace

std::filesystem::path resolveDataFolder(const std::optional<std::string>& dataDirOption) {
    if (dataDirOption && !dataDirOption->empty())
        return *dataDirOption;
    // QUILLON_HOME is used as it stands, while the other locations get a Quillon subfolder; the
    // current directory is the last resort when HOME is unset too.
    if (auto home = environment("QUILLON_HOME"))
        return *home;
    if (auto xdg = environment("XDG_DATA_HOME"))
        return std::filesystem::path(*xdg) / "Quillon";
    if (auto home = environment("HOME"))
        return std::filesystem::path(*home) / ".local" / "share" / "Quillon";
    return std::filesystem::current_path() / "Quillon";
}

} // namespace quillon
