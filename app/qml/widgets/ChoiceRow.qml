import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Kelvory

// A label and a drop-down of the three theme choices; picking one reports it.
RowLayout {
    id: row

    property string label
    property int value: AppThemeChoice.System

    readonly property var entries: SettingChoices.appThemes.map(choice => ({ "label": choice.label, "value": choice.value }))

    signal changed(int choice)

    spacing: 12

    Text {
        Layout.fillWidth: true
        text: row.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        color: PaletteContext.palette.text
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 15
        font.weight: Font.Medium
    }

    ComboBox {
        id: box
        objectName: "choiceBox"

        Layout.preferredWidth: 170
        model: row.entries
        textRole: "label"
        valueRole: "value"
        currentIndex: row.entries.findIndex(choice => choice.value === row.value)
        font.family: PaletteContext.theme.fontFamily
        font.pixelSize: 14
        Accessible.role: Accessible.ComboBox
        Accessible.name: row.label + ": " + displayText
        onActivated: index => row.changed(row.entries[index].value)

        background: Rectangle {
            implicitHeight: 42
            radius: 10
            color: PaletteContext.palette.surface
            border.width: box.visualFocus ? 2 : 1
            border.color: box.visualFocus ? PaletteContext.palette.accent : PaletteContext.palette.border
        }
        contentItem: Text {
            leftPadding: 12
            verticalAlignment: Text.AlignVCenter
            text: box.displayText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: PaletteContext.palette.text
            font: box.font
        }
        delegate: ItemDelegate {
            id: entry

            required property int index
            required property var modelData

            width: box.width
            text: modelData.label
            highlighted: box.highlightedIndex === index
            Accessible.name: text
            contentItem: Text {
                text: entry.text
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 14
            }
        }
    }
}
