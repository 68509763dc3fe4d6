import QtQuick
import QtQuick.Layouts
import Kelvory

// A titled card of the settings screen: the title in bold over its rows.
Rectangle {
    id: section

    property string title
    default property alias content: body.data

    implicitHeight: column.implicitHeight + 32
    radius: 14
    color: PaletteContext.palette.surface
    border.width: 1
    border.color: PaletteContext.palette.border

    ColumnLayout {
        id: column
        x: 16
        y: 16
        width: parent.width - 32
        spacing: 0

        Text {
            Layout.fillWidth: true
            text: section.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: PaletteContext.palette.text
            font.family: PaletteContext.theme.fontFamily
            font.pixelSize: 15
            font.weight: Font.Bold
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.topMargin: 10
            spacing: 8
        }
    }
}
