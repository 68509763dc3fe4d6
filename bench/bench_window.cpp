/*
 * Builds the QML scene that the frame benchmarks draw, plus the helpers they share. BenchWindow's
 * members are constructed in declaration order, so the network manager and stores exist before the
 * client, settings and app that take their addresses. The engine then loads the QML source.
 * nextFrame() requests an update and spins a local event loop until the window swaps a frame or
 * the timeout fires. percentile() summarizes the frame times that the benchmarks collect.
 */
#include "bench_window.h"

#include <QEventLoop>
#include <QQuickStyle>
#include <QTimer>

#include <benchmark/benchmark.h>

#include <algorithm>

BenchWindow::BenchWindow(const QByteArray &qml) :
    m_api(&m_network, &m_secureStore, QStringLiteral("http://127.0.0.1:9")),
    m_settings(&m_sharedStore),
    m_app(&m_api, &m_settings)
{
    // The resource root is added as an import path before the source loads, so that the source's
    // imports are also looked up there.
    m_engine.addImportPath(QStringLiteral("qrc:/"));
    m_engine.loadData(qml);
    // value(0) yields null when nothing loaded, and qobject_cast yields null when the root object
    // is not a window.
    m_window = qobject_cast<QQuickWindow *>(m_engine.rootObjects().value(0));
}

QQuickItem *BenchWindow::item(const QString &objectName) const
{
    return m_window ? m_window->findChild<QQuickItem *>(objectName) : nullptr;
}

bool BenchWindow::nextFrame()
{
    QEventLoop loop;
    QObject::connect(m_window, &QQuickWindow::frameSwapped, &loop, [this, &loop] {
        // After quit() the loop is no longer running, so a later swap handled before exec()
        // returns is ignored and m_lastFrameAt keeps the time of the first frame.
        if (loop.isRunning()) {
            m_lastFrameAt = std::chrono::steady_clock::now();
            loop.quit();
        }
    });
    // Exit code 1 makes nextFrame() return false. Both connections use the loop as their context,
    // so they end when the loop goes out of scope.
    QTimer::singleShot(5000, &loop, [&loop] { loop.exit(1); });
    m_window->update();
    return loop.exec() == 0;
}

QByteArray desktopWindowAround(const QByteArray &element)
{
    return R"(
        import QtQuick
        import Kelvory
        Window {
            width: 1280
            height: 800
            visible: true
            color: PaletteContext.palette.background
            )" + element + R"(
        })";
}

double percentile(std::vector<double> values, double share)
{
    std::sort(values.begin(), values.end());
    // The values are sorted as a copy, and an empty list gives 0. Example: with ten values, a
    // share of 0.5 picks index 5 (the sixth smallest), and 0.99 picks min(9, 9), the largest.
    return values.empty() ? 0 : values[std::min(values.size() - 1, size_t(share * double(values.size())))];
}

BenchApplication::BenchApplication(int &argc, char **argv) : m_argc(argc), m_argv(argv), m_application(argc, argv)
{
    QQuickStyle::setStyle(QStringLiteral("Material"));
}

int BenchApplication::run()
{
    // Initialize() removes the benchmark flags through m_argc, which is a reference to the
    // caller's argc.
    benchmark::Initialize(&m_argc, m_argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
