import QtQuick
import Kelvory

// The label above a form field.
Text {
    bottomPadding: 6
    textFormat: Text.PlainText
    color: PaletteContext.palette.muted
    font.family: PaletteContext.theme.fontFamily
    font.pixelSize: 13
    font.weight: 600
}
