import QtQuick
import QtQuick.Controls
import Kelvory

// The home of the application: a spinner while the stored session is restored, then the
// sign-in screen or the task list, swapped whenever the session changes.
Item {
    id: gate

    readonly property int status: KelvoryApp.auth.status

    AuthGateState {
        gate: gate
        notifications: KelvoryApp.notifications
    }

    // Restoring the stored session: an empty page with a spinner in its centre.
    Pane {
        objectName: "restoringPage"
        anchors.fill: parent
        visible: gate.status === AuthStatus.Unknown
        background: null
        Accessible.name: "Restoring your session"

        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            Accessible.name: "Restoring your session"
        }
    }

    // Only the screen on show is compiled and built, so the first frame does not wait for
    // the other screen's code.
    Loader {
        anchors.fill: parent
        source: gate.status === AuthStatus.Authenticated ? "screens/TodoListScreen.qml"
              : gate.status === AuthStatus.Unauthenticated ? "screens/LoginScreen.qml"
              : ""
    }
}
