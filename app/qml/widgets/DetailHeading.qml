import QtQuick
import QtQuick.Layouts
import Kelvory

// A section title of the task detail, in small capitals.
Text {
    Layout.topMargin: 18
    Layout.bottomMargin: 7
    textFormat: Text.PlainText
    font.capitalization: Font.AllUppercase
    font.family: PaletteContext.theme.fontFamily
    font.pixelSize: 12
    font.weight: 800
    font.letterSpacing: 0.5
    color: PaletteContext.palette.faint
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
