/*
 * Checks that settings read from a key-value store come out as typed choices, with defaults
 * whenever a key is absent, malformed or unreadable. SettingsService reads and writes single keys
 * through a store, MemorySharedStore in memory, which can be made to fail and counts writes, or
 * SettingsFileStore, an INI file on disk; SettingsProvider sits on the service, holds the values
 * QML reads and announces them through changed and widgetSettingsChanged. The tests pin the order
 * of a setter (announce first, then write), that opacity is clamped only when stored, that
 * previews never write, how collapsed group ids are encoded, what is logged on failure, and how
 * the choices appear to QML.
 */
#include "platform/memory_shared_store.h"
#include "platform/settings_file_store.h"
#include "providers/settings_provider.h"
#include "services/settings_service.h"

#include <QFile>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <functional>
#include <memory>

// Imports the static QML plugin so the QML component in qmlListsChoicesAndCallsSetters can import
// its module.
Q_IMPORT_QML_PLUGIN(KelvoryPlugin)

using ProviderAction = std::function<void(SettingsProvider &)>;
using IdSet = std::set<qint64>;
Q_DECLARE_METATYPE(ProviderAction)
Q_DECLARE_METATYPE(IdSet)

class TestSettings : public QObject
{
    Q_OBJECT

private slots:
    void emptyStoreGivesDefaults();
    void storedValuesAreLoadedWithOneAnnouncement();
    void keysMatchExactlyOrFallBackToDefault();
    void settersAnnounceThenWrite_data();
    void settersAnnounceThenWrite();
    void opacityIsClampedOnlyInTheStore_data();
    void opacityIsClampedOnlyInTheStore();
    void previewAnnouncesWithoutWritingAndCommitWritesOnce();
    void collapsedGroupsRead_data();
    void collapsedGroupsRead();
    void collapsedGroupsWrite();
    void failingStoreGivesDefaultsAndLogs();
    void wrongTypeIsAFailedRead();
    void fileStoreRoundTrip();
    void fileStoreParsesStrictly_data();
    void fileStoreParsesStrictly();
    void fileStoreReportsWriteFailures();
    void qmlListsChoicesAndCallsSetters();
    void keepInTrayIsOnUntilSwitchedOff();
};

void TestSettings::emptyStoreGivesDefaults()
{
    MemorySharedStore store;
    SettingsService service(&store);
    SettingsProvider provider(&service);
    // With an empty store every value comes from its default; themeMode is derived from the app
    // theme choice.
    provider.load();

    QCOMPARE(provider.appTheme(), AppThemeChoice::System);
    QCOMPARE(provider.widgetTheme(), AppThemeChoice::System);
    QCOMPARE(provider.widgetSort(), WidgetSort::Urgency);
    QCOMPARE(provider.widgetOpacity(), 100);
    QCOMPARE(provider.defaultView(), ViewChoice::Auto);
    QCOMPARE(provider.themeMode(), ThemeMode::System);
    QCOMPARE(service.nowNotice(), false);
    QVERIFY(service.collapsedGroups().empty());
}

void TestSettings::storedValuesAreLoadedWithOneAnnouncement()
{
    MemorySharedStore store;
    store.writeText("app_theme", "dark");
    store.writeText("widget_theme", "light");
    store.writeText("widget_sort", "deadline");
    store.writeInt("widget_opacity", 40);
    store.writeText("default_view", "week");
    store.writeBool("now_notification", true);
    SettingsService service(&store);
    SettingsProvider provider(&service);
    QSignalSpy changed(&provider, &SettingsProvider::changed);

    // Loading reads every stored value but announces the lot with a single changed signal.
    provider.load();

    QCOMPARE(changed.count(), 1);
    QCOMPARE(provider.appTheme(), AppThemeChoice::Dark);
    QCOMPARE(provider.themeMode(), ThemeMode::Dark);
    QCOMPARE(provider.widgetTheme(), AppThemeChoice::Light);
    QCOMPARE(provider.widgetSort(), WidgetSort::Deadline);
    QCOMPARE(provider.widgetOpacity(), 40);
    QCOMPARE(provider.defaultView(), ViewChoice::Week);
    QCOMPARE(service.nowNotice(), true);
}

void TestSettings::keysMatchExactlyOrFallBackToDefault()
{
    // Each choice converts to its key and back to itself.
    for (const auto value : AppThemeChoice::values())
        QCOMPARE(AppThemeChoice::fromKey(AppThemeChoice::key(value)), value);
    for (const auto value : WidgetSort::values())
        QCOMPARE(WidgetSort::fromKey(WidgetSort::key(value)), value);
    for (const auto value : ViewChoice::values())
        QCOMPARE(ViewChoice::fromKey(ViewChoice::key(value)), value);

    // fromKey matches keys exactly, case and spaces included; anything else gives the choice's
    // default rather than failing.
    for (const QString unknown : { "", "Deadline", " deadline", "alphabetical" })
        QCOMPARE(WidgetSort::fromKey(unknown), WidgetSort::Urgency);
    QCOMPARE(AppThemeChoice::fromKey("DARK"), AppThemeChoice::System);
    QCOMPARE(ViewChoice::fromKey("month"), ViewChoice::Auto);

    MemorySharedStore store;
    store.writeText("widget_sort", "alphabetical");
    SettingsService service(&store);
    // The service applies the same fallback when a stored key is unknown.
    QCOMPARE(service.widgetSort(), WidgetSort::Urgency);
}

void TestSettings::settersAnnounceThenWrite_data()
{
    QTest::addColumn<ProviderAction>("set");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("refreshesWidget");

    // Each row sets one choice and names the key and text it should store, and whether widgets are
    // told to refresh; only widget settings refresh them.
    QTest::newRow("app theme") << ProviderAction([](SettingsProvider &p) { p.setAppTheme(AppThemeChoice::Dark); })
                               << "app_theme"
                               << "dark" << false;
    QTest::newRow("widget theme") << ProviderAction([](SettingsProvider &p) {
        p.setWidgetTheme(AppThemeChoice::Light);
    }) << "widget_theme"
                                  << "light" << true;
    QTest::newRow("widget sort") << ProviderAction([](SettingsProvider &p) { p.setWidgetSort(WidgetSort::None); })
                                 << "widget_sort"
                                 << "none" << true;
    QTest::newRow("default view") << ProviderAction([](SettingsProvider &p) { p.setDefaultView(ViewChoice::Day); })
                                  << "default_view"
                                  << "day" << false;
}

void TestSettings::settersAnnounceThenWrite()
{
    QFETCH(ProviderAction, set);
    QFETCH(QString, key);
    QFETCH(QString, stored);
    QFETCH(bool, refreshesWidget);

    MemorySharedStore store;
    SettingsService service(&store);
    SettingsProvider provider(&service);
    // Starts as a non-empty marker, so if changed never fires the comparison against nullopt below
    // fails.
    std::optional<QString> storedWhenAnnounced = QStringLiteral("not announced");
    // Reads the store at the moment of the announcement; finding the key still absent proves the
    // provider announces before it writes.
    connect(&provider, &SettingsProvider::changed, this, [&] { storedWhenAnnounced = store.readText(key); });
    QSignalSpy widgetRefresh(&provider, &SettingsProvider::widgetSettingsChanged);

    set(provider);

    QCOMPARE(storedWhenAnnounced, std::nullopt);
    QCOMPARE(store.readText(key), stored);
    // One setter call writes to the store exactly once.
    QCOMPARE(store.writeCount(), 1);
    QCOMPARE(widgetRefresh.count(), refreshesWidget ? 1 : 0);
}

void TestSettings::opacityIsClampedOnlyInTheStore_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("stored");

    // Values outside 0 to 100 are clamped to the nearest end when stored; 150 stores 100 and -5
    // stores 0.
    QTest::newRow("above") << 150 << 100;
    QTest::newRow("below") << -5 << 0;
    QTest::newRow("within") << 55 << 55;
}

void TestSettings::opacityIsClampedOnlyInTheStore()
{
    QFETCH(int, value);
    QFETCH(int, stored);

    MemorySharedStore store;
    SettingsService service(&store);
    SettingsProvider provider(&service);
    provider.commitWidgetOpacity(value);

    // The provider keeps the unclamped value it was given, while the store and the service read
    // back the clamped one.
    QCOMPARE(provider.widgetOpacity(), value);
    QCOMPARE(store.readInt("widget_opacity"), stored);
    QCOMPARE(service.widgetOpacity(), stored);
}

void TestSettings::previewAnnouncesWithoutWritingAndCommitWritesOnce()
{
    MemorySharedStore store;
    SettingsService service(&store);
    SettingsProvider provider(&service);
    QSignalSpy changed(&provider, &SettingsProvider::changed);
    QSignalSpy widgetRefresh(&provider, &SettingsProvider::widgetSettingsChanged);

    // Each preview step announces a change so the view can follow a slider, but none writes to the
    // store or refreshes widgets.
    for (const int step : { 95, 90, 85 })
        provider.previewWidgetOpacity(step);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(provider.widgetOpacity(), 85);
    QCOMPARE(store.writeCount(), 0);
    QCOMPARE(widgetRefresh.count(), 0);

    // Committing the value already previewed adds no announcement, writes once and refreshes
    // widgets once.
    provider.commitWidgetOpacity(85);
    QCOMPARE(changed.count(), 3);
    QCOMPARE(store.writeCount(), 1);
    QCOMPARE(store.readInt("widget_opacity"), 85);
    QCOMPARE(widgetRefresh.count(), 1);
}

void TestSettings::collapsedGroupsRead_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<IdSet>("expected");

    // Pieces that are not integers are dropped and empty pieces skipped; negative and 64-bit ids
    // are kept, and the set orders them.
    QTest::newRow("mixed") << "3,x,7" << IdSet { 3, 7 };
    QTest::newRow("empty") << "" << IdSet {};
    QTest::newRow("plain") << "4,9" << IdSet { 4, 9 };
    QTest::newRow("empty pieces") << ",12,,-1," << IdSet { -1, 12 };
    QTest::newRow("beyond 32 bits") << "4294967298,7" << IdSet { 7, 4294967298 };
}

void TestSettings::collapsedGroupsRead()
{
    QFETCH(QString, stored);
    QFETCH(IdSet, expected);

    MemorySharedStore store;
    store.writeText("collapsed_groups", stored);
    SettingsService service(&store);
    QCOMPARE(service.collapsedGroups(), expected);
}

void TestSettings::collapsedGroupsWrite()
{
    MemorySharedStore store;
    SettingsService service(&store);

    // Ids are written comma-separated in ascending order, {9, 4, 4294967298} becoming
    // "4,9,4294967298"; an empty set is written as empty text.
    service.setCollapsedGroups({ 9, 4, 4294967298 });
    QCOMPARE(store.readText("collapsed_groups"), QStringLiteral("4,9,4294967298"));
    service.setCollapsedGroups({});
    QCOMPARE(store.readText("collapsed_groups"), QString());
}

void TestSettings::failingStoreGivesDefaultsAndLogs()
{
    MemorySharedStore store;
    store.writeText("app_theme", "dark");
    store.writeInt("widget_opacity", 30);
    // The stored values stay in place but every read and write now fails, so the defaults below
    // come from failed reads, not from missing keys.
    store.setFailing(true);
    SettingsService service(&store);
    SettingsProvider provider(&service);

    // Expected messages must be registered before the call that logs them; load reads exactly
    // these five keys, each logging one line.
    for (const char *key : { "app_theme", "widget_theme", "widget_sort", "widget_opacity", "default_view" })
        QTest::ignoreMessage(
            QtDebugMsg, qPrintable(QStringLiteral("Could not read setting %1: store unavailable").arg(key)));
    provider.load();
    QCOMPARE(provider.appTheme(), AppThemeChoice::System);
    QCOMPARE(provider.widgetOpacity(), 100);

    // The service reads now_notification only when asked, so its failure is logged here rather
    // than during load.
    QTest::ignoreMessage(QtDebugMsg, "Could not read setting now_notification: store unavailable");
    QCOMPARE(service.nowNotice(), false);

    QTest::ignoreMessage(QtDebugMsg, "Could not save setting app_theme: store unavailable");
    // A failed save is logged, yet the provider still shows the new choice.
    provider.setAppTheme(AppThemeChoice::Light);
    QCOMPARE(provider.appTheme(), AppThemeChoice::Light);
}

void TestSettings::wrongTypeIsAFailedRead()
{
    MemorySharedStore store;
    // Each key holds a value of another type than its reader expects; that counts as a failed
    // read, logged with its own reason, and gives the default.
    store.writeText("widget_opacity", "abc");
    store.writeText("now_notification", "true");
    store.writeInt("app_theme", 2);
    SettingsService service(&store);

    QTest::ignoreMessage(QtDebugMsg, "Could not read setting widget_opacity: the stored value has another type");
    QCOMPARE(service.widgetOpacity(), 100);
    QTest::ignoreMessage(QtDebugMsg, "Could not read setting now_notification: the stored value has another type");
    QCOMPARE(service.nowNotice(), false);
    QTest::ignoreMessage(QtDebugMsg, "Could not read setting app_theme: the stored value has another type");
    QCOMPARE(service.appTheme(), AppThemeChoice::System);
}

void TestSettings::fileStoreRoundTrip()
{
    // The first store and service live in an inner scope so the second pair reads only what
    // reached the file; the path includes a directory that does not yet exist.
    QTemporaryDir dir;
    const QString path = dir.filePath("config/shared.ini");
    {
        SettingsFileStore store(path);
        SettingsService service(&store);
        service.setAppTheme(AppThemeChoice::Dark);
        service.setWidgetSort(WidgetSort::Deadline);
        // Writing 150 through the service stores the clamped 100.
        service.setWidgetOpacity(150);
        service.setCollapsedGroups({ 4, 9 });
        store.writeBool("now_notification", true);
        store.writeText("empty", "");
        store.writeText("odd", "@a, \"b\" ; c=d");
    }

    SettingsFileStore store(path);
    SettingsService service(&store);
    QCOMPARE(service.appTheme(), AppThemeChoice::Dark);
    QCOMPARE(service.widgetSort(), WidgetSort::Deadline);
    QCOMPARE(service.widgetOpacity(), 100);
    QCOMPARE(service.collapsedGroups(), (IdSet { 4, 9 }));
    QCOMPARE(service.nowNotice(), true);
    // An empty text reads back as an empty string, not as absent, and text with INI punctuation
    // and quotes reads back unchanged.
    QCOMPARE(store.readText("empty"), QString());
    QCOMPARE(store.readText("odd"), QStringLiteral("@a, \"b\" ; c=d"));
    QCOMPARE(store.readText("absent"), std::nullopt);
    QCOMPARE(store.readInt("absent"), std::nullopt);
}

void TestSettings::fileStoreParsesStrictly_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<bool>("isInt");
    QTest::addColumn<QVariant>("expected");

    // Integers must be plain decimals that fit an int, with an optional minus sign; booleans must
    // be exactly true or false, so "1" and "yes" are refused.
    QTest::newRow("integer") << QByteArray("v=42") << true << QVariant(42);
    QTest::newRow("negative") << QByteArray("v=-7") << true << QVariant(-7);
    QTest::newRow("letters") << QByteArray("v=abc") << true << QVariant();
    QTest::newRow("trailing junk") << QByteArray("v=12x") << true << QVariant();
    QTest::newRow("plus sign") << QByteArray("v=+5") << true << QVariant();
    QTest::newRow("fraction") << QByteArray("v=1.5") << true << QVariant();
    QTest::newRow("too large") << QByteArray("v=99999999999") << true << QVariant();
    QTest::newRow("empty integer") << QByteArray("v=") << true << QVariant();
    QTest::newRow("list") << QByteArray("v=1,2") << true << QVariant();
    QTest::newRow("true") << QByteArray("v=true") << false << QVariant(true);
    QTest::newRow("false") << QByteArray("v=false") << false << QVariant(false);
    QTest::newRow("yes") << QByteArray("v=yes") << false << QVariant();
    QTest::newRow("one") << QByteArray("v=1") << false << QVariant();
}

void TestSettings::fileStoreParsesStrictly()
{
    QFETCH(QByteArray, line);
    QFETCH(bool, isInt);
    QFETCH(QVariant, expected);

    QTemporaryDir dir;
    const QString path = dir.filePath("shared.ini");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[General]\n" + line + "\n");
    file.close();

    SettingsFileStore store(path);
    // A malformed value makes the read throw SharedStoreError, so a row passes either by reading
    // its expected value or by throwing when no value is expected.
    try {
        const QVariant read = isInt ? QVariant(*store.readInt("v")) : QVariant(*store.readBool("v"));
        QVERIFY2(expected.isValid(), "a malformed value was accepted");
        QCOMPARE(read, expected);
    } catch (const SharedStoreError &) {
        QVERIFY2(!expected.isValid(), "a well-formed value was refused");
    }
}

void TestSettings::fileStoreReportsWriteFailures()
{
    // No file can be created under /dev/null, so every write through this store throws.
    SettingsFileStore store("/dev/null/shared.ini");
    QVERIFY_THROWS_EXCEPTION(SharedStoreError, store.writeInt("widget_opacity", 5));

    SettingsService service(&store);
    // The service catches the store error and logs it with the path instead of letting it escape.
    QTest::ignoreMessage(QtDebugMsg, "Could not save setting widget_opacity: cannot access /dev/null/shared.ini");
    service.setWidgetOpacity(5);
}

void TestSettings::qmlListsChoicesAndCallsSetters()
{
    MemorySharedStore store;
    SettingsService service(&store);
    SettingsProvider provider(&service);
    QQmlEngine engine;
    QQmlComponent component(&engine);
    // The component reads choice labels and descriptions from SettingChoices, binds to the
    // provider's themeMode and calls setters with enum values, as the app's QML would.
    component.setData("import QtQml\nimport Kelvory\nQtObject {\n"
                      "  required property SettingsProvider provider\n"
                      "  property string firstView: SettingChoices.views[0].label\n"
                      "  property string viewHint: SettingChoices.views[2].description\n"
                      "  property string sortLabel: SettingChoices.widgetSorts[2].label\n"
                      "  property bool dark: provider.themeMode === ThemeMode.Dark\n"
                      "  function choose() {\n"
                      "    provider.setAppTheme(AppThemeChoice.Dark)\n"
                      "    provider.setDefaultView(ViewChoice.Week)\n"
                      "  }\n"
                      "}",
        QUrl());
    std::unique_ptr<QObject> object(
        component.createWithInitialProperties({ { "provider", QVariant::fromValue(&provider) } }));
    QVERIFY2(object, qPrintable(component.errorString()));

    QCOMPARE(object->property("firstView").toString(), QStringLiteral("Automatic"));
    QCOMPARE(object->property("viewHint").toString(), QStringLiteral("Always the week, deadlines laid out by day"));
    QCOMPARE(object->property("sortLabel").toString(), QStringLiteral("As listed"));
    // Calling choose through the meta-object runs the setters, and the binding on dark updates
    // from the provider's new theme mode.
    QVERIFY(QMetaObject::invokeMethod(object.get(), "choose"));
    QCOMPARE(object->property("dark").toBool(), true);
    QCOMPARE(store.readText("app_theme"), QStringLiteral("dark"));
    QCOMPARE(store.readText("default_view"), QStringLiteral("week"));
}

void TestSettings::keepInTrayIsOnUntilSwitchedOff()
{
    MemorySharedStore store;
    SettingsService service(&store);
    SettingsProvider provider(&service);
    provider.load();
    // With no stored value, keep_in_tray defaults to on.
    QCOMPARE(provider.keepInTray(), true);
    QCOMPARE(service.keepInTray(), true);

    QSignalSpy changed(&provider, &SettingsProvider::changed);
    provider.setKeepInTray(false);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(store.readBool("keep_in_tray"), false);
    QCOMPARE(service.keepInTray(), false);

    // A new provider over the same service loads the stored false, so switching off persists.
    SettingsProvider reloaded(&service);
    reloaded.load();
    QCOMPARE(reloaded.keepInTray(), false);

    // A text where a boolean is expected is a failed read, so the value reverts to the default on.
    store.writeText("keep_in_tray", "no");
    QTest::ignoreMessage(QtDebugMsg, "Could not read setting keep_in_tray: the stored value has another type");
    QCOMPARE(service.keepInTray(), true);
}

QTEST_GUILESS_MAIN(TestSettings)
#include "test_settings.moc"
