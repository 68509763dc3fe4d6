#pragma once

#include <QObject>
#include <QtQml/qqmlregistration.h>

// The session's state. QML needs enum values that start with a capital letter.
namespace AuthStatusNamespace {
Q_NAMESPACE
QML_NAMED_ELEMENT(AuthStatus)

enum class AuthStatus {
    Unknown,         // the stored session is being restored
    Authenticated,
    Unauthenticated,
};
Q_ENUM_NS(AuthStatus)

} // namespace AuthStatusNamespace

using AuthStatus = AuthStatusNamespace::AuthStatus;
