/*
 * Builds the tray icon and its menu from the widget snapshot held in the shared store.
 * requestRedraw rebuilds the menu first. It then creates the icon on first use, attaching the menu
 * and turning clicks into openRequested, and paints the open count into the icon and its tooltip.
 * Menu entries for tickable tasks call tap, which hands a toggle address carrying the task's id to
 * the tap handler. The closing Open and Quit entries only forward to signals.
 */
#include "platform/tray_widget_bridge.h"

#include "platform/shared_store.h"
#include "platform/widget_snapshot.h"

#include <QAction>
#include <QMenu>
#include <QPainter>
#include <QSystemTrayIcon>

namespace {

// Worked wording: 0 gives "No open tasks", 1 gives "1 open task", and 5 gives "5 open tasks".
QString countText(int open)
{
    return open == 0 ? QStringLiteral("No open tasks")
         : open == 1 ? QStringLiteral("1 open task")
                     : QStringLiteral("%1 open tasks").arg(open);
}

// The brand mark with the open count in a badge at its corner.
QIcon iconWithCount(int open)
{
    const QImage mark(QStringLiteral(":/Kelvory/assets/brand/kelvory-mark.png"));
    // The pixmap is 64×64 and transparent. The badge rectangle spans 30..64 on both axes, so it
    // fills the lower-right corner exactly.
    QPixmap pixmap(64, 64);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.drawImage(QRect(0, 0, 64, 64), mark);
    // With nothing open no badge is drawn, and the plain mark shows.
    if (open > 0) {
        const QRect badge(30, 30, 34, 34);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF4, 0x3F, 0x5E));
        painter.drawEllipse(badge);
        QFont font = painter.font();
        font.setBold(true);
        // Above 99 the badge reads "99+" in a smaller 14-pixel font so that three characters fit.
        // For example, 7 shows "7" at 20 pixels and 150 shows "99+".
        font.setPixelSize(open > 99 ? 14 : 20);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter, open > 99 ? QStringLiteral("99+") : QString::number(open));
    }
    // Painting is finished before the pixmap is wrapped in the icon.
    painter.end();
    return QIcon(pixmap);
}

} // namespace

TrayWidgetBridge::TrayWidgetBridge(SharedStore *store, QObject *parent) :
    QObject(parent), m_store(store), m_menu(std::make_unique<QMenu>())
{
    m_menu->setAccessibleName(QStringLiteral("Kelvory tasks"));
}

TrayWidgetBridge::~TrayWidgetBridge() = default;

bool TrayWidgetBridge::available() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void TrayWidgetBridge::requestRedraw(const QString &, const QString &, const QString &)
{
    // The menu is rebuilt before the tray check, so menu() reflects the store even when this
    // redraw then throws WidgetError.
    rebuildMenu();
    if (!available())
        throw WidgetError("no system tray on this desktop");
    // The icon is created once, on the first redraw that finds a tray, and is reused after that.
    // The menu it shows stays owned by m_menu.
    if (!m_icon) {
        m_icon = std::make_unique<QSystemTrayIcon>();
        m_icon->setContextMenu(m_menu.get());
        connect(m_icon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            // Only a single or double click emits openRequested. Other activation reasons emit
            // nothing here.
            if (reason == QSystemTrayIcon::Trigger || reason == QSystemTrayIcon::DoubleClick)
                Q_EMIT openRequested();
        });
    }
    // A missing count reads as 0, which gives the plain mark and "no open tasks" in the tooltip.
    const int open = m_store->readInt(QStringLiteral("open_count")).value_or(0);
    m_icon->setIcon(iconWithCount(open));
    m_icon->setToolTip(QStringLiteral("Kelvory: ") + countText(open).toLower());
    m_icon->show();
}

void TrayWidgetBridge::rebuildMenu()
{
    const WidgetSnapshot snapshot = readWidgetSnapshot(*m_store);
    // clear() drops the previous actions, and the old page submenus are scheduled with deleteLater
    // and forgotten, so each rebuild starts from an empty menu.
    m_menu->clear();
    for (QMenu *submenu : std::as_const(m_pageMenus))
        submenu->deleteLater();
    m_pageMenus.clear();
    m_menu->addSection(countText(snapshot.openCount));
    for (qsizetype p = 0; p < snapshot.pages.size(); ++p) {
        const WidgetSnapshot::Page &page = snapshot.pages[p];
        // The first page ("All") sits in the menu itself; each further page is a submenu.
        QMenu *target = m_menu.get();
        if (p > 0) {
            // The submenu title carries the page's item count, so a page "Work" with 3 items reads
            // "Work (3)".
            target = m_menu->addMenu(QStringLiteral("%1 (%2)").arg(page.name).arg(page.items.size()));
            target->setAccessibleName(page.name);
            m_pageMenus.append(target);
        }
        for (const WidgetSnapshot::Item &item : page.items) {
            // The tab puts the subtitle in the menu's right-hand column.
            QAction *action = target->addAction(item.title + u'\t' + item.subtitle);
            // An id below 0 keeps the entry visible but disabled, and it gets no triggered
            // connection.
            const bool tickable = item.id >= 0;
            action->setEnabled(tickable);
            action->setToolTip(tickable ? QStringLiteral("Mark done: ") + item.title : QStringLiteral("View only"));
            if (tickable) {
                // The id is copied into the lambda, so the tap still names this task after the
                // snapshot is gone.
                const int id = item.id;
                connect(action, &QAction::triggered, this, [this, id] { tap(id); });
            }
        }
    }
    m_menu->addSeparator();
    // Open and Quit come last, under a separator. They only emit signals and leave window handling
    // and quitting to the listeners.
    connect(m_menu->addAction(QStringLiteral("Open Kelvory")), &QAction::triggered, this, &TrayWidgetBridge::openRequested);
    connect(m_menu->addAction(QStringLiteral("Quit")), &QAction::triggered, this, &TrayWidgetBridge::quitRequested);
}

void TrayWidgetBridge::tap(int id)
{
    // Without a handler a tap does nothing. Otherwise, with id 42, the handler gets an address
    // ending in toggle?id=42.
    if (m_tapHandler)
        m_tapHandler(QUrl(QStringLiteral("kelvory://toggle?id=%1").arg(id)));
}
