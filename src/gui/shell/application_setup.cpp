// Process start-up: application identity, widget style and the application font.
#include "shell/application_setup.h"

#include "settings/get_base_names.h"

#include <QApplication>
#include <QFont>
#include <QStyleFactory>

void setupApplication(QApplication &app)
{
    GetBaseNames::set_application_identity();
#ifdef Q_OS_LINUX
    // The classic light style of the desktop toolkit; Qt 6 ships it as "Fusion".
    if (QStyle *style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
#endif
    // The platform's default font, also as the application style sheet.
    const QFont font = QApplication::font();
    app.setStyleSheet(QStringLiteral(" * {")
                      + QStringLiteral("font-family: '%1';font-size: %2pt;").arg(font.family()).arg(font.pointSize())
                      + QStringLiteral("}"));
}
