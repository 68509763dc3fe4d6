import QtQuick
import Kelvory

// A failure message above a form: the same red on pink in both themes, with 18 of space below.
// Screen readers meet it as an alert that reads the message.
Item {
    id: root

    property string message

    Accessible.role: Accessible.AlertMessage
    Accessible.name: message

    readonly property color ink: PaletteContext.theme.errorInk

    implicitWidth: box.implicitWidth
    implicitHeight: box.implicitHeight + 18

    Rectangle {
        id: box

        width: parent.width
        implicitWidth: 12 + icon.width + 8 + label.implicitWidth + 12
        implicitHeight: Math.max(icon.height, label.implicitHeight) + 24
        radius: 10
        color: "#FEE2E2"

        // Error-outline icon: a ring with an exclamation mark, drawn on an 18-pixel grid.
        Item {
            id: icon

            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 18
            height: 18

            Rectangle {
                anchors.fill: parent
                anchors.margins: 1.5
                radius: width / 2
                color: "transparent"
                border.color: root.ink
                border.width: 1.5
                antialiasing: true
            }
            Rectangle {
                x: 8.25
                y: 5.25
                width: 1.5
                height: 4.5
                color: root.ink
            }
            Rectangle {
                x: 8.25
                y: 11.25
                width: 1.5
                height: 1.5
                color: root.ink
            }
        }

        Text {
            id: label

            anchors.left: icon.right
            anchors.leftMargin: 8
            anchors.right: parent.right
            anchors.rightMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            text: root.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: root.ink
            // The banner itself reads the message.
            Accessible.ignored: true
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
        }
    }
}
