import QtQuick
import QtQuick.Layouts
import Kelvory

// A titled card of the share screen: title and subtitle, an optional action at the top right,
// then its content.
Rectangle {
    id: card

    property string title
    property string subtitle
    property alias action: actionSlot.data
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

        RowLayout {
            Layout.fillWidth: true

            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Text {
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: PaletteContext.palette.text
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 16
                    font.weight: 700
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }
                Text {
                    Layout.fillWidth: true
                    text: card.subtitle
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    color: PaletteContext.palette.muted
                    font.family: PaletteContext.theme.fontFamily
                    font.pixelSize: 13
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }
            }
            // A row leaves out the actions that are not shown.
            Row {
                id: actionSlot
                Layout.alignment: Qt.AlignTop
            }
        }
        ColumnLayout {
            id: body
            Layout.fillWidth: true
            Layout.topMargin: 14
            spacing: 8
        }
    }
}
