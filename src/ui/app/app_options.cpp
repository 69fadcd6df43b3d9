#include "ui/app/app_options.h"

namespace quillon {

AppOptions parseAppOptions(const std::vector<std::string>& args) {
    AppOptions o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--data-dir" && i + 1 < args.size())
            o.dataDir = args[++i];
        else if (a.rfind("--data-dir=", 0) == 0)
            o.dataDir = a.substr(11);
        else if (a == "--quit-after-startup")
            o.quitAfterStartup = true;
        else if (o.fileArgument.empty())
            o.fileArgument = a;
    }
    return o;
}

} // namespace quillon
