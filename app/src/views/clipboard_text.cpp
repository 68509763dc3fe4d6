/*
 * Writes and reads plain text on the application's clipboard through QGuiApplication.
 */
#include "views/clipboard_text.h"

#include <QClipboard>
#include <QGuiApplication>

void ClipboardText::copy(const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
}

QString ClipboardText::text()
{
    return QGuiApplication::clipboard()->text();
}
