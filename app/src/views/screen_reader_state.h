#pragma once

#include <QAccessible>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// Whether an assistive technology (a screen reader) is reading the application, so views that
// draw many parts as one picture make accessible stand-ins for them only then.
class ScreenReaderState : public QObject, private QAccessible::ActivationObserver
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool active READ active NOTIFY activeChanged)

public:
    explicit ScreenReaderState(QObject *parent = nullptr);
    ~ScreenReaderState() override;

    bool active() const { return m_active; }

Q_SIGNALS:
    void activeChanged();

private:
    void accessibilityActiveChanged(bool active) override;

    bool m_active;
};
