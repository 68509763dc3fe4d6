import QtQuick
import Kelvory

// Where a carried task would land: a light teal box over that time with its start and end.
// It lets the pointer through. In a narrow column the end goes under the start rather than
// being cut short.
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
        x: hint.width < 80 ? 5 : 8
        y: lineCount > 1 ? 2 : 4
        width: parent.width - x - 3
        text: hint.times
        wrapMode: Text.Wrap
        lineHeight: 0.9
        color: PaletteContext.dark ? "#5eead4" : "#0f766e"
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: hint.width < 80 ? 10 : 11
        font.weight: Font.DemiBold
    }
}
