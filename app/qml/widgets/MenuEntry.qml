import QtQuick
import QtQuick.Controls
import Kelvory

// A menu entry with an icon before its text.
MenuItem {
    id: entry

    property string glyph
    property color ink: PaletteContext.palette.text

    Accessible.name: text
    Accessible.onPressAction: entry.triggered()
    contentItem: Row {
        spacing: 12
        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: entry.glyph
            size: 20
            color: entry.ink
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: entry.text
            color: entry.ink
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 14
        }
    }
}
