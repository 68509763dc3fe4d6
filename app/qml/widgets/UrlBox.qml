import QtQuick
import QtQuick.Layouts
import Kelvory

// An address on one line with a "Copy" button.
Rectangle {
    id: box

    property string url

    signal copy

    implicitHeight: row.implicitHeight + 8
    radius: 10
    color: PaletteContext.palette.background
    border.width: 1
    border.color: PaletteContext.palette.border

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 4

        Text {
            objectName: "linkAddress"
            Layout.fillWidth: true
            text: box.url
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: PaletteContext.palette.muted
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 13
            Accessible.role: Accessible.StaticText
            Accessible.name: "Link: " + text
        }
        TextAction {
            objectName: "copyLink"
            text: "Copy"
            glyph: "contentCopy"
            Accessible.name: "Copy the link"
            onClicked: box.copy()
        }
    }
}
