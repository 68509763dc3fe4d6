import QtQuick
import QtQuick.Controls
import Kelvory

// A centred icon, title and message, with an optional action button under them.
Item {
    id: empty

    property string glyph
    property string title
    property string message
    property string actionText: ""

    signal action

    readonly property appPalette palette: PaletteContext.palette

    Accessible.role: Accessible.StaticText
    Accessible.name: title + ". " + message

    Column {
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, 420)
        spacing: 0

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: empty.glyph
            size: 56
            color: empty.palette.faint
        }
        Item {
            width: 1
            height: 14
        }
        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: empty.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
        Item {
            width: 1
            height: 6
        }
        Text {
            objectName: "emptyMessage"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: empty.message
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: empty.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
        }
        Item {
            width: 1
            height: 18
            visible: empty.actionText !== ""
        }
        AccentButton {
            objectName: "emptyAction"
            anchors.horizontalCenter: parent.horizontalCenter
            visible: empty.actionText !== ""
            text: empty.actionText
            onClicked: empty.action()
        }
    }
}
