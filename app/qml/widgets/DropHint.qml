import QtQuick
import Kelvory

// Where a carried task would land: a light teal box over that time with its start and end.
// It lets the pointer through.
Rectangle {
    id: hint

    property string times

    radius: 8
    color: Qt.rgba(0x14 / 255, 0xb8 / 255, 0xa6 / 255, 0.12)
    border.width: 2
    border.color: "#14b8a6"
    Accessible.role: Accessible.StaticText
    Accessible.name: "Drop at " + times

    Text {
        objectName: "dropHintTimes"
        x: 8
        y: 4
        width: parent.width - 12
        text: hint.times
        elide: Text.ElideRight
        color: PaletteContext.dark ? "#5eead4" : "#0f766e"
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 11
        font.weight: Font.DemiBold
    }
}
