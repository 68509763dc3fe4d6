import QtQuick
import Kelvory

// The head of a grid column: a small letter-spaced label over a large one. Today's head is
// tinted teal.
Rectangle {
    id: head

    property string label
    property string number
    property bool today: false
    property string spoken

    readonly property appPalette palette: PaletteContext.palette

    color: today ? "#f0fdfa" : palette.surface
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: spoken

    Column {
        anchors.centerIn: parent
        spacing: 0

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: head.label
            textFormat: Text.PlainText
            color: head.today ? "#0f766e" : head.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: head.number
            textFormat: Text.PlainText
            color: head.today ? "#0f766e" : head.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 18
            font.weight: Font.Bold
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: head.palette.border
    }
}
