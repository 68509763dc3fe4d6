#pragma once

#include <QString>

class NotificationService;
class SecureStore;
class SharedStore;
class WidgetService;

// What a widget tap and a background refresh run with: they make their own HTTP client and
// ApiClient and share only the stores (and the publishers) with the application.
struct DeviceContext
{
    SecureStore *secureStore = nullptr;
    SharedStore *sharedStore = nullptr;
    QString apiBase;
    WidgetService *widget = nullptr;
    NotificationService *notifications = nullptr;
};
