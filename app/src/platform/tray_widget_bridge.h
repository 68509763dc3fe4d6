#pragma once

#include "platform/widget_bridge.h"

#include <QList>
#include <QObject>

#include <memory>

class QMenu;
class QSystemTrayIcon;
class SharedStore;

// The desktop's home-screen widget: a tray icon that shows the open count and a menu of the
// widget's pages, drawn only from what the shared store holds. Choosing a task sends its tap
// address to the tap handler. Without a tray the menu is still kept up to date, but a redraw
// reports that there is no widget.
class TrayWidgetBridge : public QObject, public WidgetBridge
{
    Q_OBJECT

public:
    explicit TrayWidgetBridge(SharedStore *store, QObject *parent = nullptr);
    ~TrayWidgetBridge() override;

    void setAppGroup(const QString &) override { }
    void requestRedraw(const QString &provider, const QString &qualifiedProvider, const QString &kind) override;
    void setTapHandler(TapHandler handler) override { m_tapHandler = std::move(handler); }

    // Whether the desktop has a tray to show the icon in.
    bool available() const;
    QMenu *menu() const { return m_menu.get(); }

Q_SIGNALS:
    void openRequested();
    void quitRequested();

private:
    void rebuildMenu();
    void tap(int id);

    SharedStore *m_store;
    TapHandler m_tapHandler;
    std::unique_ptr<QMenu> m_menu;
    QList<QMenu *> m_pageMenus;
    std::unique_ptr<QSystemTrayIcon> m_icon;
};
