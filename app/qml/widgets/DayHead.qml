import QtQuick
import Kelvory

// The head of a grid column: a small letter-spaced label over a large one. Today's head is
// tinted teal: pale with dark ink in the light theme, a deep tint with light ink in the dark one,
// where the pale fill would glare.
Rectangle {
    id: head

    property string label
    property string number
    property bool today: false
    property string spoken

    readonly property appPalette palette: PaletteContext.palette
    readonly property color todayInk: PaletteContext.dark ? "#5eead4" : "#0f766e"

    color: !today ? palette.surface : PaletteContext.dark ? Qt.tint(palette.surface, "#2914b8a6") : "#f0fdfa"
    Accessible.role: Accessible.ColumnHeader
    Accessible.name: spoken

    Column {
        anchors.centerIn: parent
        spacing: 0

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: head.label
            textFormat: Text.PlainText
            color: head.today ? head.todayInk : head.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 10
            font.weight: Font.DemiBold
            font.letterSpacing: 0.8
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: head.number
            textFormat: Text.PlainText
            color: head.today ? head.todayInk : head.palette.text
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
