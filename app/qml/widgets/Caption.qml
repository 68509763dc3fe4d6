import QtQuick
import QtQuick.Layouts
import Kelvory

// A small muted line of help under a form field.
Text {
    Layout.fillWidth: true
    Layout.topMargin: 6
    textFormat: Text.PlainText
    wrapMode: Text.Wrap
    color: PaletteContext.palette.muted
    font.family: PaletteContext.theme.fontFamily
    font.pixelSize: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: text
}
