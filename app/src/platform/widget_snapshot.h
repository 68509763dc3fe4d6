#pragma once

#include <QList>
#include <QString>

class SharedStore;

// The widget's data as the shared store holds it, read back the way a widget reads it.
struct WidgetSnapshot
{
    struct Item
    {
        QString title;
        QString subtitle;
        // -1: the task cannot be ticked off from the widget.
        int id = -1;
        int priority = 0;
    };
    struct Page
    {
        QString name;
        QList<Item> items;
    };

    int openCount = 0;
    QList<Page> pages;
};

// Reads the published entries; absent ones read as empty. Throws SharedStoreError.
WidgetSnapshot readWidgetSnapshot(SharedStore &store);
