#include "startup.h"

#include <QGuiApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

int main(int argc, char *argv[])
{
    prepareApplication();
    QGuiApplication application(argc, argv);
    const auto runtime = startKelvory();
    if (!runtime)
        return 1;
    return QGuiApplication::exec();
}
