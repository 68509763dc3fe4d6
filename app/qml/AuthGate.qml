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
    }

    Loader {
        anchors.fill: parent
        sourceComponent: gate.status === AuthStatus.Authenticated ? taskList
                       : gate.status === AuthStatus.Unauthenticated ? signIn
                       : restoring
    }

    Component {
        id: restoring
        Item {
            BusyIndicator {
                anchors.centerIn: parent
                running: true
            }
        }
    }

    Component {
        id: signIn
        LoginScreen {}
    }

    Component {
        id: taskList
        TodoListScreen {}
    }
}
