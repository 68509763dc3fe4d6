import QtQuick
import Kelvory

// The label above a form field. The field also carries its text as its accessible name; the
// label is in the accessibility tree as well, since a Qt 6.4 password field drops its name there.
Text {
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    bottomPadding: 6
    textFormat: Text.PlainText
    color: PaletteContext.palette.muted
    font.family: PaletteContext.theme.fontFamily
    font.pixelSize: 13
    font.weight: 600
}
