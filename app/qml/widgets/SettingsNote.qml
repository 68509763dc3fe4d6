import QtQuick
import QtQuick.Layouts
import Kelvory

// A line of explanation inside a settings section.
Text {
    Layout.fillWidth: true
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: PaletteContext.palette.muted
    font.family: PaletteContext.theme.fontFamily
    font.pixelSize: 13
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
