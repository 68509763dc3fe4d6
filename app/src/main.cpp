/*
 * Starts the application. It exits with status 0 when the single-instance claim fails and with 1
 * when the runtime cannot start; otherwise it opens the launch address and each message the
 * instance receives.
 */
#include "platform/single_instance.h"
#include "startup.h"

#include <QApplication>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

namespace {

// The kelvory: address Kelvory was started with (the desktop opens such addresses with it).
QString addressArgument(const QStringList &arguments)
{
    // mid(1) skips the program path, and the first argument with the prefix wins.
    for (const QString &argument : arguments.mid(1)) {
        if (argument.startsWith(QLatin1String("kelvory:")))
            return argument;
    }
    return {};
}

} // namespace

int main(int argc, char *argv[])
{
    prepareApplication();
    QApplication application(argc, argv);
    const QString address = addressArgument(QApplication::arguments());
    SingleInstance instance;
    if (!instance.claim(address))
        return 0;
    const auto runtime = startKelvory();
    if (!runtime)
        return 1;
    QObject::connect(&instance, &SingleInstance::messageReceived, [&runtime](const QString &message) {
        runtime->open(message);
    });
    if (!address.isEmpty())
        runtime->open(address);
    return QApplication::exec();
}
