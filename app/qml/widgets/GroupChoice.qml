import QtQuick
import QtQuick.Controls
import Kelvory

// The group a task sits in: "No group" or a group with its colour dot and its path.
ComboBox {
    id: box

    // Maps of id (null for no group), label and colour.
    property var choices: []
    property var chosenId: null

    signal chose(var id)

    function indexOfId(id) {
        for (let i = 0; i < choices.length; ++i) {
            if (choices[i].id === id || (choices[i].id !== null && id !== null && Number(choices[i].id) === Number(id)))
                return i
        }
        return 0
    }

    model: choices
    textRole: "label"
    currentIndex: indexOfId(chosenId)
    onActivated: index => box.chose(choices[index].id)
    font.family: PaletteContext.theme.fontFamily
    font.pixelSize: 14
    Accessible.role: Accessible.ComboBox
    Accessible.name: "Group: " + displayText

    background: Rectangle {
        implicitHeight: 46
        radius: 10
        color: PaletteContext.palette.surface
        border.width: box.visualFocus ? 2 : 1
        border.color: box.visualFocus ? PaletteContext.palette.accent : PaletteContext.palette.border
    }

    contentItem: Row {
        leftPadding: 12
        spacing: 8

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            readonly property var chosen: box.choices[box.currentIndex]
            visible: !!chosen && chosen.id !== null
            width: 10
            height: 10
            radius: 5
            color: chosen && chosen.color ? chosen.color : "transparent"
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            width: box.width - 70
            text: box.displayText
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: PaletteContext.palette.text
            font: box.font
        }
    }

    delegate: ItemDelegate {
        id: entry

        required property int index
        required property var modelData

        width: box.width
        highlighted: box.highlightedIndex === index
        Accessible.name: modelData.label
        contentItem: Row {
            spacing: 8

            Rectangle {
                anchors.verticalCenter: parent.verticalCenter
                visible: entry.modelData.id !== null
                width: 10
                height: 10
                radius: 5
                color: entry.modelData.color || "transparent"
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: entry.width - 60
                text: entry.modelData.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: PaletteContext.palette.text
                font.family: PaletteContext.theme.fontFamily
                font.pixelSize: 14
            }
        }
    }
}
