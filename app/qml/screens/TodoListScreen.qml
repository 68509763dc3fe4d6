import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// The main screen. For now: who is signed in and a way to sign out; the task list joins here.
Page {
    id: screen

    readonly property appPalette palette: PaletteContext.palette
    readonly property var user: KelvoryApp.auth.user

    background: Rectangle {
        color: screen.palette.background
    }

    header: Rectangle {
        implicitHeight: 64
        color: screen.palette.surface

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: screen.palette.border
        }

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 20
            anchors.rightMargin: 20
            spacing: 12

            BrandMark {
                size: 20
            }

            Item {
                Layout.fillWidth: true
            }

            Rectangle {
                width: 34
                height: 34
                radius: 17
                color: screen.palette.accent

                Label {
                    anchors.centerIn: parent
                    text: screen.user.initials
                    textFormat: Text.PlainText
                    color: PaletteContext.theme.buttonForeground
                    font.pixelSize: 13
                    font.weight: Font.Bold
                }
            }

            Label {
                objectName: "displayName"
                text: screen.user.displayName
                textFormat: Text.PlainText
                color: screen.palette.text
                font.pixelSize: 15
                font.weight: Font.DemiBold
                elide: Text.ElideRight
                Layout.maximumWidth: 260
            }

            Button {
                objectName: "signOutButton"
                text: "Sign out"
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: KelvoryApp.auth.signOut()
            }
        }
    }

    // Until the list itself is built, the screen says what was loaded.
    Label {
        objectName: "taskSummary"
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 48)
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        textFormat: Text.PlainText
        text: {
            const todos = KelvoryApp.todos
            if (todos.hasError)
                return todos.error
            if (todos.loading && todos.openCount + todos.doneCount === 0)
                return "Loading your tasks…"
            return todos.openCount === 1 ? "1 open task" : todos.openCount + " open tasks"
        }
        color: screen.palette.faint
        font.pixelSize: 15
    }

    Component.onCompleted: KelvoryApp.todos.requestLoad()
}
