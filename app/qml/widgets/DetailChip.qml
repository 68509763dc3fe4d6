import QtQuick
import Kelvory

// A small pill: its text in `ink` on the same colour at 16 % opacity.
Rectangle {
    id: chip

    property string text
    property color ink

    implicitWidth: label.implicitWidth + 20
    implicitHeight: label.implicitHeight + 8
    radius: height / 2
    color: Qt.rgba(ink.r, ink.g, ink.b, 0.16)
    Accessible.role: Accessible.StaticText
    Accessible.name: text

    Text {
        id: label
        anchors.centerIn: parent
        text: chip.text
        textFormat: Text.PlainText
        color: chip.ink
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 12
        font.weight: 700
    }
}
