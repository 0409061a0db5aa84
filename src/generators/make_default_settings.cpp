// Build-time generator of the factory settings file: writes the built-in defaults as a settings stream.
#include "settings/settings_store.h"
#include "settings/settings_stream.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 2) {
        std::fprintf(stderr, "usage: make_default_settings <output.ini>\n");
        return 2;
    }
    const SettingsStore defaults;
    const Status status = init_save_settings(defaults, args.at(1));
    if (!status) {
        std::fprintf(stderr, "%s\n", qPrintable(status.errorText()));
        return 1;
    }
    return 0;
}
